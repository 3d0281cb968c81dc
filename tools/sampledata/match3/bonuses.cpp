// The bonuses a big match makes (dynamite, rocket, star, dynamite box,
// dice, static bomb) and the small effect pictures the board keeps ready.
#include <cmath>
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/match3/item_art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// Each picture function fills a canvas of its own from back to front, so the order of its calls
// decides what covers what, and returns it by value. Coordinates are canvas pixels with y growing
// downwards; the sticks and the bomb come from the shared helpers in item_art. MakeBonusPictures()
// calls the functions one after another and hands each result to Png() with its output path. They
// share no state, so the dynamite can simply be drawn twice for its two files.
Image Dynamite() {
  Image img(128, 128);
  DrawDynamiteStick(img, 44, 70, 70, -0.25f);
  DrawDynamiteStick(img, 84, 70, 70, 0.25f);
  DrawDynamiteStick(img, 64, 66, 74, 0);
  img.Fill(RoundRect(30, 70, 98, 80, 4), Solid(0xFF6A4A2A));
  img.Glow(Circle(64, 20, 5), 0xC0FFC040, 12);
  img.Fill(Star(64, 20, 12, 4, 6, 0.3f), Solid(0xFFFFF0A0));
  return img;
}

// Pointing up; the board tilts it a little.
Image Rocket() {
  Image img(128, 128);
  const std::vector<float> body = {64, 8, 82, 34, 82, 92, 46, 92, 46, 34};
  img.Shadow(Polygon(body), 3, 5, 5, 0.5f);
  // Running for -1 and 1 mirrors one fin about x = 64: the roots land on the body's sides at 46
  // and 82, the tips at 30 and 98. The body is painted afterwards, so its edges stay whole.
  for (int side = -1; side <= 1; side += 2)
    img.Fill(Polygon({64 + side * 18.0f, 66, 64 + side * 34.0f, 100, 64 + side * 18.0f, 94}), Solid(0xFF1E4AA0));
  // t is 0 on the axis and 1 at the sides. Squaring it keeps the middle light: at x = 73, t is 0.5
  // and only a quarter of the dark colour is mixed in.
  img.Fill(Polygon(body), [](float x, float) {
    const float t = std::fabs(x - 64) / 18;
    return Mix(FromArgb(0xFFFFFFFF), FromArgb(0xFF9AA0C8), t * t);
  });
  img.Fill(Polygon({64, 8, 82, 34, 46, 34}), Solid(0xFFE83A4A));
  img.Fill(Circle(64, 52, 9), Solid(0xFF1E4AA0));
  img.Fill(Circle(64, 52, 6), Radial(0xFFB0E8FF, 0xFF3A7AD0, 62, 50, 8));
  img.Glow(Ellipse(64, 104, 10, 12), 0xB0FFA030, 10);
  img.Fill(Polygon({54, 92, 74, 92, 64, 122}), Radial(0xFFFFF0A0, 0xFFE0501A, 64, 96, 26));
  return img;
}

Image BigStar() {
  // The star's points reach 64 from the centre at 102, which leaves at least 38 pixels on every
  // side for the glow.
  Image img(204, 204);
  img.Glow(Star(102, 102, 62, 28, 5, 0), 0x90FFE070, 26);
  img.Fill(Star(102, 102, 64, 28, 5, 0), Radial(0xFFFFFCE0, 0xFFE8A020, 92, 84, 70));
  img.Fill(Star(102, 102, 36, 16, 5, 0), Radial(0xFFFFFFFF, 0xFFFFE070, 96, 92, 40), 0.6f);
  return img;
}

Image DynamiteBox() {
  Image img(128, 128);
  img.Shadow(RoundRect(18, 30, 110, 112, 8), 3, 6, 6, 0.5f);
  img.Fill(RoundRect(18, 30, 110, 112, 8), Vertical(0xFFC8925A, 0xFF6A3E1E, 30, 112));
  // The inner rectangle is 8 pixels smaller on each side, so the subtraction leaves a frame 8
  // pixels wide.
  img.Fill(Subtract(RoundRect(18, 30, 110, 112, 8), RoundRect(26, 38, 102, 104, 4)), Solid(0xFF5A3418), 0.7f);
  img.Fill(Polygon({26, 38, 34, 38, 102, 96, 102, 104, 94, 104, 26, 46}), Solid(0xFF5A3418), 0.6f);
  // The sticks stand at x = 44, 64 and 84 and span y 10 to 50. They overlap the box's top edge at
  // 30, and their fuses end at y = 2, just inside the canvas.
  for (int i = 0; i < 3; ++i) DrawDynamiteStick(img, 44 + 20.0f * i, 30, 40, 0);
  img.Fill(Circle(64, 72, 14), Solid(0xFFE83A4A));
  img.Fill(Star(64, 72, 9, 4, 8, 0), Solid(0xFFFFF0A0));
  return img;
}

// Shown at full size.
Image Dice() {
  Image img(64, 64);
  img.Shadow(RoundRect(8, 8, 56, 56, 10), 2, 3, 3, 0.5f);
  img.Fill(RoundRect(8, 8, 56, 56, 10), Vertical(0xFFFFFFFF, 0xFFD8D4E8, 8, 56));
  const float pips[5][2] = {{20, 20}, {44, 20}, {32, 32}, {20, 44}, {44, 44}};
  for (const auto& p : pips) img.Fill(Circle(p[0], p[1], 4.5f), Solid(0xFF6A1AA8));
  return img;
}

