// The town between the levels: its picture with the weather, the eight
// changes the player's gold builds (each a "before" and an "after" look),
// the changes file tied to the campaign's levels, and the mayor who tells
// the story.
//
// The menu covers the middle of the screen, so the changes stand around
// it: the market, bridge and lamps at the left and bottom, the clock tower,
// bakery and observatory at the right, the fountain below the menu and the
// town hall behind it (seen when the menu slides away).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/effects.h"
#include "tools/sampledata/match3/campaign.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

constexpr std::uint32_t kStone = 0xFFB8AC98, kStoneDark = 0xFF6E6252, kRoof = 0xFF8A3A3A, kRoofDark = 0xFF4E1E22;
constexpr std::uint32_t kWood = 0xFF8A5A38, kWoodDark = 0xFF4A2E1C;

// A lit window with its frame.
void Window(Image& img, float x, float y, float w, float h, bool lit) {
  img.Fill(RoundRect(x - 2, y - 2, x + w + 2, y + h + 2, 2), Solid(0xFF3A2A1E));
  img.Fill(RoundRect(x, y, x + w, y + h, 2), lit ? Vertical(0xFFFFE9A0, 0xFFE8A040, y, y + h) : Solid(0xFF20182C));
  if (lit) img.Glow(RoundRect(x, y, x + w, y + h, 2), 0x50FFC860, 6);
  img.Fill(RoundRect(x + w / 2 - 1, y, x + w / 2 + 1, y + h, 0), Solid(0xFF3A2A1E));
}

// A house front with a pitched roof, `w` wide, its wall `h` tall below the roof.
void House(Image& img, float x, float y, float w, float h, std::uint32_t wall, bool lit) {
  img.Shadow(RoundRect(x, y, x + w, y + h, 2), 3, 4, 5, 0.4f);
  img.Fill(RoundRect(x, y, x + w, y + h, 2), Vertical(wall, 0xFF5A4A3E, y, y + h));
  img.Fill(Polygon({x - 8, y + 2, x + w / 2, y - w * 0.45f, x + w + 8, y + 2}), Vertical(kRoof, kRoofDark, y - w * 0.45f, y));
  for (float wy = y + 14; wy + 22 < y + h - 10; wy += 34)
    for (float wx = x + 12; wx + 16 < x + w - 8; wx += 30) Window(img, wx, wy, 16, 22, lit);
}

// The pictures of the town: the sky and ground, the weather, and each
// change's looks. Every picture is drawn at the place it stands.
struct Piece {
  int id;
  std::string file;
  int x, y;
  Image img;
  int trail = 0;  // the change's trail whose landing shows or hides it
};

Image Back() {
  Image img(1024, 768);
  img.Over(Vertical(0xFF141838, 0xFF6A4A78, 0, 470));
  // Far hills and the old town's silhouette.
  img.Fill(Polygon({0, 420, 140, 380, 300, 410, 460, 370, 640, 400, 820, 360, 1024, 400, 1024, 520, 0, 520}),
           Solid(0xFF3A2E5A));
  DrawSkyline(img, 520, 23, false);
  img.Over([](float, float y) { return y > 520 ? Rgba{0, 0, 0, 0} : Rgba{0.05f, 0.03f, 0.12f, 0.25f}; });
  // The square: cobbles from the houses to the bottom, a canal at the left.
  img.Fill(RoundRect(-20, 560, 1044, 800, 30), Vertical(0xFF6A5E5A, 0xFF3A302E, 560, 768));
  Lcg rnd{41};
  for (int row = 0; row < 9; ++row)
    for (int k = 0; k < 40; ++k) {
      const float y = 574 + row * 22.0f, x = (k + (row % 2) * 0.5f) * 28 - 10 + rnd.Next() * 4;
      img.Fill(RoundRect(x, y, x + 24, y + 17, 6), Solid(0xFF4E4440), 0.5f);
    }
  img.Fill(Polygon({0, 660, 330, 700, 340, 768, 0, 768}), Vertical(0xFF2A4A7A, 0xFF142444, 660, 768));
  for (int i = 0; i < 6; ++i) img.Fill(RoundRect(20 + 50.0f * i, 700 + 10.0f * (i % 2), 60 + 50.0f * i, 703 + 10.0f * (i % 2), 2), Solid(0x60A0C8FF));
  return img;
}

