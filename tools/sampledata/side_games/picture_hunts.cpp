// The hidden-object and find-the-difference games: scenes, the things
// hidden in them, layouts and the games' screens.
#include <cstdint>
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// A cosy room at evening: the hidden objects sit on its shelves and floor.
Image Room(int w, int h, std::uint32_t seed) {
  // Sizes below are fractions of w and h, so the one routine serves the 1024-wide room and the
  // 512-wide half. Only book widths and heights, plank lines and frame margins stay in pixels.
  Image room(w, h);
  room.Over(Vertical(0xFF6A4A6E, 0xFF3E2A48, 0, h * 0.7f));
  // The floor overhangs the picture by 10 on three sides, which keeps its outer edges out of
  // sight. With h = 640 it begins at y = 448.
  room.Fill(RoundRect(-10, h * 0.7f, w + 10, h + 10, 0), Vertical(0xFF7A4E30, 0xFF4A2E1C, h * 0.7f, h));
  for (int i = 1; i < 8; ++i) {
    // Plank lines are 0.045 of the height apart: for h = 640 the first lies at 476.8, then every
    // 28.8 pixels.
    const float y = h * 0.7f + i * h * 0.045f;
    room.Fill(RoundRect(-10, y, w + 10, y + 2, 1), Solid(0xFF3A2214), 0.6f);
  }
  // A window onto the evening town.
  const float wx = w * 0.55f, wy = h * 0.12f, ww = w * 0.3f, wh = h * 0.35f;
  // Painted back to front: the frame is a plain block 8 pixels larger than the glass, and the sky
  // drawn over it leaves just its border visible.
  room.Fill(RoundRect(wx - 8, wy - 8, wx + ww + 8, wy + wh + 8, 6), Solid(0xFFE8D8B0));
  room.Fill(RoundRect(wx, wy, wx + ww, wy + wh, 3), Vertical(0xFF1B1F4A, 0xFFE08A5A, wy, wy + wh));
  room.Fill(Circle(wx + ww * 0.7f, wy + wh * 0.35f, wh * 0.08f), Solid(0xFFFFF1C8));
  room.Fill(RoundRect(wx + ww / 2 - 3, wy, wx + ww / 2 + 3, wy + wh, 1), Solid(0xFFE8D8B0));
  // Shelves and a cupboard.
  for (int i = 0; i < 2; ++i) {
    const float y = h * (0.25f + 0.2f * i);
    // The shadow has to come before its board, or it would darken the board itself.
    room.Shadow(RoundRect(w * 0.06f, y, w * 0.42f, y + 12, 3), 0, 6, 6, 0.4f);
    room.Fill(RoundRect(w * 0.06f, y, w * 0.42f, y + 12, 3), Vertical(0xFFA07048, 0xFF704A2C, y, y + 12));
  }
  // The cupboard ends at 0.8 of the height, below the floor line at 0.7, so it appears to stand on
  // the floor.
  room.Fill(RoundRect(w * 0.08f, h * 0.52f, w * 0.4f, h * 0.8f, 8), Vertical(0xFF8A5A38, 0xFF5A3820, h * 0.52f, h * 0.8f));
  room.Fill(Circle(w * 0.22f, h * 0.66f, 5), Solid(0xFFE8C070));
  room.Fill(Circle(w * 0.26f, h * 0.66f, 5), Solid(0xFFE8C070));
  // The seed affects nothing but the heights of the five books; the same seed and size give the
  // same room again.
  Lcg rnd{seed};
  for (int i = 0; i < 5; ++i) {
    const float x = w * (0.08f + 0.06f * i), y = h * 0.25f;
    const float bh = 30 + rnd.Next() * 20;
    // Books grow upwards from y, the top edge of the upper shelf, so a change to that shelf's 0.25
    // must be made here too.
    room.Fill(RoundRect(x, y - bh, x + 18, y, 2), Solid(i % 2 ? 0xFF2E5A8A : 0xFF8A2E3A));
  }
  return room;
}

