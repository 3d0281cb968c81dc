// The board's mechanisms: keys, bottles and drops, cannons, torches,
// toggle buttons and their closed cells, bomb buttons and bombs, the ice
// bomb, the trunk, and the dark halo under a beetle.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/match3/item_art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// A shape or paint seen turned by `angle` radians about (cx, cy).
Shape TurnedShape(Shape s, float cx, float cy, float angle) {
  float c = std::cos(angle), n = std::sin(angle);
  return [=](float x, float y) { return s(cx + (x - cx) * c + (y - cy) * n, cy - (x - cx) * n + (y - cy) * c); };
}
Paint TurnedPaint(Paint p, float cx, float cy, float angle) {
  float c = std::cos(angle), n = std::sin(angle);
  return [=](float x, float y) { return p(cx + (x - cx) * c + (y - cy) * n, cy - (x - cx) * n + (y - cy) * c); };
}

// The golden key, laid from corner to corner so it fills its cell as a gem does.
void MakeKey() {
  Image img(128, 128);
  const Material& m = kGold;
  const float a = -0.7f;  // bow at the lower left, bit at the upper right
  auto turn = [&](Shape s) { return TurnedShape(s, 64, 64, a); };
  auto paint = [&](Paint p) { return TurnedPaint(p, 64, 64, a); };
  Shape bow = Subtract(Circle(26, 64, 25), Circle(26, 64, 11));
  Shape shaft = RoundRect(46, 56, 124, 72, 5);
  Shape bit = Union(RoundRect(92, 70, 103, 94, 3), RoundRect(108, 70, 119, 88, 3));
  Shape key = turn(Union(Union(bow, shaft), bit));
  img.Shadow(key, 3, 5, 5, 0.5f);
  img.Fill(key, Solid(m.rim));
  img.Fill(turn(Subtract(Circle(26, 64, 22), Circle(26, 64, 14))), paint(Radial(m.light, m.dark, 18, 52, 34)));
  img.Fill(turn(RoundRect(48, 59, 121, 69, 4)), paint(Vertical(m.light, m.dark, 59, 69)));
  img.Fill(turn(Union(RoundRect(95, 72, 100, 91, 2), RoundRect(111, 72, 116, 85, 2))), paint(Vertical(m.light, m.dark, 70, 94)));
  img.Fill(turn(Circle(26, 64, 6)), Solid(0xFFE83A4A));
  img.Fill(turn(Ellipse(17, 48, 8, 4)), Solid(0xFFFFFFFF), 0.7f);
  Png("graph\\m3\\FIG_spec_KEY_01.png", img);
}

// The potion jar that drops fill: its back glass, the liquid (squashed by
// the board as the level rises) and the front glass with its shine.
void MakeBottle() {
  Shape jar = RoundRect(22, 30, 138, 226, 30);
  Image back(160, 260);
  back.Shadow(jar, 3, 8, 8, 0.5f);
  back.Fill(jar, Vertical(0x7090C0E0, 0x9050709A, 30, 226));
  back.Fill(RoundRect(44, 8, 116, 34, 8), Vertical(0xFFC8925A, 0xFF7A4E2A, 8, 34));
  back.Fill(RoundRect(38, 26, 122, 40, 6), Vertical(0xFF9AA0B0, 0xFF4A4E5E, 26, 40));
  Png("graph\\m3\\bottle\\bottle.png", back);
  Image liquid(160, 210);
  liquid.Fill(RoundRect(28, 40, 132, 210, 24), Vertical(0xE060C8FF, 0xF02060C0, 40, 210));
  liquid.Fill(Ellipse(80, 44, 52, 6), Solid(0xFFB0ECFF), 0.8f);
  Png("graph\\m3\\bottle\\liquid.png", liquid);
  Image front(160, 260);
  front.Fill(Subtract(jar, RoundRect(26, 34, 134, 222, 27)), Solid(0xE0E8F8FF));
  front.Fill(RoundRect(36, 54, 48, 190, 6), Solid(0xFFFFFFFF), 0.45f);
  front.Fill(RoundRect(54, 60, 60, 110, 3), Solid(0xFFFFFFFF), 0.3f);
  // Three notches mark the three drops it takes.
  for (int i = 0; i < 3; ++i) front.Fill(RoundRect(112, 92 + 40.0f * i, 126, 96 + 40.0f * i, 2), Solid(0xC0FFFFFF));
  Png("graph\\m3\\bottle\\front.png", front);
}

