// The shared pieces of the picture-hunting games.
#include "tools/sampledata/side_games/hunt_scene.h"

#include <algorithm>
#include <cmath>

#include "tools/sampledata/art.h"
#include "tools/sampledata/effects.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/side_games/things.h"

namespace sampledata {

// Holds what the picture-hunting games share: composing a scene, painting a room, and writing the
// bar's pictures, effects, controls and hint bubbles. A scene is a back plus a list of covers.
// Finished paints the covers over a copy of the back in list order, so later ones lie on top.
// Hidden works from the same covers the other way round, removing from a thing's picture what they
// would hide, so the thing can be laid over the finished scene and still seem to be behind them.
Image HuntScene::Finished() const {
  Image img = back;
  for (const auto& c : covers) img.Fill(c.shape, c.paint);
  return img;
}

// Centres the picture on the thing's position and returns its top left corner through x and y,
// both of which must be valid pointers. A picture 24 pixels square centred at (60, 560) gives (48,
// 548).
Image HuntScene::Hidden(const HiddenThing& t, int* x, int* y) const {
  Image img = ThingPicture(t.name, static_cast<int>(t.size));
  *x = static_cast<int>(t.cx - img.width() / 2.0f);
  *y = static_cast<int>(t.cy - img.height() / 2.0f);
  for (int j = 0; j < img.height(); ++j)
    for (int i = 0; i < img.width(); ++i) {
      Rgba& p = img.At(i, j);
      if (p.a <= 0) continue;
      // The evening light: a little darker and warmer than in the bar.
      p.r = p.r * 0.86f + 0.03f;
      // Scaling and then lifting keeps the result in range: white becomes (0.89, 0.84, 0.84) and
      // black (0.03, 0.02, 0.04).
      p.g = p.g * 0.82f + 0.02f;
      p.b = p.b * 0.8f + 0.04f;
      // The middle of this pixel in scene coordinates, which the covers' shapes use.
      const float sx = *x + i + 0.5f, sy = *y + j + 0.5f;
      for (const auto& c : covers) {
        // The shape gives a signed distance, negative inside. Half a pixel inside counts as fully
        // covered, the edge itself as half, and half a pixel outside as free, which makes a smooth
        // cut.
        const float cover = std::clamp(0.5f - c.shape(sx, sy), 0.0f, 1.0f);
        // Covers multiply: two that each half cover a pixel leave a quarter of it. Only the shape
        // counts here, not the cover's paint.
        p.a *= 1 - cover;
      }
    }
  return img;
}

void DrawRoom(Image& img, float floorY, std::uint32_t wallTop, std::uint32_t wallBottom) {
  const int w = img.width(), h = img.height();
  img.Over(Vertical(wallTop, wallBottom, 0, floorY));
  for (int x = 0; x < w; x += 48) img.Fill(RoundRect(x + 22.0f, -4, x + 26.0f, floorY, 2), Solid(0x18FFFFFF));
  img.Fill(RoundRect(-10, floorY, w + 10.0f, h + 10.0f, 0), Vertical(0xFF7A4E30, 0xFF4A2E1C, floorY, static_cast<float>(h)));
  for (int i = 1; i < 8; ++i) {
    // Seven lines split the floor into eight boards. With the floor at 470 in a picture 640 tall
    // they are 21.25 apart, the first at 491.25.
    const float y = floorY + i * (h - floorY) / 8;
    img.Fill(RoundRect(-10, y, w + 10.0f, y + 2, 1), Solid(0xFF3A2214), 0.6f);
  }
  // Painted last to hide the join of wall and floor and the lower ends of the wall stripes.
  img.Fill(RoundRect(-10, floorY - 10, w + 10.0f, floorY + 4, 2), Vertical(0xFF8A5A38, 0xFF4A2E1C, floorY - 10, floorY + 4));
}

void MakeHuntPictures() {
  Image strip(1024, 128);
  // The panel is larger than the strip at the sides and the bottom, so only its top edge shows.
  DrawPanel(strip, -20, 4, 1044, 150, 20, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\hog\\strip.png", strip);
  // HuntControls relies on this size: it spreads the label over 216 pixels and centres the effects
  // at 108, 20.
  Image hintBar(216, 41);
  DrawPanel(hintBar, 2, 2, 214, 39, 16, 0xFF6A4FB0, 0xFF34256A, 0xFFE8C070);
  Png("graph\\hog\\hint.png", hintBar);
  Image charge(174, 8);
  charge.Fill(RoundRect(0, 0, 174, 8, 4), Vertical(0xFFB0FFB0, 0xFF30A040, 0, 8));
  Png("graph\\hog\\charge.png", charge);
  Image slot(60, 60);
  slot.Fill(RoundRect(2, 2, 58, 58, 10), Solid(0x40000000));
  slot.Fill(Subtract(RoundRect(2, 2, 58, 58, 10), RoundRect(4, 4, 56, 56, 8)), Solid(0x808070B0));
  Png("graph\\hog\\icon_slot.png", slot);
  // The spark that runs along the bar, the glow of a charged hint, the
  // celebration, and the sparkle of a thing landing in the bar.
  Emitter spark;
  spark.lifetime = -1;
  spark.emission = 40;
  spark.speedMin = 5;
  spark.speedMax = 20;
  spark.gravityMin = spark.gravityMax = 0;
  spark.lifeMin = 0.2;
  spark.lifeMax = 0.4;
  spark.r = 0.7f;
  spark.b = 0.7f;
  spark.sizeStart = 0.6;
  WritePs("particles\\hint_spark.psi", spark);
  // Starts as a copy, so whatever is not set below, such as the colour and the lack of gravity,
  // follows the spark.
  Emitter ready = spark;
  ready.originX = 100;
  ready.originY = 14;
  ready.emission = 25;
  ready.lifeMax = 0.9;
  ready.tex = "particles\\twinkle.png";
  WritePs("particles\\hint_ready.psi", ready);
  Sparks("particles\\hint_charged.psi", 0.7f, 1.0f, 0.7f, 120, 0.6);
  Emitter fireworks;
  fireworks.emission = 400;
  fireworks.speedMin = 100;
  fireworks.speedMax = 300;
  fireworks.gravityMin = fireworks.gravityMax = 150;
  fireworks.lifeMin = 0.8;
  fireworks.lifeMax = 1.4;
  fireworks.r = 1.0f;
  fireworks.g = 0.85f;
  fireworks.b = 0.4f;
  WritePs("particles\\hunt_done.psi", fireworks);
  Sparks("particles\\icon_landed.psi", 1.0f, 0.95f, 0.6f, 60, 0.5);
}

std::string HuntControls(bool bottom) {
  const int hx = bottom ? 795 : 808, hy = bottom ? 700 : 27;
  const int barX = bottom ? 800 : 805, sparkY = bottom ? 723 : 48;
  // The bar's parts slide in from the screen's edge once the scene shows.
  const std::string slide = bottom ? " shift_x=\"0\" shift_y=\"155\" shift_time1=\"0.5\" shift_time2=\"1.0\""
                                   : " shift_x=\"0\" shift_y=\"-100\" shift_time1=\"0.5\" shift_time2=\"1.0\"";
  // Puts the slide attributes before the last closing mark. The element must contain "/>",
  // otherwise insert throws; if it held several tags, only the last would slide.
  auto slid = [&](std::string element) { return element.insert(element.rfind("/>"), slide); };
  std::string xml =
      slid("  <Button id=\"4\" fname=\"graph\\hog\\hint.png\" x=\"" + std::to_string(hx) + "\" y=\"" + std::to_string(hy) +
           "\" z=\"5\"/>\n") +
      slid("  <Texture id=\"5\" fname=\"graph\\hog\\charge.png\" x=\"" + std::to_string(barX + 16) + "\" y=\"" +
           std::to_string(sparkY + 6) + "\" z=\"6\"/>\n") +
      slid(Label("FONT_text", "Hint", hx, hx + 216, hy + 4)) +
      "  <Ps id=\"6\" fname=\"particles\\hint_charged.psi\" x=\"" + std::to_string(hx + 108) + "\" y=\"" +
      std::to_string(hy + 20) + "\" z=\"7\"/>\n" + "  <Ps id=\"7\" fname=\"particles\\hint_ready.psi\" x=\"" +
      std::to_string(hx + 108) + "\" y=\"" + std::to_string(hy + 20) + "\" z=\"7\"/>\n" +
      "  <Ps id=\"8\" fname=\"particles\\hint_spark.psi\" x=\"" + std::to_string(barX) + "\" y=\"" + std::to_string(sparkY) +
      "\" z=\"7\"/>\n";
  // Skip 3, at the other end of the bar.
  xml += slid("  <Button id=\"3\" fname=\"graph\\iface\\button_small.png\" glow=\"graph\\iface\\button_small_glow.png\" "
              "x=\"16\" y=\"" + std::to_string(bottom ? 700 : 16) + "\" z=\"5\"/>\n") +
         slid(Label("FONT_text", "Skip", 16, 166, (bottom ? 700 : 16) + 12));
  // Takes ids 35 to 37, at x 256, 512 and 768. A fourth would collide with id 38, which both game
  // screens use for a text.
  for (int i = 0; i < 3; ++i)
    xml += "  <Ps id=\"" + std::to_string(35 + i) + "\" fname=\"particles\\hunt_done.psi\" x=\"" +
           std::to_string(256 + 256 * i) + "\" y=\"" + std::to_string(200 + 60 * (i % 2)) + "\" z=\"8\"/>\n";
  return xml;
}

// Every height is an offset from top, so the bubble moves as a whole. The text goes into a quoted
// attribute as it stands and must not contain double quotes or other characters that XML reserves.
void WriteHuntHint(const std::string& file, const std::string& title, const std::string& text, bool pressToClose,
                   int top) {
  Text(file, "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + Panel("graph\\hints\\bubble.png", 192, top) +
                 Label("FONT_title", title, 192, 832, top + 10) + "  <Text font=\"FONT_text\" txt=\"" + text +
                 "\" x1=\"222\" y=\"" + std::to_string(top + 56) + "\" line=\"54\" z=\"6\"/>\n" +
                 (pressToClose ? Label("FONT_text_italic", "Click to go on", 192, 820, top + 120) : std::string()) +
                 "</ElementsList>\n");
}

}  // namespace sampledata
