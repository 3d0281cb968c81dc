// The find-the-difference game: three scenes (a cottage garden, the
// harbour, the kitchen) shown twice side by side; each difference is a
// thing that stands in the left picture and is missing from the right one,
// sitting where it belongs. The first level also hides a gold coin in both.
#include <cmath>
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"
#include "tools/sampledata/side_games/hunt_scene.h"
#include "tools/sampledata/side_games/things.h"

namespace sampledata {
namespace {

// Builds the three scenes of the difference game and writes their pictures, layouts, screen and
// hints. Garden, Harbour and Kitchen each paint a half-width back, add covers that stand in front,
// and fill a list of things placed by their centres. MakeDifferenceGames then saves the finished
// scene, which holds none of the listed things, and a separate cut-out for each thing. The layout
// records where each cut-out goes, so the covers must be complete before the cut-outs are made.
struct Difference {
  HiddenThing thing;
  bool coin = false;  // in both halves, not counted
};

// Six entries, of which five are differences: the coin carries the flag that sets it apart.
HuntScene Garden(std::vector<Difference>* d) {
  HuntScene s{Image(512, 640)};
  Image& b = s.back;
  b.Over(Vertical(0xFF2A3A7A, 0xFFE0A07A, 0, 380));
  b.Fill(Circle(420, 90, 26), Solid(0xFFFFF1C8));
  // Runs 10 pixels past the sides and the bottom, so that no soft edge shows inside the picture.
  b.Fill(RoundRect(-10, 380, 522, 650, 0), Vertical(0xFF4E8A3A, 0xFF1E4A1E, 380, 640));
  // The cottage, its door and windows.
  b.Fill(RoundRect(60, 240, 280, 420, 4), Vertical(0xFFE8D8B8, 0xFFA89878, 240, 420));
  // The eaves reach 20 pixels past the walls on both sides, and the roof's foot at 244 hides the
  // top of the wall at 240.
  b.Fill(Polygon({40, 244, 170, 140, 300, 244}), Vertical(0xFF8A3A3A, 0xFF4E1E22, 140, 244));
  b.Fill(RoundRect(150, 330, 192, 420, 18), Solid(0xFF6A3A1E));
  for (float x : {84.0f, 216.0f}) b.Fill(RoundRect(x, 280, x + 40, 320, 3), Solid(0xFF20182C));
  // The tree and the fence.
  b.Fill(RoundRect(384, 240, 404, 420, 4), Vertical(0xFF6A4A2A, 0xFF3A2A16, 240, 420));
  // Seven overlapping circles on an oval around (394, 200), the middle of the trunk, make the
  // crown; the first is at (452, 200).
  for (int k = 0; k < 7; ++k) {
    const float a = kPi * 2 * k / 7, cx = 394 + 58 * std::cos(a), cy = 200 + 40 * std::sin(a);
    b.Fill(Circle(cx, cy, 40), Radial(0xFF6AB84A, 0xFF2E6A1E, cx - 10, cy - 10, 44));
  }
  for (int k = 0; k < 11; ++k) b.Fill(RoundRect(10 + 46.0f * k, 440, 24 + 46.0f * k, 520, 3), Solid(0xFFE8E0D0));
  b.Fill(RoundRect(0, 462, 512, 472, 2), Solid(0xFFE8E0D0));
  b.Fill(RoundRect(0, 496, 512, 506, 2), Solid(0xFFE8E0D0));
  // Tall grass in front of the fence's foot.
  for (int k = 0; k < 30; ++k) {
    // The tips cycle through heights 500, 510 and 520. The blades are covers that end at 560, so
    // they can hide only the upper half of the coin centred at that height.
    const float x = k * 18.0f;
    s.AddCover(Polygon({x - 6, 560, x + 2, 500 + (k % 3) * 10.0f, x + 8, 560}), Solid(0xFF3E7A2A));
  }
  *d = {{{"bird", 150, 150, 36}},   {{"flower", 250, 454, 40}}, {{"apple", 372, 214, 26}},
        {{"lantern", 130, 370, 28}}, {{"hat", 450, 434, 34}},    {{"coin", 60, 560, 24}, true}};
  return s;
}

// The coin in this list has no flag, so it is an ordinary difference. The flag decides, not the
// name.
HuntScene Harbour(std::vector<Difference>* d) {
  HuntScene s{Image(512, 640)};
  Image& b = s.back;
  b.Over(Vertical(0xFF1B1F4A, 0xFFE08A5A, 0, 330));
  b.Fill(RoundRect(-10, 330, 522, 650, 0), Vertical(0xFF2A5A8A, 0xFF0E2442, 330, 640));
  for (int k = 0; k < 12; ++k)
    b.Fill(RoundRect(20 + 40.0f * k, 360 + 22.0f * (k % 5), 44 + 40.0f * k, 363 + 22.0f * (k % 5), 2), Solid(0x60A0C8FF));
  // The lighthouse on its rock, the pier, the boat.
  b.Fill(Ellipse(420, 350, 90, 30), Solid(0xFF3A3440));
  b.Fill(Polygon({396, 340, 404, 150, 436, 150, 444, 340}), Solid(0xFFF0E8E0));
  // One slanted band serves for both stripes, widening from 40 to 44 pixels as the tower widens
  // downwards.
  for (float y : {190.0f, 260.0f}) b.Fill(Polygon({400, y, 440, y, 442, y + 30, 398, y + 30}), Solid(0xFFD84A3A));
  b.Fill(RoundRect(396, 120, 444, 152, 4), Solid(0xFF2A2A34));
  b.Fill(RoundRect(0, 430, 220, 450, 2), Vertical(0xFF8A5A38, 0xFF4A2E1C, 430, 450));
  for (int k = 0; k < 5; ++k) b.Fill(RoundRect(10 + 48.0f * k, 450, 20 + 48.0f * k, 560, 2), Solid(0xFF4A2E1C));
  // Painted after the pier's posts, so the hull overlaps the last one, which stands at x 202 to
  // 212.
  b.Fill(Polygon({200, 500, 380, 500, 350, 550, 230, 550}), Vertical(0xFFB85A3A, 0xFF6A2A1A, 500, 550));
  // The mast's middle is x 289, where the bell in the list below hangs over its top.
  b.Fill(RoundRect(286, 380, 292, 500, 1), Solid(0xFF4A2E1C));
  b.Fill(Polygon({292, 390, 370, 480, 292, 480}), Solid(0xFFF0E8D8));
  // In front: the boat's rail and the pier's posts.
  s.AddCover(RoundRect(196, 494, 384, 506, 3), Solid(0xFF8A3A1A));
  *d = {{{"fish", 120, 520, 34}},    {{"bird", 90, 120, 32}},    {{"star", 250, 60, 22}},    {{"bottle", 60, 414, 30}},
        {{"lantern", 420, 112, 26}}, {{"bell", 289, 372, 24}},   {{"coin", 180, 424, 22}},   {{"umbrella", 330, 470, 40}}};
  return s;
}

HuntScene Kitchen(std::vector<Difference>* d) {
  HuntScene s{Image(512, 640)};
  Image& b = s.back;
  DrawRoom(b, 470, 0xFF8A7A5A, 0xFF5A4A36);
  b.Fill(RoundRect(300, 60, 470, 230, 6), Solid(0xFFE8D8B0));
  b.Fill(RoundRect(310, 70, 460, 220, 3), Vertical(0xFF1B1F4A, 0xFFE08A5A, 70, 220));
  for (float y : {150.0f, 260.0f}) {
    b.Fill(RoundRect(30, y, 250, y + 12, 3), Vertical(0xFFA87048, 0xFF5A3820, y, y + 12));
  }
  // The plates' lower edge is 246 + 14 = 260, the top of the lower shelf, so moving that shelf
  // means moving them too.
  for (int k = 0; k < 4; ++k) b.Fill(Ellipse(60 + 50.0f * k, 246, 20, 14), Radial(0xFFD8D8E8, 0xFF6A6A7A, 54 + 50.0f * k, 240, 24));
  b.Fill(RoundRect(60, 400, 460, 424, 4), Vertical(0xFFA87048, 0xFF5A3820, 400, 424));
  for (float x : {80.0f, 430.0f}) b.Fill(RoundRect(x, 424, x + 14, 560, 3), Solid(0xFF5A3820));
  // Spans x 110 to 410 and so stays clear of the table legs, although it is painted after them.
  b.Fill(Ellipse(260, 520, 150, 26), Solid(0xFF3A2214), 0.4f);
  // In front: a bread loaf and a jug on the table.
  s.AddCover(Ellipse(180, 392, 40, 18), Radial(0xFFF0C080, 0xFFA0602A, 170, 384, 44));
  // The jug's top at 340 covers just the bottom of the pear centred at (400, 330), which seems to
  // stand behind it.
  s.AddCover(RoundRect(380, 340, 420, 402, 10), Vertical(0xFFB8D8F0, 0xFF5A7A9A, 340, 402));
  *d = {{{"teapot", 300, 372, 48}}, {{"cup", 120, 126, 32}},   {{"spoon", 230, 396, 34}}, {{"apple", 200, 130, 26}},
        {{"pear", 400, 330, 26}},   {{"candle", 340, 360, 30}}, {{"clock", 150, 70, 44}},  {{"bottle", 230, 232, 30}},
        {{"book", 80, 236, 30}},    {{"lantern", 470, 300, 32}}};
  return s;
}

}  // namespace

void MakeDifferenceGames() {
  std::string layouts;
  // The position in this array sets the level number, and so the folder: Garden is level 1 and
  // goes to ftd\1.
  HuntScene (*const scenes[3])(std::vector<Difference>*) = {Garden, Harbour, Kitchen};
  for (int level = 1; level <= 3; ++level) {
    std::vector<Difference> differences;
    // Returns the scene and fills the list in one call; the things' positions make sense only with
    // this scene.
    const HuntScene scene = scenes[level - 1](&differences);
    const std::string folder = "ftd\\" + std::to_string(level) + "\\";
    Png(folder + "scene.png", scene.Finished());
    layouts += "<layout level=\"" + std::to_string(level) + "\" back=\"scene.png\">\n";
    for (const Difference& d : differences) {
      int x = 0, y = 0;
      // Fills in x and y, the cut-out's top left corner, which the layout entry below needs. The
      // file is named after the thing, so a name may appear only once in a level, or the later
      // picture would replace the earlier one.
      Png(folder + d.thing.name + ".png", scene.Hidden(d.thing, &x, &y));
      // The entry gives the same position twice, as x, y and as xh, yh. Only a flagged coin gets
      // the coin and open attributes.
      layouts += "  <picture hidden=\"" + d.thing.name + ".png\"" +
                 (d.coin ? " coin=\"1\" open=\"" + d.thing.name + ".png\"" : std::string()) + " x=\"" + std::to_string(x) +
                 "\" y=\"" + std::to_string(y) + "\" xh=\"" + std::to_string(x) + "\" yh=\"" + std::to_string(y) + "\"/>\n";
    }
    layouts += "</layout>\n";
  }
  Text("ftd\\layouts.xml", layouts);

  // Both halves of the scene (100 left, 101 right), a seam between them,
  // the bar below: skip, the differences still to find (39), the hint.
  Image seam(8, 640);
  // The rounded ends lie above and below the 640 pixels of the picture, so the seam looks cut off
  // straight. Placed at x 508 and 8 wide, it is centred on the join at 512.
  seam.Fill(RoundRect(1, -4, 7, 644, 3), Vertical(0xFFFFF0B0, 0xFF8A6020, 0, 640));
  Png("graph\\hog\\seam.png", seam);
  const std::string slide = " shift_x=\"0\" shift_y=\"155\" shift_time1=\"0.5\" shift_time2=\"1.0\"";
  // Both halves start with level 1's scene, the second shifted by its width of 512. The strip and
  // the controls are pictures that MakeHuntPictures writes, so this screen depends on that
  // function having been run as well.
  Text("dialogs\\ftd.xml",
       "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
       "  <Texture id=\"100\" fname=\"ftd\\1\\scene.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
       "  <Texture id=\"101\" fname=\"ftd\\1\\scene.png\" x=\"512\" y=\"0\" z=\"0\"/>\n"
       "  <Texture fname=\"graph\\hog\\seam.png\" x=\"508\" y=\"0\" z=\"1\"/>\n"
       "  <Texture fname=\"graph\\hog\\strip.png\" x=\"0\" y=\"640\" z=\"1\"" + slide + "/>\n" +
           HuntControls(true) + "  <Text font=\"FONT_text\" txt=\"Differences left\" x1=\"300\" x2=\"560\" y=\"684\" z=\"6\"" +
           slide + "/>\n  <Text id=\"39\" font=\"FONT_title\" txt=\"0\" x1=\"300\" x2=\"560\" y=\"710\" z=\"6\"" + slide +
           "/>\n  <Text id=\"38\" font=\"FONT_text\" txt=\" \" x1=\"580\" y=\"716\" z=\"6\"/>\n</ElementsList>\n");
  WriteHuntHint("Hints\\hog_find_the_difference.xml", "Spot the differences",
                "The two pictures are nearly the same. Click a thing that one of them has and the other has not.", true);
  WriteHuntHint("Hints\\ftd_hint_stuck.xml", "Stuck?",
                "Compare the pictures bit by bit: roofs, windows, the sky. Or press Hint: a light shows one difference.", true);
}

}  // namespace sampledata