std::vector<Piece> Weather() {
  std::vector<Piece> out;
  // Fair weather: the moon, its halo and a clear band of stars.
  Image moon(160, 160);
  moon.Glow(Circle(80, 80, 34), 0x80FFE8B0, 40);
  moon.Fill(Circle(80, 80, 34), Radial(0xFFFFF8E0, 0xFFE8D8B0, 70, 70, 40));
  moon.Fill(Circle(66, 70, 6), Solid(0xFFD8C8A0), 0.6f);
  moon.Fill(Circle(92, 94, 8), Solid(0xFFD8C8A0), 0.5f);
  out.push_back({1, "graph\\city\\moon.png", 700, 20, moon});
  Image stars(1024, 300);
  Lcg rnd{77};
  for (int i = 0; i < 90; ++i) {
    const float x = rnd.Next() * 1024, y = rnd.Next() * 290, r = 0.8f + rnd.Next() * 1.4f;
    stars.Fill(Circle(x, y, r), Solid(0xFFFFFFFF), 0.5f + rnd.Next() * 0.5f,
               Box{static_cast<int>(x) - 4, static_cast<int>(y) - 4, static_cast<int>(x) + 5, static_cast<int>(y) + 5});
  }
  out.push_back({2, "graph\\city\\stars.png", 0, 0, stars});
  Image glow(1024, 160);
  glow.Over(Vertical(0x00E08A5A, 0x60E08A5A, 0, 160));
  out.push_back({3, "graph\\city\\evening_glow.png", 0, 330, glow});
  // Dry and wet cobbles: the wet ones catch the lamps' light.
  Image dry(1024, 210);
  dry.Over(Vertical(0x30FFC870, 0x00FFC870, 0, 210));
  out.push_back({61, "graph\\city\\street_dry.png", 0, 558, dry});
  Image wet(1024, 210);
  wet.Over(Vertical(0x7040507A, 0x60203050, 0, 210));
  Lcg puddles{5};
  for (int i = 0; i < 14; ++i) {
    const float x = puddles.Next() * 1000, y = 30 + puddles.Next() * 170;
    // The two radii are drawn one statement each: the order in which a
    // call's arguments are worked out differs between compilers, and the
    // set must come out the same from every one. The height comes first,
    // as the committed pictures were drawn.
    const float ry = 6 + puddles.Next() * 5;
    const float rx = 30 + puddles.Next() * 40;
    wet.Fill(Ellipse(x, y, rx, ry), Solid(0x90A0C0F0));
  }
  out.push_back({62, "graph\\city\\street_wet.png", 0, 558, wet});
  return out;
}

// Change 1: the fountain below the menu. Before: a dry, cracked basin.
std::vector<Piece> Fountain() {
  Image before(200, 130);
  before.Fill(Ellipse(100, 100, 86, 22), Vertical(0xFF8A8070, 0xFF4A4238, 78, 122));
  before.Fill(Ellipse(100, 96, 72, 14), Solid(0xFF3A322C));
  for (int i = 0; i < 4; ++i) before.Fill(Polygon({60.0f + 25 * i, 88, 70.0f + 25 * i, 96, 62.0f + 25 * i, 104}), Solid(0xFF2A2420));
  before.Fill(RoundRect(90, 60, 110, 96, 3), Vertical(0xFF9A9080, 0xFF5A5248, 60, 96));
  Image after(200, 130);
  after.Glow(Ellipse(100, 98, 80, 18), 0x4080C8FF, 12);
  after.Fill(Ellipse(100, 100, 86, 22), Vertical(0xFFD8D0C0, 0xFF8A8070, 78, 122));
  after.Fill(Ellipse(100, 96, 72, 14), Vertical(0xFF7FC8F0, 0xFF2A70B0, 84, 108));
  after.Fill(RoundRect(90, 34, 110, 96, 4), Vertical(0xFFE8E0D0, 0xFF9A9080, 34, 96));
  after.Fill(Ellipse(100, 36, 30, 8), Vertical(0xFFE8E0D0, 0xFF9A9080, 30, 44));
  // The water, its own element (153) so that it fades in softly.
  Image water(200, 130);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 5; ++k) {
      const float t = k / 4.0f;
      water.Fill(Circle(100 + side * (8 + 40 * t), 30 + 60 * t * t, 4 - 2 * t), Solid(0xC0B0E8FF));
    }
  water.Fill(Ellipse(100, 22, 10, 14), Radial(0xE0FFFFFF, 0x407FC8F0, 100, 20, 14));
  return {{100, "graph\\city\\fountain_before.png", 412, 604, before},
          {150, "graph\\city\\fountain.png", 412, 604, after},
          {153, "graph\\city\\fountain_water.png", 412, 604, water, 1}};
}