Image StaticBomb() {
  Image img(128, 128);
  // The last argument leaves the fuse unlit, so no spark competes with the bolt.
  DrawBomb(img, 62, 70, 36, 0xFFB0A0FF, 0xFF3A1E8A, false);
  const std::vector<float> bolt = {66, 46, 52, 72, 62, 72, 56, 96, 78, 64, 66, 64, 74, 46};
  img.Glow(Polygon(bolt), 0xA0FFF080, 6);
  img.Fill(Polygon(bolt), Solid(0xFFFFF0A0));
  return img;
}

// The arrow figure: matches only along its row, so it points both ways.
Image ArrowFigure() {
  Image img(128, 128);
  // The outline mirrors about both x = 64 and y = 64; keep it so when moving a point, or one
  // direction will look stronger.
  const std::vector<float> arrow = {8, 64, 38, 30, 38, 50, 90, 50, 90, 30, 120, 64, 90, 98, 90, 78, 38, 78, 38, 98};
  img.Shadow(Polygon(arrow), 3, 6, 6, 0.45f);
  img.Fill(Polygon(arrow), Radial(0xFFB0FFF4, 0xFF148C80, 50, 44, 80));
  img.Fill(RoundRect(40, 54, 88, 60, 3), Solid(0xFFFFFFFF), 0.5f);
  return img;
}

// Picks the drawing by exact name, without folder or extension. A name that matches no branch gets
// the lightning bolt, so a new name in MakeBonusPictures() needs its own branch here.
Image Sfx(const std::string& n) {
  Image img(64, 64);
  if (n == "sfx1_candle_fire") {
    img.Fill(Polygon({32, 6, 42, 30, 32, 44, 22, 30}), Radial(0xFFFFF0A0, 0xFFE0501A, 32, 30, 20));
  } else if (n == "sfx_amulet") {
    img.Fill(Ring(32, 20, 10, 3), Solid(0xFFE8C070));
    DrawGem(img, 32, 40, 14, 0xFFFF9A9A, 0xFFA01E2A, 6, 0);
  } else if (n == "sfx_arrow") {
    img.Fill(Polygon({6, 30, 46, 30, 46, 22, 60, 32, 46, 42, 46, 34, 6, 34}), Solid(0xFFE8C070));
  } else if (n == "sfx_mice") {
    img.Fill(Ellipse(30, 40, 18, 12), Solid(0xFF9A9AA8));
    img.Fill(Circle(44, 32, 6), Solid(0xFFB8B8C8));
  } else if (n == "sfx_skull" || n == "sfx_skulljaw") {
    // Skull and jaw use the same canvas coordinates: the skull ends at y = 48 and the jaw starts
    // at 40, so they join when laid over each other.
    if (n == "sfx_skull") {
      img.Fill(Circle(32, 28, 20), Solid(0xFFF0E8D8));
      img.Fill(Circle(24, 28, 5), Solid(0xFF24202A));
      img.Fill(Circle(40, 28, 5), Solid(0xFF24202A));
    } else {
      img.Fill(RoundRect(20, 40, 44, 54, 4), Solid(0xFFF0E8D8));
    }
  } else if (n == "sfx_vial_liquid" || n == "sfx_cup_liquid") {
    img.Fill(RoundRect(16, 30, 48, 56, 8), Solid(0xFF60C8FF), 0.9f);
  } else if (n == "sfx_cup_liquidglow" || n == "sfx_rune_glow" || n == "sfx_lightning_glow") {
    // Both colours are white and only the alpha falls, reaching zero at radius 28, the circle's
    // own edge, so no rim shows.
    img.Fill(Circle(32, 32, 28), Radial(0xC0FFFFFF, 0x00FFFFFF, 32, 32, 28));
  } else if (n == "sfx_book_pages") {
    img.Fill(Polygon({8, 20, 32, 26, 56, 20, 56, 48, 32, 54, 8, 48}), Solid(0xFFF8F0E0));
    img.Fill(RoundRect(31, 26, 33, 54, 1), Solid(0xFFA09080));
  } else if (n == "sfx_cup_rear" || n == "sfx_cup_front") {
    // Rear and front share one shape; only the strength differs, the rear being fainter.
    img.Fill(RoundRect(14, 18, 50, 56, 10), Vertical(0xFFE8C070, 0xFF8A6020, 18, 56), n == "sfx_cup_rear" ? 0.6f : 1.0f);
  } else {  // the lightning's base
    img.Fill(Polygon({36, 4, 20, 34, 30, 34, 24, 60, 44, 26, 34, 26}), Solid(0xFFFFF0A0));
  }
  return img;
}

}  // namespace

void MakeBonusPictures() {
  Png("graph\\m3\\Bonus\\powerup_dynamite.png", Dynamite());
  Png("graph\\m3\\Bonus\\powerup_rocket.png", Rocket());
  Png("graph\\m3\\Bonus\\powerup_star.png", BigStar());
  Png("graph\\m3\\Bonus\\powerup_dyna_box.png", DynamiteBox());
  Png("graph\\m3\\Bonus\\FIG_bonus_DICE.png", Dice());
  Png("graph\\m3\\Bonus\\powerup_staticbomb.png", StaticBomb());
  Png("graph\\m3\\fig_dynamite.png", Dynamite());
  Png("graph\\m3\\fig_arrow.png", ArrowFigure());
  // Each name serves twice, as the key that Sfx() matches and as the file name, so the two have to
  // change together.
  for (const char* n : {"sfx1_candle_fire", "sfx_amulet", "sfx_arrow", "sfx_mice", "sfx_skull", "sfx_skulljaw",
                        "sfx_vial_liquid", "sfx_rune_glow", "sfx_book_pages", "sfx_cup_rear", "sfx_cup_front",
                        "sfx_cup_liquid", "sfx_cup_liquidglow", "sfx_lightning_base", "sfx_lightning_glow"})
    Png(std::string("graph\\m3\\sfx\\") + n + ".png", Sfx(n));
}

}  // namespace sampledata
