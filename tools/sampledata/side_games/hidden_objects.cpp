// The hidden-object game: three scenes (the mayor's study, the evening
// market, the attic), each with things tucked away where such things lie,
// partly behind the furniture in front of them; the layouts, the game's
// screen and its first level's hints.
#include <cmath>
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/match3/item_art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"
#include "tools/sampledata/side_games/hunt_scene.h"
#include "tools/sampledata/side_games/things.h"

namespace sampledata {
namespace {

// The bar holds the icons in a row from the left, each slot in the same
// place on every level (the landing sparkles of the screen file stand there).
constexpr int kMostThings = 12;
int IconX(int i) { return 60 + 68 * i; }

constexpr std::uint32_t kWoodLight = 0xFFA87048, kWoodDark = 0xFF5A3820, kCloth = 0xFF8A2E3A, kClothDark = 0xFF4A1420;

// A shelf of books from x1 to x2 standing on a board at y.
void Books(Image& img, float x1, float x2, float y, std::uint32_t seed) {
  Lcg rnd{seed};
  const std::uint32_t colours[5] = {0xFF2E5A8A, 0xFF8A2E3A, 0xFF3A7A4A, 0xFF8A6A2E, 0xFF5A3A7A};
  for (float x = x1; x < x2 - 14;) {
    const float w = 12 + rnd.Next() * 10, h = 40 + rnd.Next() * 34;
    img.Fill(RoundRect(x, y - h, x + w, y, 2), Solid(colours[static_cast<int>(rnd.Next() * 5)]));
    img.Fill(RoundRect(x + 2, y - h + 8, x + w - 2, y - h + 11, 1), Solid(0xFFE8C070), 0.7f);
    x += w + 1 + rnd.Next() * 3;
  }
}

void Board(Image& img, float x1, float x2, float y) {
  img.Shadow(RoundRect(x1, y, x2, y + 12, 3), 0, 6, 6, 0.4f);
  img.Fill(RoundRect(x1, y, x2, y + 12, 3), Vertical(kWoodLight, kWoodDark, y, y + 12));
}

// Level 1: the mayor's study. The third thing (the clock on the desk) is
// large and in plain view: the tutorial asks for it.
HuntScene Study(std::vector<HiddenThing>* things) {
  HuntScene s{Image(1024, 640)};
  Image& b = s.back;
  DrawRoom(b, 470, 0xFF6A4A6E, 0xFF3E2A48);
  // The window onto the evening town, the bookcase, the rug.
  b.Fill(RoundRect(552, 62, 868, 310, 6), Solid(0xFFE8D8B0));
  b.Fill(RoundRect(562, 72, 858, 296, 3), Vertical(0xFF1B1F4A, 0xFFE08A5A, 72, 296));
  b.Fill(Circle(790, 130, 18), Solid(0xFFFFF1C8));
  b.Fill(RoundRect(708, 72, 712, 296, 1), Solid(0xFFE8D8B0));
  b.Fill(RoundRect(540, 296, 880, 312, 3), Vertical(0xFFE8D8B0, 0xFFA89880, 296, 312));
  b.Fill(RoundRect(30, 40, 310, 470, 6), Vertical(0xFF7A4A2A, 0xFF4A2A14, 40, 470));
  for (float y : {150.0f, 262.0f, 374.0f}) {
    Books(b, 44, 296, y, static_cast<std::uint32_t>(y));
    Board(b, 38, 302, y);
  }
  b.Fill(Ellipse(540, 590, 330, 42), Vertical(0xFF8A2E3A, 0xFF4A1420, 550, 630));
  b.Fill(Ellipse(540, 590, 300, 32), Solid(0xFFE8C070), 0.25f);
  // The armchair and the desk top.
  b.Fill(RoundRect(760, 340, 990, 600, 30), Vertical(0xFF3A5A8A, 0xFF1E3252, 340, 600));
  b.Fill(RoundRect(780, 450, 970, 520, 16), Vertical(0xFF4A6A9A, 0xFF2A4262, 450, 520));
  b.Fill(RoundRect(380, 384, 704, 402, 4), Vertical(kWoodLight, kWoodDark, 384, 402));
  // In front of the hidden things: the curtains, a book leaning on the
  // shelf, the desk's front and legs, the armchair's cushion, the plant.
  s.AddCover(Polygon({540, 50, 600, 50, 610, 200, 592, 320, 540, 320}), Vertical(0xFF9A2E3E, 0xFF5A1420, 50, 320));
  s.AddCover(Polygon({880, 50, 820, 50, 812, 200, 830, 320, 880, 320}), Vertical(0xFF9A2E3E, 0xFF5A1420, 50, 320));
  s.AddCover(RoundRect(186, 204, 206, 262, 2), Solid(0xFF8A6A2E));
  s.AddCover(RoundRect(392, 402, 692, 540, 4), Vertical(kWoodLight, kWoodDark, 402, 540));
  s.AddCover(RoundRect(396, 540, 418, 610, 3), Solid(kWoodDark));
  s.AddCover(RoundRect(666, 540, 688, 610, 3), Solid(kWoodDark));
  s.AddCover(RoundRect(796, 430, 900, 500, 20), Radial(0xFFE8C070, 0xFFA87838, 830, 450, 70));
  s.AddCover(Polygon({330, 470, 322, 540, 338, 570, 372, 570, 388, 540, 380, 470}), Vertical(0xFFB85A3A, 0xFF6A2A1A, 470, 570));
  for (int k = 0; k < 6; ++k) {
    const float a = -2.6f + k * 0.45f, cx = 355 + 52 * std::cos(a), cy = 464 + 52 * std::sin(a);
    s.AddCover(Ellipse(cx, cy, 22, 9), Radial(0xFF6AB84A, 0xFF2E6A1E, cx - 5, cy - 3, 24));
  }
  *things = {{"key", 424, 596, 44},     {"cup", 214, 238, 40},   {"clock", 540, 340, 86},
             {"book", 918, 482, 58},    {"star", 604, 300, 38},  {"gem", 362, 470, 34}};
  return s;
}

// Level 2: the market square at dusk.
HuntScene Market(std::vector<HiddenThing>* things) {
  HuntScene s{Image(1024, 640)};
  Image& b = s.back;
  DrawSkyline(b, 330, 57, true);
  b.Fill(RoundRect(-10, 330, 1034, 650, 0), Vertical(0xFF6A5E5A, 0xFF3A302E, 330, 640));
  Lcg rnd{9};
  for (int i = 0; i < 160; ++i) {
    const float x = rnd.Next() * 1024, y = 340 + rnd.Next() * 300;
    b.Fill(RoundRect(x, y, x + 22, y + 14, 5), Solid(0xFF4E4440), 0.5f);
  }
  // Two stalls with striped awnings and their counters.
  for (int st = 0; st < 2; ++st) {
    const float x = 60 + 520.0f * st;
    b.Fill(RoundRect(x + 10, 150, x + 20, 470, 2), Solid(kWoodDark));
    b.Fill(RoundRect(x + 360, 150, x + 370, 470, 2), Solid(kWoodDark));
    b.Fill(RoundRect(x, 330, x + 380, 360, 4), Vertical(kWoodLight, kWoodDark, 330, 360));
  }
  // Barrels, a cart wheel, a lamp post.
  b.Fill(RoundRect(470, 380, 540, 480, 16), Vertical(0xFF9A6A3A, 0xFF5A3A1A, 380, 480));
  b.Fill(RoundRect(940, 90, 950, 520, 3), Solid(0xFF2A2A34));
  b.Fill(Polygon({926, 90, 964, 90, 958, 130, 932, 130}), Vertical(0xFFFFF0B0, 0xFFE8A040, 90, 130));
  // In front: the awning fringes, a crate, the apple basket's rim, the
  // counters' cloth, a sack on the barrel, the cart wheel, a banner.
  for (int st = 0; st < 2; ++st) {
    const float x = 60 + 520.0f * st;
    for (int k = 0; k < 10; ++k)
      s.AddCover(Polygon({x + k * 38.0f, 130, x + (k + 1) * 38.0f, 130, x + (k + 1) * 38.0f, 170, x + (k + 0.5f) * 38.0f, 184,
                       x + k * 38.0f, 170}),
              Solid(k % 2 ? 0xFFFFF0E0 : (st ? 0xFF4AA0E8 : 0xFFE84A4A)));
    s.AddCover(RoundRect(x + 10, 356, x + 370, 440, 4), Vertical(st ? 0xFF2E5A8A : kCloth, st ? 0xFF1E3A5A : kClothDark, 356, 440));
  }
  s.AddCover(RoundRect(120, 270, 210, 330, 4), Vertical(kWoodLight, kWoodDark, 270, 330));
  for (int k = 0; k < 6; ++k) s.AddCover(Circle(258 + 16.0f * k, 306, 10), Radial(0xFFFF8A7A, 0xFFB01828, 254 + 16.0f * k, 302, 12));
  s.AddCover(Polygon({236, 304, 360, 304, 350, 334, 246, 334}), Vertical(0xFFC8A060, 0xFF8A6A30, 304, 334));
  s.AddCover(RoundRect(470, 350, 540, 394, 14), Radial(0xFFD8C8A0, 0xFF8A7A50, 490, 364, 50));
  s.AddCover(Subtract(Circle(760, 540, 70), Circle(760, 540, 56)), Solid(0xFF5A3A1A));
  for (int k = 0; k < 6; ++k)
    s.AddCover(Polygon(Turned({758, 540, 762, 540, 762, 484, 758, 484}, 760, 540, k * kPi / 3)), Solid(0xFF5A3A1A));
  s.AddCover(Polygon({950, 150, 1010, 150, 1010, 230, 980, 214, 950, 230}), Solid(0xFFE8C040));
  *things = {{"bell", 212, 196, 40},   {"pear", 312, 300, 34},    {"fish", 170, 264, 44},  {"hat", 505, 334, 50},
             {"umbrella", 770, 500, 60}, {"lantern", 982, 246, 40}, {"coin", 226, 452, 30}, {"feather", 660, 316, 40},
             {"teapot", 830, 316, 48},  {"shoe", 330, 436, 44}};
  return s;
}

// Level 3: the attic under the roof.
HuntScene Attic(std::vector<HiddenThing>* things) {
  HuntScene s{Image(1024, 640)};
  Image& b = s.back;
  DrawRoom(b, 500, 0xFF5A4A3E, 0xFF3A2E26);
  // The slanting roof, its beams and the round window.
  b.Fill(Polygon({0, 0, 1024, 0, 1024, 120, 512, 40, 0, 120}), Solid(0xFF2A1E16));
  for (int k = 0; k < 6; ++k) b.Fill(RoundRect(80 + 170.0f * k, 40, 96 + 170.0f * k, 500, 3), Vertical(0xFF7A5A3A, 0xFF4A341E, 40, 500));
  b.Fill(RoundRect(-10, 200, 1034, 216, 3), Vertical(0xFF7A5A3A, 0xFF4A341E, 200, 216));
  b.Fill(Circle(512, 130, 56), Solid(0xFFE8D8B0));
  b.Fill(Circle(512, 130, 48), Vertical(0xFF1B1F4A, 0xFF6A4A78, 82, 178));
  // A mirror, a rocking chair, a painting leaning on the wall.
  b.Fill(RoundRect(640, 250, 740, 470, 40), Solid(0xFFC8A060));
  b.Fill(RoundRect(650, 260, 730, 460, 34), Vertical(0xFF9AB0C8, 0xFF4A5A6A, 260, 460));
  b.Fill(RoundRect(60, 300, 220, 440, 4), Solid(0xFFC8A060));
  b.Fill(RoundRect(70, 310, 210, 430, 2), Vertical(0xFF5A8A6A, 0xFF2A4A3A, 310, 430));
  // In front: the trunks, the stacked boxes, the chair's back, a sheet over
  // the painting's corner, a cobweb's veil, a basket.
  s.AddCover(RoundRect(250, 430, 470, 560, 10), Vertical(0xFF8A5A30, 0xFF4A2E16, 430, 560));
  s.AddCover(RoundRect(250, 420, 470, 450, 12), Vertical(0xFFA87040, 0xFF6A4020, 420, 450));
  s.AddCover(RoundRect(790, 380, 930, 500, 4), Vertical(0xFFC8A878, 0xFF8A6A48, 380, 500));
  s.AddCover(RoundRect(820, 300, 910, 380, 4), Vertical(0xFFD8B888, 0xFF9A7A58, 300, 380));
  s.AddCover(Polygon({520, 300, 600, 300, 590, 480, 530, 480}), Vertical(0xFF6A4A2A, 0xFF3A2A16, 300, 480));
  s.AddCover(Polygon({40, 290, 130, 290, 120, 360, 90, 380, 40, 370}), Vertical(0xD0E8E0D0, 0xD0A8A090, 290, 380));
  s.AddCover(Ellipse(980, 90, 60, 50), Radial(0x40FFFFFF, 0x00FFFFFF, 980, 90, 60));
  s.AddCover(RoundRect(560, 540, 680, 610, 20), Vertical(0xFFC8A060, 0xFF8A6A30, 540, 610));
  *things = {{"compass", 360, 424, 44}, {"scroll", 950, 474, 56}, {"glasses", 700, 440, 44},  {"ring", 600, 536, 30},
             {"candle", 96, 284, 44},   {"horn", 580, 296, 50},   {"spoon", 130, 496, 40},    {"bottle", 880, 278, 46},
             {"mushroom", 780, 486, 36}, {"bird", 990, 190, 40},   {"flower", 248, 420, 48},   {"apple", 460, 420, 34}};
  return s;
}

}  // namespace

void MakeHiddenObjectGames() {
  MakeHuntPictures();
  std::string layouts = "<hint trasparency=\"0.45\"/>\n";
  HuntScene (*const scenes[3])(std::vector<HiddenThing>*) = {Study, Market, Attic};
  for (int level = 1; level <= 3; ++level) {
    std::vector<HiddenThing> things;
    const HuntScene scene = scenes[level - 1](&things);
    const std::string folder = "hog\\" + std::to_string(level) + "\\";
    Png(folder + "scene.png", scene.Finished());
    layouts += "<layout level=\"" + std::to_string(level) + "\" back=\"scene.png\">\n";
    const int n = static_cast<int>(things.size());
    for (int i = 0; i < n; ++i) {
      const HiddenThing& t = things[i];
      int x = 0, y = 0;
      Png(folder + t.name + "_hidden.png", scene.Hidden(t, &x, &y));
      Png(folder + t.name + ".png", ThingPicture(t.name, static_cast<int>(t.size)));
      Png(folder + t.name + "_icon.png", ThingPicture(t.name, 48));
      layouts += "  <picture hidden=\"" + t.name + "_hidden.png\" open=\"" + t.name + ".png\" hint_on=\"" + t.name +
                 "_icon.png\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" xh=\"" + std::to_string(x) +
                 "\" yh=\"" + std::to_string(y) + "\" hx=\"" + std::to_string(IconX(i)) + "\" hy=\"678\"/>\n";
    }
    layouts += "</layout>\n";
  }
  Text("hog\\layouts.xml", layouts);

  // The screen: the scene 100 over the whole top, the bar of things below,
  // the coins 38; 230 + i sparkle where thing i lands in the bar.
  std::string xml = "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                    "  <Texture id=\"100\" fname=\"hog\\1\\scene.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
                    "  <Texture fname=\"graph\\hog\\strip.png\" x=\"0\" y=\"640\" z=\"1\" shift_x=\"0\" shift_y=\"155\" "
                    "shift_time1=\"0.5\" shift_time2=\"1.0\"/>\n" +
                    HuntControls(false) +
                    "  <Texture fname=\"graph\\m3\\coin_icon.png\" x=\"900\" y=\"688\" z=\"5\" shift_x=\"0\" shift_y=\"155\" "
                    "shift_time1=\"0.5\" shift_time2=\"1.0\"/>\n" +
                    "  <Text id=\"38\" font=\"FONT_title\" txt=\"0\" x1=\"944\" y=\"686\" z=\"6\" shift_x=\"0\" shift_y=\"155\" "
                    "shift_time1=\"0.5\" shift_time2=\"1.0\"/>\n";
  for (int i = 0; i < kMostThings; ++i)
    xml += "  <Ps id=\"" + std::to_string(230 + i) + "\" fname=\"particles\\icon_landed.psi\" x=\"" +
           std::to_string(IconX(i) + 28) + "\" y=\"706\" z=\"7\"/>\n";
  Text("dialogs\\hog.xml", xml + "</ElementsList>\n");

  WriteHuntHint("Hints\\hog_click_to_item.xml", "Find the things",
                "The pictures along the bottom show what to look for. Start with the big clock on the desk: click it.", false);
  WriteHuntHint("Hints\\hog_hint_stuck.xml", "Stuck?",
                "Things hide behind curtains, books and plants. Or press Hint at the top: a light shows you one.", true);
}

}  // namespace sampledata