// The drop's textures: the scene draws its shape, these give its colour.
void MakeDropTextures() {
  for (int k = 0; k < 2; ++k) {
    Image img(64, 64);
    img.Fill(Circle(32, 32, 31), Radial(k ? 0xFFFFE0FF : 0xFFD8F4FF, k ? 0xFFA02AA0 : 0xFF1E6AC8, 22, 20, 44));
    img.Fill(Ellipse(22, 20, 8, 5), Solid(0xFFFFFFFF), 0.8f);
    Png(k ? "graph\\m3\\bottle\\kaplja_texture.png" : "graph\\scene_tex\\waterdrop_texture.png", img);
  }
}

// The cannon: a barrel pointing left, its muzzle at the picture's left
// edge, over two cells; the right part of the picture stays empty so that
// the board's half turn lands it on the same two cells.
void MakeCannon() {
  Image img(356, 128);
  img.Shadow(RoundRect(8, 30, 228, 98, 30), 4, 8, 8, 0.5f);
  img.Fill(RoundRect(150, 22, 236, 106, 28), Radial(0xFF8A5A38, 0xFF3E2412, 176, 44, 80));
  img.Fill(Polygon({8, 40, 176, 28, 176, 100, 8, 88}), Vertical(0xFF9AA0B0, 0xFF34384A, 28, 100));
  img.Fill(RoundRect(4, 32, 26, 96, 8), Vertical(0xFFB8BCC8, 0xFF4A4E5E, 32, 96));
  img.Fill(Ellipse(12, 64, 6, 22), Solid(0xFF101018));
  for (float x : {70.0f, 130.0f}) img.Fill(RoundRect(x, 30, x + 10, 98, 3), Vertical(0xFFE8C070, 0xFF8A6020, 30, 98));
  img.Fill(RoundRect(30, 42, 160, 50, 4), Solid(0xFFFFFFFF), 0.3f);
  for (float x : {170.0f, 212.0f}) {
    img.Fill(Circle(x, 100, 18), Radial(0xFF8A5A38, 0xFF3E2412, x - 4, 94, 22));
    img.Fill(Circle(x, 100, 5), Solid(0xFF24262E));
  }
  Png("graph\\m3\\Cannon.png", img);
  Image ball(64, 64);
  ball.Shadow(Circle(32, 32, 15), 2, 3, 3, 0.5f);
  ball.Fill(Circle(32, 32, 15), Radial(0xFF9AA0B0, 0xFF1A1C24, 27, 26, 20));
  Png("graph\\m3\\Ball.png", ball);
  Image fuseTile(64, 64);
  fuseTile.Fill(RoundRect(3, 3, 61, 61, 10), Radial(0x80FFB060, 0x10FF8020, 32, 32, 40));
  fuseTile.Fill(Subtract(RoundRect(3, 3, 61, 61, 10), RoundRect(7, 7, 57, 57, 7)), Solid(0xC0FFC870));
  Png("graph\\m3\\border\\iFace_mainTile_Cannon.png", fuseTile);
  Image flash(64, 64);
  flash.Fill(RoundRect(0, 0, 64, 64, 8), Solid(0xFFFFFFFF), 0.85f);
  Png("graph\\m3\\border\\white_square.png", flash);
}

