// What stands in the player's way on the board: barrels and their shield,
// stones (set in the ground and loose), piles of leaves, ice and chains.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sampledata/match3/item_art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// A wooden barrel seen from the front; `look` 0..2 varies its hoops.
Image Barrel(int look) {
  Image img(128, 128);
  img.Shadow(RoundRect(22, 12, 106, 118, 26), 3, 6, 6, 0.5f);
  Shape body = RoundRect(22, 12, 106, 118, 26);
  img.Fill(body, [](float x, float y) {
    // Staves: light in the middle, darker towards the sides.
    const float t = std::fabs(x - 64) / 42;
    Rgba c = Mix(FromArgb(0xFFD8A060), FromArgb(0xFF6A3E1E), t * t);
    if (static_cast<int>(x - 22) % 14 < 1) c = Mix(c, FromArgb(0xFF3E2412), 0.6f);
    (void)y;
    return c;
  });
  const float hoops[3][2] = {{30, 98}, {38, 90}, {26, 64}};
  for (float hy : {hoops[look][0], hoops[look][1]})
    img.Fill(RoundRect(20, hy - 5, 108, hy + 5, 4), Vertical(0xFFB8BCC8, 0xFF4A4E5E, hy - 5, hy + 5));
  if (look == 2) img.Fill(RoundRect(20, 97, 108, 107, 4), Vertical(0xFFB8BCC8, 0xFF4A4E5E, 97, 107));
  img.Fill(Ellipse(64, 18, 36, 7), Vertical(0xFF8A5A30, 0xFF5A3418, 11, 25));
  img.Fill(Ellipse(50, 40, 6, 22), Solid(0xFFFFFFFF), 0.18f);
  return img;
}

// A stone: kind 1 sits half sunk in a grassy dip, kind 2 is a loose boulder
// that rolls down with the figures.
Image Stone(int kind, int look) {
  Image img(128, 128);
  Lcg rnd{static_cast<std::uint32_t>(31 + 7 * look + 50 * kind)};
  std::vector<float> outline;
  const int n = 9 + look;
  for (int i = 0; i < n; ++i) {
    const float a = kPi * 2 * i / n, r = (kind == 1 ? 46 : 42) + rnd.Next() * 8;
    outline.push_back(64 + r * std::cos(a));
    outline.push_back(66 + r * std::sin(a) * (kind == 1 ? 0.85f : 1.0f));
  }
  img.Shadow(Polygon(outline), 3, 6, 6, 0.5f);
  const std::uint32_t light = kind == 1 ? 0xFFB8B4C0 : 0xFFC8B49A, dark = kind == 1 ? 0xFF56525E : 0xFF6A5440;
  img.Fill(Polygon(outline), Radial(light, dark, 48, 44, 80));
  // Cracks and moss.
  for (int i = 0; i < 3; ++i) {
    const float x = 40 + rnd.Next() * 48, y = 44 + rnd.Next() * 40;
    img.Fill(Polygon({x, y, x + 10, y + 4, x + 3, y + 14, x + 1, y + 5}), Solid(0xFF34303E), 0.55f);
  }
  if (kind == 1)
    for (int i = 0; i < 7; ++i) {
      const float x = 26 + i * 12 + rnd.Next() * 4;
      img.Fill(Polygon({x - 5, 112, x, 96 - rnd.Next() * 8, x + 5, 112}), Solid(0xFF4E9A3A));
    }
  img.Fill(Ellipse(48, 42, 12, 6), Solid(0xFFFFFFFF), 0.25f);
  return img;
}

// A heap of autumn leaves.
Image Leaves(int look) {
  Image img(128, 128);
  Lcg rnd{static_cast<std::uint32_t>(91 + look * 13)};
  const std::uint32_t colours[4] = {0xFF9CE070, 0xFFE8C040, 0xFFE0782A, 0xFF6AB84A};
  img.Shadow(Ellipse(64, 68, 52, 44), 2, 5, 6, 0.25f);
  for (int i = 0; i < 18; ++i) {
    const float a = rnd.Next() * kPi * 2, d = rnd.Next() * 34;
    const float x = 64 + std::cos(a) * d, y = 66 + std::sin(a) * d * 0.85f;
    const float turn = rnd.Next() * kPi * 2, len = 32 + rnd.Next() * 10;
    const std::uint32_t c = colours[(i + look) % 4];
    std::vector<float> leaf;
    for (int k = 0; k <= 12; ++k) {
      const float t = k / 12.0f;
      leaf.push_back(x + (t - 0.5f) * len);
      leaf.push_back(y - std::sin(t * kPi) * len * 0.3f);
    }
    for (int k = 12; k >= 0; --k) {
      const float t = k / 12.0f;
      leaf.push_back(x + (t - 0.5f) * len);
      leaf.push_back(y + std::sin(t * kPi) * len * 0.3f);
    }
    const std::vector<float> turned = Turned(leaf, x, y, turn);
    img.Fill(Polygon(turned), Radial(c, 0xFF3E5A1A, x - 4, y - 4, len));
    img.Fill(Polygon(Turned({x - len / 2, y - 0.8f, x + len / 2, y - 0.8f, x + len / 2, y + 0.8f, x - len / 2, y + 0.8f},
                            x, y, turn)),
             Solid(0xFF3E2A12), 0.6f);
  }
  return img;
}

}  // namespace