// Name and place of one thing in a layout. The type of the same name in hunt_scene.h is a
// different one, with a float centre and a size.
struct HiddenThing {
  const char* name;
  int x, y;
};

// Paints one thing on its own 56 by 56 picture, later shapes over earlier ones. The name selects
// the drawing, and one that matches no branch comes out as the gem, without an error.
Image Thing(const char* name) {
  const std::string n = name;
  Image img(56, 56);
  if (n == "key") {
    img.Fill(Ring(16, 28, 10, 5), Solid(0xFFE0B030));
    img.Fill(RoundRect(24, 25, 52, 31, 2), Solid(0xFFE0B030));
    img.Fill(RoundRect(42, 30, 46, 40, 1), Solid(0xFFE0B030));
    img.Fill(RoundRect(48, 30, 52, 38, 1), Solid(0xFFE0B030));
  } else if (n == "cup") {
    img.Fill(RoundRect(10, 16, 40, 48, 8), Vertical(0xFFFFFFFF, 0xFFC8C8E0, 16, 48));
    img.Fill(Ring(42, 30, 7, 4), Solid(0xFFC8C8E0));
    // The dark band goes over the white body and reads as the drink at the rim.
    img.Fill(RoundRect(12, 16, 38, 22, 3), Solid(0xFF6A3A1A));
  } else if (n == "star") {
    img.Fill(Star(28, 30, 24, 10, 5, 0), Radial(0xFFFFF0A0, 0xFFE08020, 24, 22, 30));
  } else if (n == "book") {
    img.Fill(RoundRect(8, 12, 48, 46, 3), Vertical(0xFF3AA060, 0xFF1E6034, 12, 46));
    img.Fill(RoundRect(8, 40, 48, 46, 2), Solid(0xFFF0E8D0));
    img.Fill(RoundRect(24, 18, 40, 22, 1), Solid(0xFFE8C070));
  } else if (n == "clock") {
    img.Fill(Circle(28, 28, 22), Solid(0xFF8A5A38));
    img.Fill(Circle(28, 28, 18), Solid(0xFFFFF8E8));
    // The upright hand is the longer one and the other points right, so the clock shows three.
    img.Fill(RoundRect(27, 14, 29, 29, 1), Solid(0xFF202020));
    img.Fill(RoundRect(27, 27, 40, 29, 1), Solid(0xFF202020));
  } else {  // a gem
    DrawGem(img, 28, 28, 20, 0xFFA8D8FF, 0xFF1848B0, 6, 0);
  }
  return img;
}

}  // namespace