void MakeFire() {
  Image torch(90, 90);
  torch.Shadow(Polygon({38, 40, 52, 40, 48, 86, 42, 86}), 2, 3, 3, 0.5f);
  torch.Fill(Polygon({38, 40, 52, 40, 48, 86, 42, 86}), Vertical(0xFFA06A3A, 0xFF4A2A14, 40, 86));
  torch.Fill(RoundRect(34, 34, 56, 44, 3), Vertical(0xFF9AA0B0, 0xFF4A4E5E, 34, 44));
  torch.Glow(Ellipse(45, 22, 12, 16), 0x90FFA030, 10);
  torch.Fill(Polygon({45, 2, 58, 24, 52, 36, 38, 36, 32, 24}), Radial(0xFFFFF0A0, 0xFFE0501A, 45, 28, 20));
  torch.Fill(Polygon({45, 14, 51, 26, 47, 34, 43, 34, 39, 26}), Solid(0xFFFFFFE0), 0.8f);
  Png("graph\\m3\\fig_spec_TORCH.png", torch);
  // The mark of a cell fire cannot enter: a blue ward ring.
  Image ward(86, 84);
  ward.Fill(Ring(43, 42, 34, 5), Solid(0xC080C8FF));
  ward.Glow(Ring(43, 42, 34, 5), 0x6080C8FF, 6);
  for (int i = 0; i < 8; ++i) {
    const float a = kPi * i / 4;
    ward.Fill(Circle(43 + 34 * std::cos(a), 42 + 34 * std::sin(a), 3.5f), Solid(0xFFE0F4FF));
  }
  Png("graph\\m3\\DisableFire.png", ward);
}

// Toggle buttons (a round stone switch per group), the closed cell of each
// group (a carved lid over the tile) and the glows laid over both.
void MakeToggles() {
  const std::uint32_t glowColour[2] = {0xFFFF6A5A, 0xFF6AE88A};
  for (int g = 1; g <= 2; ++g) {
    const std::uint32_t c = glowColour[g - 1];
    Image button(72, 72);
    button.Shadow(Circle(36, 36, 28), 2, 4, 4, 0.5f);
    button.Fill(Circle(36, 36, 28), Radial(0xFFB8B4C0, 0xFF4A4656, 28, 26, 36));
    button.Fill(Circle(36, 36, 17), Radial(0xFFFFFFFF, c, 32, 30, 20));
    button.Fill(g == 1 ? Star(36, 36, 10, 4, 4, 0) : RegularPolygon(36, 36, 10, 3, 0), Solid(0xFF34303E), 0.7f);
    char name[64];
    std::snprintf(name, sizeof name, "graph\\m3\\ToggleButton%d.png", g);
    Png(name, button);

    Image lid(64, 64);
    lid.Fill(RoundRect(1, 1, 63, 63, 8), Vertical(0xF07A7486, 0xF03E3A4A, 1, 63));
    lid.Fill(Subtract(RoundRect(1, 1, 63, 63, 8), RoundRect(5, 5, 59, 59, 6)), Solid(c), 0.8f);
    lid.Fill(g == 1 ? Star(32, 32, 12, 5, 4, 0) : RegularPolygon(32, 32, 12, 3, 0), Solid(c), 0.6f);
    std::snprintf(name, sizeof name, "graph\\m3\\ToggleButtonSpace%don.png", g);
    Png(name, lid);

    Image tile(64, 64);
    tile.Fill(RoundRect(2, 2, 62, 62, 8), Solid(c), 0.25f);
    std::snprintf(name, sizeof name, "graph\\m3\\border\\iFace_mainTile_blocker_0%d.png", g);
    Png(name, tile);
  }
  Image gem(72, 72);
  gem.Fill(Circle(36, 36, 30), Radial(0xFFFFFFFF, 0x00FFFFFF, 36, 36, 30));
  Png("graph\\m3\\border\\AlphaBlendGem.png", gem);
  Image blocker(64, 64);
  blocker.Fill(RoundRect(0, 0, 64, 64, 8), Radial(0x00FFFFFF, 0xC0FFFFFF, 32, 32, 46));
  Png("graph\\m3\\border\\AlphaBlendGemBlocker.png", blocker);
}