// Change 2: the market at the left. Before: a few empty crates.
std::vector<Piece> Market() {
  Image before(300, 170);
  for (int i = 0; i < 4; ++i) {
    const float x = 20 + 64.0f * i, y = 120 - 12.0f * (i % 2);
    before.Fill(RoundRect(x, y, x + 44, y + 36, 3), Vertical(kWood, kWoodDark, y, y + 36));
    before.Fill(Polygon({x + 4, y + 4, x + 40, y + 32, x + 36, y + 34, x + 2, y + 8}), Solid(kWoodDark), 0.7f);
  }
  Image after(300, 170);
  const std::uint32_t awnings[3][2] = {{0xFFE84A4A, 0xFFFFF0E0}, {0xFF4AA0E8, 0xFFFFF0E0}, {0xFFE8C040, 0xFF7A4A1A}};
  for (int s = 0; s < 3; ++s) {
    const float x = 8 + 96.0f * s;
    after.Fill(RoundRect(x + 6, 60, x + 12, 156, 2), Solid(kWoodDark));
    after.Fill(RoundRect(x + 76, 60, x + 82, 156, 2), Solid(kWoodDark));
    after.Fill(RoundRect(x, 112, x + 88, 136, 3), Vertical(kWood, kWoodDark, 112, 136));
    for (int k = 0; k < 6; ++k)
      after.Fill(Polygon({x + k * 14.7f, 40, x + (k + 1) * 14.7f, 40, x + (k + 1) * 14.7f, 70, x + (k + 0.5f) * 14.7f, 78,
                          x + k * 14.7f, 70}),
                 Solid(awnings[s][k % 2]));
    // Goods on the counter: fruit, bread, pots.
    for (int g = 0; g < 4; ++g) {
      const float gx = x + 14 + g * 18;
      const std::uint32_t c = s == 0 ? 0xFFE8502A : s == 1 ? 0xFFD8A050 : 0xFF6A9AD8;
      after.Fill(Circle(gx, 106, 7), Radial(0xFFFFFFFF, c, gx - 2, 103, 9));
    }
  }
  return {{200, "graph\\city\\market_before.png", 10, 470, before}, {250, "graph\\city\\market.png", 10, 470, after}};
}

// Change 3: the bridge over the canal. Before: its broken stumps.
std::vector<Piece> Bridge() {
  Image before(300, 110);
  for (float x : {10.0f, 240.0f}) before.Fill(RoundRect(x, 40, x + 50, 110, 6), Vertical(kStone, kStoneDark, 40, 110));
  before.Fill(Polygon({60, 50, 110, 58, 104, 66, 60, 60}), Solid(kWood));
  Image after(300, 110);
  after.Fill(Subtract(RoundRect(0, 30, 300, 110, 8), Ellipse(150, 120, 110, 60)), Vertical(kStone, kStoneDark, 30, 110));
  after.Fill(RoundRect(0, 20, 300, 34, 4), Vertical(0xFFD8CCB8, 0xFF8A7E6E, 20, 34));
  for (int i = 0; i < 9; ++i) after.Fill(RoundRect(12 + 33.0f * i, 4, 20 + 33.0f * i, 22, 2), Solid(0xFFD8CCB8));
  return {{300, "graph\\city\\bridge_before.png", 30, 640, before}, {350, "graph\\city\\bridge.png", 30, 640, after}};
}