// Writes the pictures, layouts and screens of both games. File names are repeated as text in the
// XML, so renaming a picture means changing each place that mentions it.
void MakeHiddenObjectGames() {
  // The scene is 640 high because the strip, 128 high, is placed at y = 640 below it.
  Png("hog\\1\\room.png", Room(1024, 640, 41));
  // The order here is also the order in the strip, as each thing takes the next slot.
  const HiddenThing things[] = {{"key", 120, 520}, {"cup", 300, 108}, {"star", 610, 70},
                                {"book", 860, 420}, {"clock", 420, 250}, {"gem", 700, 560}};
  std::string layout = "<hint trasparency=\"0.5\"/>\n<layout level=\"1\" back=\"room.png\">\n";
  int slot = 0;
  for (const HiddenThing& t : things) {
    Png(std::string("hog\\1\\") + t.name + ".png", Thing(t.name));
    // The list of things to find runs along the bottom strip.
    const int hx = 150 + 125 * slot++, hy = 680;
    // The same picture serves as the hidden thing and as its entry in the list. Slots are 125
    // apart: the key gets hx = 150, the gem, sixth, 150 + 125 * 5 = 775.
    layout += "  <picture hidden=\"" + std::string(t.name) + ".png\" hint_on=\"" + t.name + ".png\" x=\"" +
              std::to_string(t.x) + "\" y=\"" + std::to_string(t.y) + "\" xh=\"" + std::to_string(t.x) + "\" yh=\"" +
              std::to_string(t.y) + "\" hx=\"" + std::to_string(hx) + "\" hy=\"" + std::to_string(hy) + "\"/>\n";
  }
  Text("hog\\layouts.xml", layout + "</layout>\n");

  // Find the difference: one half of the scene, shown twice side by side;
  // each difference is a picture laid over one copy.
  Png("ftd\\1\\half.png", Room(512, 640, 43));
  // Positions are counted within one 512-wide half, not across the whole screen.
  const HiddenThing diffs[] = {{"star", 60, 80}, {"cup", 300, 420}, {"book", 400, 160}, {"clock", 150, 330}};
  std::string ftd = "<layout level=\"1\" back=\"half.png\">\n";
  for (const HiddenThing& d : diffs) {
    Png(std::string("ftd\\1\\") + d.name + ".png", Thing(d.name));
    // Only xh and yh are written here; this layout has no list along the strip, hence no hx or hy.
    ftd += "  <picture hidden=\"" + std::string(d.name) + ".png\" xh=\"" + std::to_string(d.x) + "\" yh=\"" +
           std::to_string(d.y) + "\"/>\n";
  }
  Text("ftd\\layouts.xml", ftd + "</layout>\n");

  // The games' screens: 100 (and 101) take the scene; the hint button is 4
  // with its charge bar 5; 38 the coins.
  Image strip(1024, 128);
  // The panel is larger than the picture on the left, right and bottom, so its rounded corners and
  // those borders are cut off and just the top edge shows.
  DrawPanel(strip, -20, 4, 1044, 150, 20, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\hog\\strip.png", strip);
  Image hintBar(216, 41);
  DrawPanel(hintBar, 2, 2, 214, 39, 16, 0xFF6A4FB0, 0xFF34256A, 0xFFE8C070);
  Png("graph\\hog\\hint.png", hintBar);
  Image charge(174, 10);
  // A radius of 5 on a bar 10 high gives fully round ends.
  charge.Fill(RoundRect(0, 0, 174, 10, 5), Vertical(0xFFB0FFB0, 0xFF30A040, 0, 10));
  Png("graph\\hog\\charge.png", charge);
  // Both screens share this text. The bar sits centred in the button: 829 - 808 = 21 pixels on the
  // left, 1024 - (829 + 174) = 21 on the right, and its z of 6 puts it above the button's 5.
  const std::string hintButton =
      "  <Button id=\"4\" fname=\"graph\\hog\\hint.png\" x=\"808\" y=\"27\" z=\"5\"/>\n"
      "  <Texture id=\"5\" fname=\"graph\\hog\\charge.png\" x=\"829\" y=\"55\" z=\"6\"/>\n" +
      Label("FONT_text", "Hint", 808, 1024, 30) + Label("FONT_text", "0", 20, 120, 30, 38);
  Text("dialogs\\hog.xml", "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                             "  <Texture id=\"100\" fname=\"hog\\1\\room.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
                             "  <Texture fname=\"graph\\hog\\strip.png\" x=\"0\" y=\"640\" z=\"1\"/>\n" +
                                 hintButton + "</ElementsList>\n");
  // The same half is placed at x = 0 and x = 512, which together fill the 1024-wide screen.
  Text("dialogs\\ftd.xml", "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                             "  <Texture id=\"100\" fname=\"ftd\\1\\half.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
                             "  <Texture id=\"101\" fname=\"ftd\\1\\half.png\" x=\"512\" y=\"0\" z=\"0\"/>\n"
                             "  <Texture fname=\"graph\\hog\\strip.png\" x=\"0\" y=\"640\" z=\"1\"/>\n" +
                                 hintButton + "</ElementsList>\n");
}

}  // namespace sampledata
