// The coins, the goal of every match-3 level: the spinning gold coin and
// the covers of the kinds that must be freed first (dust, lock, shape,
// stone, ice, halves, the beetle's coin, the trunk's glow).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/sampledata/match3/item_art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

void MakeCoinPictures() {
  // Twelve frames of one turn: the face narrows to its edge and comes back.
  for (int f = 0; f < 12; ++f) {
    Image img(128, 128);
    DrawCoin(img, 64, 64, 46, std::fabs(std::cos(kPi * f / 12)));
    char name[40];
    std::snprintf(name, sizeof name, "graph\\m3\\Coin\\%02d.png", f);
    Png(name, img);
  }
  // A red glow ring: the coin holds a trunk shut.
  {
    Image img(128, 128);
    img.Glow(Ring(64, 64, 48, 6), 0xE0FF5030, 12);
    img.Fill(Ring(64, 64, 48, 5), Solid(0xFFFF7050), 0.8f);
    Png("graph\\m3\\Coin\\TrunkBlockingCoin.png", img);
  }
  // Dust: grey-brown smudges and cobwebs over the face.
  {
    Image img(128, 128);
    Lcg rnd{71};
    for (int i = 0; i < 26; ++i) {
      const float a = rnd.Next() * kPi * 2, d = rnd.Next() * 38;
      const float x = 64 + std::cos(a) * d, y = 64 + std::sin(a) * d, r = 6 + rnd.Next() * 12;
      img.Fill(Circle(x, y, r), Radial(0xC09A8A78, 0x009A8A78, x, y, r), 1.0f);
    }
    for (int k = 0; k < 6; ++k) {
      const float a = kPi * k / 3 + 0.3f;
      img.Fill(Polygon({64, 64, 64 + 52 * std::cos(a) - 1, 64 + 52 * std::sin(a), 64 + 52 * std::cos(a) + 1,
                        64 + 52 * std::sin(a) + 1}),
               Solid(0xA0E8E0D8));
    }
    for (float r : {16.0f, 30.0f, 44.0f}) img.Fill(Ring(64, 64, r, 1.2f), Solid(0x80E8E0D8));
    Png("graph\\m3\\FIG_spec_CoinDusty.png", img);
  }
  // The lock over a locked coin.
  {
    Image img(128, 128);
    DrawPadlock(img, 64, 76, 56, kIron);
    Png("graph\\m3\\FIG_spec_COIN_LOCK.png", img);
  }
  // An empty coin mould waiting for a drop: a hollow ring with a dashed rim.
  {
    Image img(128, 128);
    img.Fill(Circle(64, 64, 46), Radial(0x60403060, 0x90201838, 56, 56, 60));
    for (int i = 0; i < 16; ++i) {
      const float a = kPi * i / 8;
      img.Fill(Circle(64 + 44 * std::cos(a), 64 + 44 * std::sin(a), 4), Solid(0xFFE8C070), 0.85f);
    }
    img.Fill(Star(64, 64, 20, 8, 5, 0), Solid(0xFFE8C070), 0.45f);
    Png("graph\\m3\\FIG_spec_COINSHAPE.png", img);
  }
  // Stoned: the coin shows through a rough shell of rock (drawn full size).
  {
    Image img(72, 72);
    DrawCoin(img, 36, 36, 23, 1);
    Lcg rnd{19};
    std::vector<float> rock;
    for (int i = 0; i < 11; ++i) {
      const float a = kPi * 2 * i / 11, r = 27 + rnd.Next() * 6;
      rock.push_back(36 + r * std::cos(a));
      rock.push_back(36 + r * std::sin(a));
    }
    Shape shell = Subtract(Polygon(rock), Ellipse(40, 32, 10, 8));
    img.Fill(shell, Radial(0xFFB8B4C0, 0xFF5A5666, 28, 26, 40));
    for (int i = 0; i < 5; ++i)
      img.Fill(Polygon({20.0f + i * 8, 18.0f + (i % 2) * 30, 24.0f + i * 8, 22.0f + (i % 2) * 30, 21.0f + i * 8,
                        26.0f + (i % 2) * 30}),
               Solid(0xFF34303E), 0.6f);
    Png("graph\\m3\\Coin\\Stoned.png", img);
  }
  // Frozen: the coin inside a block of ice.
  {
    Image img(128, 128);
    DrawCoin(img, 64, 64, 40, 1);
    img.Fill(RoundRect(14, 14, 114, 114, 18), Vertical(0x60D8F4FF, 0x7090C8F0, 14, 114));
    img.Fill(Subtract(RoundRect(14, 14, 114, 114, 18), RoundRect(18, 18, 110, 110, 15)), Solid(0xFFF0FCFF), 0.9f);
    img.Fill(Polygon({26, 30, 40, 22, 34, 46}), Solid(0xFFFFFFFF), 0.7f);
    img.Fill(Polygon({88, 96, 102, 84, 100, 100}), Solid(0xFFFFFFFF), 0.5f);
    Png("graph\\m3\\Coin\\Frozen.png", img);
  }
  // The two halves of a broken coin: each a half disc with a jagged edge.
  for (int side = 0; side < 2; ++side) {
    Image img(128, 128);
    Image whole(128, 128);
    DrawCoin(whole, 64, 64, 46, 1);
    std::vector<float> cut = {64, 10, 58, 30, 68, 48, 56, 64, 68, 82, 58, 100, 64, 118};
    std::vector<float> keep = cut;
    if (side == 0) {
      keep.insert(keep.end(), {0, 118, 0, 10});
    } else {
      keep.insert(keep.end(), {128, 118, 128, 10});
    }
    Shape mask = Polygon(keep);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const float cover = std::clamp(0.5f - mask(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
        Rgba p = whole.At(x, y);
        p.a *= cover;
        img.At(x, y) = p;
      }
    Png(side == 0 ? "graph\\m3\\Coin\\Left.png" : "graph\\m3\\Coin\\Right.png", img);
  }
  // The beetle that sits on a coin until every creature has left.
  {
    Image img(128, 128);
    DrawBeetle(img, 64, 66, 58, 0xFF70D0A0, 0xFF1E6040);
    Png("graph\\m3\\Coin\\WithBug.png", img);
  }
}

}  // namespace sampledata