// Change 4: the clock tower at the right. Before: scaffolding.
std::vector<Piece> ClockTower() {
  Image before(150, 380);
  for (float x : {20.0f, 120.0f}) before.Fill(RoundRect(x, 60, x + 8, 380, 2), Solid(kWood));
  for (int i = 0; i < 7; ++i) {
    const float y = 80 + 44.0f * i;
    before.Fill(RoundRect(16, y, 132, y + 6, 2), Solid(kWood));
    before.Fill(Polygon({24, y + 6, 28, y + 2, 124, y + 40, 120, y + 44}), Solid(kWoodDark), 0.8f);
  }
  before.Fill(RoundRect(30, 260, 118, 380, 3), Vertical(kStone, kStoneDark, 260, 380));
  Image after(150, 380);
  after.Shadow(RoundRect(30, 90, 120, 380, 3), 3, 5, 6, 0.4f);
  after.Fill(RoundRect(30, 90, 120, 380, 3), Vertical(kStone, kStoneDark, 90, 380));
  after.Fill(Polygon({22, 94, 75, 10, 128, 94}), Vertical(0xFF3A6A8A, 0xFF1E3A52, 10, 94));
  after.Glow(Circle(75, 150, 30), 0x60FFE9A0, 10);
  after.Fill(Circle(75, 150, 30), Radial(0xFFFFFBE8, 0xFFE8D8B0, 70, 144, 32));
  after.Fill(Ring(75, 150, 30, 3), Solid(0xFF5A3A10));
  for (int h = 0; h < 12; ++h) {
    const float a = kPi * h / 6;
    after.Fill(Circle(75 + 24 * std::sin(a), 150 - 24 * std::cos(a), 1.8f), Solid(0xFF3A2A1E));
  }
  after.Fill(Polygon({74, 150, 76, 150, 77, 128, 73, 128}), Solid(0xFF1A1410));
  after.Fill(Polygon({74, 149, 75, 151, 92, 158, 93, 156}), Solid(0xFF1A1410));
  for (float y : {220.0f, 290.0f}) Window(after, 66, y, 18, 30, true);
  return {{400, "graph\\city\\clock_before.png", 850, 170, before}, {450, "graph\\city\\clock_tower.png", 850, 170, after}};
}

// Change 5: street lamps along the square. Before: bare posts. The glow
// (550) only flashes while it is hidden.
std::vector<Piece> Lamps() {
  const int xs[4] = {60, 300, 700, 930};
  std::vector<Piece> out;
  for (int i = 0; i < 4; ++i) {
    Image post(60, 180);
    post.Fill(RoundRect(26, 40, 34, 176, 3), Vertical(0xFF4A4E5E, 0xFF24262E, 40, 176));
    post.Fill(RoundRect(18, 168, 42, 178, 3), Solid(0xFF24262E));
    Image lamp = post;
    lamp.Fill(Polygon({16, 14, 44, 14, 40, 44, 20, 44}), Vertical(0xFFFFF0B0, 0xFFE8A040, 14, 44));
    lamp.Fill(Polygon({12, 14, 30, 2, 48, 14}), Solid(0xFF24262E));
    out.push_back({500 + i, "graph\\city\\lamp_post.png", xs[i], 500, post, i});
    out.push_back({551 + i, "graph\\city\\lamp.png", xs[i], 500, lamp, i});
  }
  Image glow(1024, 120);
  for (int i = 0; i < 4; ++i) glow.Fill(Circle(xs[i] + 30.0f, 30, 46), Radial(0x90FFD080, 0x00FFD080, xs[i] + 30.0f, 30, 46));
  out.push_back({550, "graph\\city\\lamp_glow.png", 0, 500, glow, 4});
  return out;
}

// Change 6: the bakery at the right. Before: boarded up.
std::vector<Piece> Bakery() {
  Image before(260, 210);
  House(before, 30, 70, 200, 140, 0xFF7A6E62, false);
  for (int i = 0; i < 3; ++i)
    before.Fill(Polygon({60.0f + 60 * i, 150, 100.0f + 60 * i, 140, 102.0f + 60 * i, 150, 62.0f + 60 * i, 160}), Solid(kWood));
  Image after(260, 210);
  House(after, 30, 70, 200, 140, 0xFFE8D0A8, true);
  after.Fill(RoundRect(160, 0, 184, 50, 3), Vertical(0xFF8A5A48, 0xFF4A2E24, 0, 50));
  after.Fill(RoundRect(70, 150, 190, 172, 6), Vertical(0xFFE84A4A, 0xFF8A1E1E, 150, 172));
  for (int k = 0; k < 3; ++k)
    after.Fill(Ellipse(96 + 34.0f * k, 186, 14, 8), Radial(0xFFF0C080, 0xFFA0602A, 92 + 34.0f * k, 182, 16));
  Image smoke(100, 120);
  for (int k = 0; k < 4; ++k)
    smoke.Fill(Circle(50 + 10 * std::sin(k * 1.7f), 100 - 26.0f * k, 12 + 4.0f * k), Radial(0x90D8D0E0, 0x00D8D0E0, 50, 100 - 26.0f * k, 16 + 4.0f * k));
  return {{600, "graph\\city\\bakery_before.png", 720, 410, before},
          {650, "graph\\city\\bakery.png", 720, 410, after},
          {651, "graph\\city\\chimney_smoke.png", 832, 300, smoke, 1}};
}