// Bomb buttons (a plunger box per group), the buttons' cell plates, the
// bombs they launch and the ice bomb's frost.
void MakeBombs() {
  const std::uint32_t light[2] = {0xFFFFB070, 0xFF80C8FF}, dark[2] = {0xFFB04010, 0xFF1E4AA0};
  for (int g = 1; g <= 2; ++g) {
    Image button(128, 128);
    button.Shadow(RoundRect(20, 50, 108, 112, 10), 3, 6, 6, 0.5f);
    button.Fill(RoundRect(20, 50, 108, 112, 10), Vertical(0xFF8A5A38, 0xFF3E2412, 50, 112));
    button.Fill(RoundRect(56, 16, 72, 56, 4), Vertical(0xFFB8BCC8, 0xFF4A4E5E, 16, 56));
    button.Fill(RoundRect(34, 10, 94, 24, 6), Vertical(light[g - 1], dark[g - 1], 10, 24));
    button.Fill(RoundRect(30, 66, 98, 96, 6), Solid(dark[g - 1]), 0.8f);
    button.Fill(Star(64, 81, 12, 5, 8, 0), Solid(light[g - 1]));
    char name[48];
    std::snprintf(name, sizeof name, "graph\\m3\\BombButton%d.png", g);
    Png(name, button);

    Image plate(64, 64);
    plate.Fill(RoundRect(3, 3, 61, 61, 10), Solid(dark[g - 1]), 0.35f);
    plate.Fill(Subtract(RoundRect(3, 3, 61, 61, 10), RoundRect(7, 7, 57, 57, 7)), Solid(light[g - 1]), 0.8f);
    plate.Fill(Star(32, 32, 9, 4, 8, 0), Solid(light[g - 1]), 0.6f);
    std::snprintf(name, sizeof name, "graph\\m3\\Button%d.png", g);
    Png(name, plate);

    for (int v = 1; v <= 2; ++v) {
      Image bomb(128, 128);
      DrawBomb(bomb, 62, 70, 34 - 3.0f * (v - 1), light[g - 1], dark[g - 1], v == 1);
      std::snprintf(name, sizeof name, "graph\\m3\\Bomb%d-%d.png", g, v);
      Png(name, bomb);
    }
  }
  Image shadow(128, 128);
  shadow.Fill(Ellipse(62, 96, 34, 12), Radial(0x90000000, 0x00000000, 62, 96, 36));
  Png("graph\\m3\\BombShadow.png", shadow);
  Image tile(64, 64);
  tile.Fill(RoundRect(2, 2, 62, 62, 10), Radial(0x10FFE0A0, 0xA0FFE0A0, 32, 32, 44));
  Png("graph\\m3\\bomb_button_tile.png", tile);
  // The ice bomb: a snowflake on its cell and frost creeping into each
  // neighbour from the shared side.
  Image centre(64, 64);
  centre.Fill(RoundRect(2, 2, 62, 62, 10), Solid(0xFF80C8FF), 0.3f);
  for (int i = 0; i < 6; ++i) {
    const float a = kPi * i / 3;
    centre.Fill(Polygon(Turned({31, 32, 33, 32, 33, 10, 31, 10}, 32, 32, a)), Solid(0xFFF0FCFF));
    centre.Fill(Polygon(Turned({32, 16, 38, 12, 37, 14, 32, 19, 27, 14, 26, 12}, 32, 32, a)), Solid(0xFFF0FCFF));
  }
  Png("graph\\m3\\IceBomb\\IceBombCenter.png", centre);
  const char* const sides[4] = {"SnowTop", "SnowLeft", "SnowRight", "SnowBottom"};
  for (int s = 0; s < 4; ++s) {
    Image frost(64, 64);
    // Towards the bomb's cell: bottom of the cell above, right of the cell
    // to the left, and so on.
    const float ex = s == 1 ? 64 : s == 2 ? 0 : 32, ey = s == 0 ? 64 : s == 3 ? 0 : 32;
    frost.Fill(Circle(ex, ey, 30), Radial(0xC0F0FCFF, 0x00F0FCFF, ex, ey, 30));
    Png(std::string("graph\\m3\\IceBomb\\") + sides[s] + ".png", frost);
  }
}