void MakeObstaclePictures() {
  for (int i = 0; i < 3; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "graph\\m3\\fig_spec_BARREL_0%d.png", i + 1);
    Png(name, Barrel(i));
    std::snprintf(name, sizeof name, "graph\\m3\\Stone\\FIG_spec_WALL_0%d.png", i + 1);
    Png(name, Stone(1, i));
    std::snprintf(name, sizeof name, "graph\\m3\\Stone\\FIG_spec_WALL_bomb_0%d.png", i + 1);
    Png(name, Stone(2, i));
    std::snprintf(name, sizeof name, "graph\\m3\\FIG_spec_TREE_BLOCK_0%d.png", i + 1);
    Png(name, Leaves(i));
  }
  // The shield of a barrel: an iron arc over its top side (turned by the
  // board towards the shielded side) and the hub it swings on.
  {
    Image top(148, 148);
    Shape arc = Subtract(Subtract(Circle(74, 74, 70), Circle(74, 74, 56)), RoundRect(-10, 70, 160, 160, 0));
    top.Shadow(arc, 2, 4, 4, 0.5f);
    top.Fill(arc, Vertical(0xFFD8DCE8, 0xFF5A5E6E, 4, 40));
    for (int i = -2; i <= 2; ++i) {
      const float a = i * 0.5f;
      top.Fill(Circle(74 + 63 * std::sin(a), 74 - 63 * std::cos(a), 3.5f), Solid(0xFF34303E));
    }
    Png("graph\\m3\\shield\\top.png", top);
    Image hub(148, 148);
    for (float x : {10.0f, 138.0f}) {
      hub.Fill(Circle(x, 74, 8), Radial(0xFFD8DCE8, 0xFF4A4E5E, x - 2, 72, 10));
      hub.Fill(Circle(x, 74, 3), Solid(0xFF24262E));
    }
    Png("graph\\m3\\shield\\hub.png", hub);
  }
  // The soft shadow a set stone casts on its tile.
  {
    Image img(72, 72);
    img.Fill(Ellipse(38, 42, 30, 24), Radial(0x90000000, 0x00000000, 38, 42, 32));
    Png("graph\\m3\\Stone\\Shadow.png", img);
  }
  // Ice over a cell: a translucent block with frosted edges.
  {
    Image img(136, 136);
    img.Fill(RoundRect(6, 6, 130, 130, 16), Vertical(0x90D8F4FF, 0xA080B8E8, 6, 130));
    img.Fill(Subtract(RoundRect(6, 6, 130, 130, 16), RoundRect(12, 12, 124, 124, 12)), Solid(0xE0F0FCFF));
    img.Fill(Polygon({20, 24, 44, 14, 30, 50}), Solid(0xFFFFFFFF), 0.7f);
    img.Fill(Polygon({92, 110, 116, 96, 112, 118}), Solid(0xFFFFFFFF), 0.5f);
    for (int i = 0; i < 4; ++i)
      img.Fill(Polygon({60.0f + i * 9, 40.0f + i * 14, 70.0f + i * 9, 44.0f + i * 14, 64.0f + i * 9, 47.0f + i * 14}),
               Solid(0xFFFFFFFF), 0.45f);
    Png("graph\\m3\\fig_spec_ICE.png", img);
  }
  // A chain crossed over a figure: two runs of links, each link turned a
  // quarter from its neighbour.
  {
    Image img(120, 120);
    for (int d = 0; d < 2; ++d)
      for (int k = 0; k < 8; ++k) {
        const float t = (k + 0.5f) / 8;
        const float x = 6 + t * 108, y = d == 0 ? 6 + t * 108 : 114 - t * 108;
        const float turn = (d == 0 ? kPi / 4 : -kPi / 4) + (k % 2 ? kPi / 2 : 0);
        const float c = std::cos(turn), s = std::sin(turn);
        const float rx = k % 2 ? 5.0f : 11.0f, ry = k % 2 ? 3.0f : 7.0f;
        Shape link = [=](float px, float py) {
          const float dx = px - x, dy = py - y;
          const float u = dx * c + dy * s, v = -dx * s + dy * c;
          const float outer = (std::sqrt((u / (rx + 3)) * (u / (rx + 3)) + (v / (ry + 3)) * (v / (ry + 3))) - 1) * (ry + 3);
          const float inner = (std::sqrt((u / rx) * (u / rx) + (v / ry) * (v / ry)) - 1) * ry;
          return std::max(outer, -inner);
        };
        img.Shadow(link, 2, 3, 3, 0.5f);
        img.Fill(link, Radial(0xFFE8ECF8, 0xFF4A4E5E, x - 4, y - 4, 16));
      }
    Png("graph\\m3\\Chain.png", img);
  }
}

}  // namespace sampledata