// Change 7: the observatory on the hill; its two sky glows (2450, 2451)
// let the aurora shine over the town.
std::vector<Piece> Observatory() {
  Image before(200, 130);
  before.Fill(Ellipse(100, 120, 100, 40), Vertical(0xFF3E5A3A, 0xFF1E3A1E, 80, 130));
  for (int i = 0; i < 3; ++i) before.Fill(RoundRect(60.0f + 30 * i, 70, 68.0f + 30 * i, 100, 2), Solid(kWood));
  Image after(200, 130);
  after.Fill(Ellipse(100, 120, 100, 40), Vertical(0xFF3E5A3A, 0xFF1E3A1E, 80, 130));
  after.Fill(RoundRect(50, 60, 150, 100, 4), Vertical(0xFFE8E0D0, 0xFF9A9080, 60, 100));
  after.Fill(Subtract(Circle(100, 60, 46), RoundRect(40, 60, 160, 120, 0)), Vertical(0xFFD8DCE8, 0xFF6A7080, 14, 60));
  after.Fill(Polygon({104, 16, 150, 4, 154, 14, 108, 26}), Solid(0xFF4A4E5E));
  Window(after, 90, 70, 20, 22, true);
  std::vector<Piece> out = {{2400, "graph\\city\\observatory_before.png", 800, 40, before},
                            {2452, "graph\\city\\observatory.png", 800, 40, after}};
  for (int side = 0; side < 2; ++side) {
    Image glow(170, 120);
    const float cx = side ? 0 : 170;
    glow.Fill(Ellipse(cx, 60, 170, 50), Radial(0x3060FFB0, 0x0060FFB0, cx, 60, 170));
    out.push_back({2450 + side, side ? "graph\\city\\sky_glow_right.png" : "graph\\city\\sky_glow_left.png",
                   344 + 170 * side, 410, glow, 1});
  }
  return out;
}

// Change 8: the town hall, last of all. Before: a plain old hall.
std::vector<Piece> TownHall() {
  Image before(300, 260);
  House(before, 40, 110, 220, 150, 0xFF7A6E62, false);
  Image after(300, 260);
  after.Shadow(RoundRect(30, 100, 270, 260, 4), 3, 5, 6, 0.4f);
  after.Fill(RoundRect(30, 100, 270, 260, 4), Vertical(0xFFF0E0C0, 0xFFA08A6A, 100, 260));
  after.Fill(Polygon({20, 104, 150, 30, 280, 104}), Vertical(0xFF3A6A8A, 0xFF1E3A52, 30, 104));
  for (int i = 0; i < 5; ++i) after.Fill(RoundRect(50.0f + 44 * i, 120, 62.0f + 44 * i, 256, 3), Vertical(0xFFFFFFFF, 0xFFC0B090, 120, 256));
  after.Fill(RoundRect(128, 196, 172, 256, 20), Solid(0xFF5A3A20));
  for (int side = 0; side < 2; ++side) {
    const float fx = side ? 250 : 50;
    after.Fill(RoundRect(fx - 2, 0, fx + 2, 104, 1), Solid(0xFF4A4E5E));
    after.Fill(Polygon({fx + 2, 4, fx + 40, 14, fx + 2, 26}), Solid(side ? 0xFF4AA0E8 : 0xFFE84A4A));
  }
  DrawGem(after, 150, 74, 14, 0xFFFFE38A, 0xFFB07A10, 6, 0);
  return {{700, "graph\\city\\town_hall_before.png", 362, 200, before}, {750, "graph\\city\\town_hall.png", 362, 200, after}};
}

struct Change {
  int startId;
  const char* title;
  const char* scene;
  std::vector<Piece> pieces;
};