// The trunk: a chest over a 2 by 2 block, in layers the board moves apart
// as it opens: the body, the lid, the padlock (it swings about its hasp at
// (95, 126)) and the iron bands.
void MakeTrunk() {
  Image body(296, 296);
  body.Shadow(RoundRect(20, 110, 276, 276, 18), 4, 10, 10, 0.55f);
  body.Fill(RoundRect(20, 110, 276, 276, 18), Vertical(0xFFA8703E, 0xFF5A3418, 110, 276));
  for (int i = 1; i < 4; ++i)
    body.Fill(RoundRect(22, 110 + 41.0f * i, 274, 112 + 41.0f * i, 1), Solid(0xFF3E2412), 0.5f);
  body.Fill(RoundRect(24, 112, 272, 130, 8), Solid(0xFF2A180A), 0.6f);
  Png("graph\\m3\\Trunk\\Trunk.png", body);
  Image lid(296, 296);
  lid.Shadow(RoundRect(14, 30, 282, 126, 40), 2, 6, 6, 0.4f);
  lid.Fill(RoundRect(14, 30, 282, 126, 40), Vertical(0xFFC8925A, 0xFF7A4E2A, 30, 126));
  lid.Fill(RoundRect(14, 104, 282, 126, 6), Vertical(0xFF8A5A30, 0xFF5A3418, 104, 126));
  lid.Fill(RoundRect(40, 44, 256, 56, 6), Solid(0xFFFFFFFF), 0.18f);
  Png("graph\\m3\\Trunk\\TrunkCap.png", lid);
  Image bands(296, 296);
  for (float x : {44.0f, 230.0f}) {
    bands.Fill(RoundRect(x - 11, 26, x + 11, 280, 6), Vertical(0xFFE8C070, 0xFF8A6020, 26, 280));
    for (float y : {50.0f, 150.0f, 250.0f}) bands.Fill(Circle(x, y, 4), Solid(0xFF5A3A10));
  }
  bands.Fill(RoundRect(130, 100, 166, 150, 6), Vertical(0xFFE8C070, 0xFF8A6020, 100, 150));
  Png("graph\\m3\\Trunk\\TrunkHing.png", bands);
  Image lock(296, 296);
  lock.Fill(RoundRect(87, 110, 103, 134, 4), Vertical(0xFFE8C070, 0xFF8A6020, 110, 134));
  DrawPadlock(lock, 95, 166, 52, kGold);
  Png("graph\\m3\\Trunk\\TrunkLock.png", lock);
  Image tile(64, 64);
  tile.Fill(RoundRect(2, 2, 62, 62, 10), Radial(0x20FFE9A0, 0xC0FFE9A0, 32, 32, 46));
  Png("graph\\m3\\trunk_tile.png", tile);
}

}  // namespace

void MakeMechanismPictures() {
  MakeKey();
  MakeBottle();
  MakeDropTextures();
  MakeCannon();
  MakeFire();
  MakeToggles();
  MakeBombs();
  MakeTrunk();
  // The halo a beetle casts on its cell.
  Image halo(130, 130);
  halo.Fill(Circle(65, 65, 60), Radial(0xC0100818, 0x00100818, 65, 65, 60));
  Png("graph\\m3\\zhuk\\monster_dark_bg.png", halo);
}

}  // namespace sampledata