// A rain of fine streaks over the whole town, fired while it rains.
void MakeRain() {
  Image drop(8, 32);
  drop.Fill(RoundRect(3, 0, 5, 32, 1), Vertical(0x00C8E0FF, 0xC0E0F0FF, 0, 32));
  Png("particles\\raindrop.png", drop);
  Emitter rain;
  rain.lifetime = -1;
  rain.tex = "particles\\raindrop.png";
  rain.texSize = 32;
  rain.blend = 2;
  rain.direction = kPi + 0.15;
  rain.spread = 0.05;
  rain.speedMin = 650;
  rain.speedMax = 800;
  rain.gravityMin = rain.gravityMax = 200;
  rain.lifeMin = 1.0;
  rain.lifeMax = 1.3;
  rain.originX = 620;
  rain.originY = 20;
  rain.sizeStart = 1;
  rain.sizeEnd = 1;
  rain.sizeVar = 0;
  // Upright streaks leaning with their fall.
  rain.randomAngle = false;
  rain.spinStart = rain.spinEnd = 0.15;
  rain.spinVar = 0;
  rain.r = 0.8f;
  rain.g = 0.88f;
  rain.b = 1.0f;
  rain.a = 0.7f;
  rain.a2 = 0.5f;
  rain.emission = 320;
  WritePs("particles\\rain.psi", rain);
}

}  // namespace

void MakeCity() {
  Png("graph\\city\\city_back.png", Back());
  MakeRain();
  std::vector<Change> changes = {
      {100, "The fountain", "Fountain", Fountain()},     {200, "The market", "Market", Market()},
      {300, "The bridge", "Bridge", Bridge()},           {400, "The clock tower", "Clock", ClockTower()},
      {500, "The street lamps", "Lamps", Lamps()},       {600, "The bakery", "Bakery", Bakery()},
      {2400, "The observatory", "Sky", Observatory()},   {700, "The town hall", "Outro", TownHall()},
  };
  std::string xml = "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                    "  <Texture fname=\"graph\\city\\city_back.png\" x=\"0\" y=\"0\" z=\"0\"/>\n";
  auto element = [](const Piece& p, int z) {
    return "  <Texture id=\"" + std::to_string(p.id) + "\" fname=\"" + p.file + "\" x=\"" + std::to_string(p.x) + "\" y=\"" +
           std::to_string(p.y) + "\" z=\"" + std::to_string(z) + "\"/>\n";
  };
  std::vector<std::string> written;
  auto write = [&](const Piece& p) {
    for (const std::string& w : written)
      if (w == p.file) return;
    written.push_back(p.file);
    Png(p.file, p.img);
  };
  for (const Piece& p : Weather()) {
    write(p);
    xml += element(p, p.id >= 61 ? 1 : 0);
  }
  for (const Change& c : changes)
    for (const Piece& p : c.pieces) {
      write(p);
      xml += element(p, p.id == 550 || p.id == 2450 || p.id == 2451 ? 4 : 2);
    }
  xml += "  <Ps id=\"50\" fname=\"particles\\rain.psi\" x=\"512\" y=\"-40\" z=\"5\"/>\n";
  Text("graph\\city\\city.xml", xml + "</ElementsList>\n");

  // Each change's trails, half a second apart: a trail's landing hides
  // its before pieces and shows its after pieces; the first piece it names
  // is where it flies to.
  std::vector<int> levels(changes.size() + 1, 0);
  int position = 0;
  for (const CampaignEntry& e : Campaign()) {
    ++position;
    if (e.change > 0 && e.change <= static_cast<int>(changes.size())) levels[e.change] = position;
  }
  std::string list = "<ElementsList>\n";
  for (size_t n = 0; n < changes.size(); ++n) {
    const Change& c = changes[n];
    list += "  <Change num=\"" + std::to_string(n + 1) + "\" level=\"" + std::to_string(levels[n + 1]) + "\" startId=\"" +
            std::to_string(c.startId) + "\" title=\"" + c.title + "\" when_ready=\"" + c.scene + "\">\n";
    int trails = 0;
    for (const Piece& p : c.pieces) trails = std::max(trails, p.trail + 1);
    for (int t = 0; t < trails; ++t) {
      char time[16];
      std::snprintf(time, sizeof time, "%.1f", 0.5 * (t + 1));
      list += std::string("    <Trail time=\"") + time + "\" color=\"FFE9A0\">\n";
      for (const Piece& p : c.pieces)
        if (p.trail == t) list += "      <Object id=\"" + std::to_string(p.id) + "\"/>\n";
      list += "    </Trail>\n";
    }
    list += "  </Change>\n";
  }
  Text("graph\\city\\changes.xml", list + "</ElementsList>\n");
}

}  // namespace sampledata
