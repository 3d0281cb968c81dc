// The level table, the match-3 level files, their hint checkpoints and the
// board's hint bubbles, written from the campaign tables.
#include <cstdio>
#include <map>
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/match3/campaign.h"
#include "tools/sampledata/match3/figures.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// The letters every level shares (campaign.h lists them).
const std::map<char, std::string>& CommonLetters() {
  // Built on the first call and shared by all later ones. Attributes looks here last, after the
  // digits and the level's own letters.
  static const std::map<char, std::string> letters = {
      {'o', "AnyItem=\"1\""},           {'c', "Coin=\"1\""},
      {'d', "Coin=\"2\""},              {'l', "Coin=\"3\""},
      {'p', "Coin=\"4\""},              {'n', "Coin=\"5\""},
      {'f', "Coin=\"6\""},              {'(', "Coin=\"7\""},
      {')', "Coin=\"8\""},              {'z', "Coin=\"9\""},
      {'k', "Key=\"1\""},               {'w', "Kaplja=\"1\""},
      {'L', "Bricks=\"1\""},            {'B', "Box=\"5\""},
      {'S', "Stone=\"1\""},             {'R', "Stone=\"2\""},
      {'T', "FireSource=\"1\""},        {'D', "Bonus=\"1\""},
      {'r', "Bonus=\"2\""},             {'*', "Bonus=\"3\""},
      {'X', "Bonus=\"4\""},             {'?', "Bonus=\"5\""},
      {'@', "Bonus=\"6\""},             {'i', "AnyItem=\"1\" Frozen=\"1\""},
      {'h', "AnyItem=\"1\" Chain=\"1\""}, {'g', "AnyItem=\"1\" Fog=\"1\""},
      {'b', "AnyItem=\"1\" BlackFog=\"1\""}, {'Q', "Trunk=\"1\""},
      {'V', "Bottle=\"1\""},
  };
  return letters;
}

// Turns one board letter into the attributes of its Cell. The first match wins: digits, then the
// level's own letters, then the common ones. So 'K' in level 14 comes from that level's list,
// while 'c' falls through to the common map.
std::string Attributes(const M3Level& level, char letter) {
  // The digits 1 to 6 fix a gem's colour, as the first level does on its whole board. They are
  // tested first, so a level's own list cannot redefine them.
  if (letter >= '1' && letter <= '6') return "Item=\"" + std::string(1, letter) + "\"";
  for (const auto& own : level.letters)
    if (own.first == letter) return own.second;
  auto it = CommonLetters().find(letter);
  if (it != CommonLetters().end()) return it->second;
  // A mistyped letter in a board ends up here; the message names the level's file number and the
  // letter before Fail is called.
  std::fprintf(stderr, "quarn_sampledata: level %d uses the unknown letter '%c'\n", level.file, letter);
  Fail("level letters");
  return "";
}

// Pads the number to three characters, and a minus sign counts as one of them: 5 gives
// level\005.xml, 107 gives level\107.xml and the tutorial's -1 gives level\-01.xml.
std::string LevelFileName(int file) {
  char name[32];
  std::snprintf(name, sizeof name, "level\\%03d.xml", file);
  return name;
}

void WriteLevel(const M3Level& level) {
  std::string xml = "<Level num=\"" + std::to_string(level.file) + "\" Version=\"1\" TimeLimit=\"" +
                    std::to_string(level.time) + "\" MovesLimit=\"" + std::to_string(level.moves) + "\">\n";
  // Takes the first `colours` entries of kFigures, so that table must hold at least as many as the
  // largest level asks for, which is 6.
  for (int k = 0; k < level.colours; ++k) xml += "  <Item fname=\"" + std::string(kFigures[k].name) + "\"/>\n";
  // The arrow comes after the colours and is not counted in `colours`: level 26 lists five figures
  // and then the arrow.
  if (level.arrow) xml += "  <Item fname=\"fig_arrow\"/>\n";
  for (size_t y = 0; y < level.rows.size(); ++y) {
    xml += "  <Line num=\"" + std::to_string(y) + "\">\n";
    for (size_t x = 0; x < level.rows[y].size(); ++x) {
      const char letter = level.rows[y][x];
      // A space writes no Cell, but x still counts it, so the cells after a hole keep their
      // column. Row 3 of level 4, "ooo  ooo", writes cells 0 to 2 and 5 to 7. A note placed on a
      // hole is dropped with it.
      if (letter == ' ') continue;
      std::string attributes = Attributes(level, letter);
      // Notes add to what the letter gives: cell (3,0) of level 4 becomes AnyItem="1"
      // RightWall="1". A note must not repeat an attribute its letter already has, since XML
      // allows each name once per element.
      for (const CellNote& note : level.notes)
        if (note.x == static_cast<int>(x) && note.y == static_cast<int>(y)) attributes += " " + note.attributes;
      xml += "    <Cell num=\"" + std::to_string(x) + "\" " + attributes + "/>\n";
    }
    xml += "  </Line>\n";
  }
  Text(LevelFileName(level.file), xml + "</Level>\n");
}

// A hint bubble along the top of the screen, above the board. With `dim`
// its element 1 is a whole-screen shade in which the game cuts holes for
// the cells it points at; each bubble has a shade picture of its own, as
// the holes stay in the cached picture.
void WriteBubble(const std::string& name, const std::string& title, const std::string& text, bool dim) {
  // The text goes into a quoted attribute as it stands, so it must hold no double quote, ampersand
  // or less-than sign. The name becomes part of the file names, so each bubble needs its own.
  std::string xml = "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n";
  if (dim) {
    const std::string shade = "graph\\hints\\shade_" + name + ".png";
    Png(shade, Image(1024, 768, 0x8C000000));
    xml += "  <Texture id=\"1\" fname=\"" + shade + "\" x=\"0\" y=\"0\" z=\"0\"/>\n";
  }
  // The 640-pixel bubble is centred on the 1024-pixel screen: (1024 - 640) / 2 = 192 on the left,
  // and 192 + 640 = 832 on the right.
  xml += Panel("graph\\hints\\bubble.png", 192, 8) + Label("FONT_title", title, 192, 832, 18) +
         "  <Text font=\"FONT_text\" txt=\"" + text + "\" x1=\"222\" y=\"64\" line=\"54\" z=\"6\"/>\n" +
         Label("FONT_text_italic", "Click to go on", 192, 820, 128) + "</ElementsList>\n";
  Text("Hints\\" + name + ".xml", xml);
}

void MakeBubblePictures() {
  Image bubble(640, 160);
  DrawPanel(bubble, 4, 4, 636, 156, 26, 0xF43A2E5E, 0xF41E1838, 0xFFE8C070);
  Png("graph\\hints\\bubble.png", bubble);
  // The pointing bubble: a smaller panel and its four pointers (one shown,
  // by the quarter of the screen the target lies in).
  Image small(370, 120);
  DrawPanel(small, 2, 2, 368, 118, 20, 0xF43A2E5E, 0xF41E1838, 0xFFE8C070);
  Png("graph\\hints\\pointer_bubble.png", small);
  struct Pointer {
    const char* name;
    std::vector<float> xy;
  };
  // Each picture is drawn at the bubble's corner; the tip reaches the cell.
  const Pointer pointers[] = {{"graph\\hints\\pointer_down_left.png", {30, 110, 70, 110, 52, 170}},
                              {"graph\\hints\\pointer_down_right.png", {330, 110, 370, 110, 380, 170}},
                              {"graph\\hints\\pointer_up_left.png", {30, 76, 70, 76, 52, 52}},
                              {"graph\\hints\\pointer_up_right.png", {330, 76, 370, 76, 380, 52}}};
  // The canvas is larger than the 370 by 120 bubble because the tips reach x = 380 and y = 170.
  // The lower pointers start at y = 110, inside the panel, so no gap shows between the two.
  for (const Pointer& p : pointers) {
    Image img(400, 180);
    img.Fill(Polygon(p.xy), Solid(0xFFE8C070));
    Png(p.name, img);
  }
}

void MakeBoardHints() {
  MakeBubblePictures();
  // The pointing bubble: 1 the shade (holes cut), 2 the bubble the game
  // moves next to its target, 3 to 6 the pointers, 10 to 15 the texts;
  // all but the shade ride on the bubble and wait hidden.
  Png("graph\\hints\\shade_positioning.png", Image(1024, 768, 0x8C000000));
  // Adds the attributes just before the element's last "/>", so the element passed in must be
  // self-closing; without that ending, insert would throw.
  auto onBubble = [](const std::string& element, int id) {
    std::string e = element;
    const std::string extra = " rel_id=\"2\"" + std::string(id >= 3 ? " alpha=\"0\"" : "");
    return e.insert(e.rfind("/>"), extra);
  };
  // The order sets the ids: entry 0 becomes element 3 and entry 3 becomes element 6. The names
  // must match the pictures drawn by MakeBubblePictures.
  const char* const pointerFiles[4] = {"pointer_down_left", "pointer_down_right", "pointer_up_left",
                                       "pointer_up_right"};
  // The upward pointers are drawn with their base at y = 76 and tip at y = 52. Moved up by 60, the
  // base lies at 16, inside the bubble, and the tip at -8, above its top edge.
  const int pointerY[4] = {0, 0, -60, -60};
  std::string xml = "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n"
                    "  <Texture id=\"1\" fname=\"graph\\hints\\shade_positioning.png\" x=\"0\" y=\"0\" z=\"0\"/>\n"
                    "  <Texture id=\"2\" fname=\"graph\\hints\\pointer_bubble.png\" x=\"0\" y=\"0\" z=\"2\"/>\n";
  for (int i = 0; i < 4; ++i)
    xml += onBubble("  <Texture id=\"" + std::to_string(3 + i) + "\" fname=\"graph\\hints\\" + pointerFiles[i] +
                        ".png\" x=\"0\" y=\"" + std::to_string(pointerY[i]) + "\" z=\"1\"/>\n",
                    3 + i);
  // The place in this list decides the id, from 10 to 15: the key's text, fourth here, is element
  // 13. Reordering the texts would change which one an id shows.
  const char* const texts[6] = {"Here is gold still to take: make a line right beside it.",
                                "A dice: swap it or click it twice and the board is shuffled.",
                                "Slide this half next to its other half to make a coin.",
                                "Swap the key one step towards the lock and it opens.",
                                "Swap the drop down and it pours into the coin mould.",
                                "Swap the drop down and it pours into the jar."};
  for (int i = 0; i < 6; ++i)
    xml += onBubble("  <Text id=\"" + std::to_string(10 + i) + "\" font=\"FONT_text\" txt=\"" + texts[i] +
                        "\" x1=\"22\" y=\"22\" line=\"34\" z=\"3\"/>\n",
                    10 + i);
  Text("Hints\\positioning.xml", xml + "</ElementsList>\n");
  // This bubble and the next belong to no level's hints, so MakeCheckpoints does not write them.
  // They point at no cell and need no shade.
  WriteBubble("through_the_wall", "A wall", "A wall stands between these two cells: no swap and no line goes through it.", false);
  WriteBubble("torches_disappears_as_soon", "No more frozen gold",
              "Every frozen coin is free, so the torches burn out now.", false);
}

// Writes the checkpoint list and, along the way, the bubble file each checkpoint names. Levels
// without hints, such as 25, get no entry.
void MakeCheckpoints() {
  std::string xml = "<Checkpoints>\n";
  for (const M3Level& level : M3Levels()) {
    if (level.hints.empty()) continue;
    xml += "  <Level xml=\"" + std::to_string(level.file) + "\">\n";
    // Numbers start again at 1 in each level and follow the order of its hints. `after` refers to
    // these numbers, so inserting or moving a hint means checking the `after` values of that
    // level.
    int num = 1;
    for (const LevelHint& h : level.hints) {
      // One flag drives both the shade in the bubble and HintMask in the checkpoint, so they
      // cannot disagree. The hints of level 26 have no references and get neither.
      const bool dim = !h.references.empty();
      WriteBubble(h.name, h.title, h.text, dim);
      // A zero in `repeat`, `after` or `helpPage` leaves its attribute out, while the time is
      // written even when zero. The references are XML elements already and go in unchanged as the
      // checkpoint's content.
      xml += "    <Checkpoint Num=\"" + std::to_string(num++) + "\" TimeFromStart=\"" + std::to_string(h.time) + "\"" +
             (h.repeat ? " RepeatingPeriod=\"" + std::to_string(h.repeat) + "\"" : std::string()) +
             (h.after ? " NumToStart=\"" + std::to_string(h.after) + "\"" : std::string()) +
             (h.helpPage ? " HelpPageAfterHint=\"" + std::to_string(h.helpPage) + "\"" : std::string()) +
             (dim ? " HintMask=\"1\"" : std::string()) + " fname=\"Hints\\" + h.name + ".xml\">" +
             h.references + "</Checkpoint>\n";
    }
    xml += "  </Level>\n";
  }
  Text("Hints\\checkpoints.xml", xml + "</Checkpoints>\n");
}

}  // namespace

// Writes the campaign in playing order. An entry's change is not part of this table.
void MakeLevelTable() {
  std::string xml = "<Levels>\n";
  for (const CampaignEntry& e : Campaign()) {
    switch (e.kind) {
      case EntryKind::Match3:
        // Here the number is an index and is translated to the level's file number: index 0 gives
        // -1 and index 17 gives 107. The other kinds write their number as it is.
        xml += "  <Level number=\"" + std::to_string(M3Levels()[e.number].file) + "\"/>\n";
        break;
      case EntryKind::Solitaire:
        xml += "  <Solitaire number=\"" + std::to_string(e.number) + "\"/>\n";
        break;
      case EntryKind::Hog:
        xml += "  <Hog number=\"" + std::to_string(e.number) + "\"/>\n";
        break;
      case EntryKind::Ftd:
        xml += "  <Ftd number=\"" + std::to_string(e.number) + "\"/>\n";
        break;
    }
  }
  Text("level\\levels.xml", xml + "</Levels>\n");
}

// Separate from the function of the same name in level_data.cpp, which is local to that file and
// builds the vector read here. The bubbles from MakeCheckpoints use the panel picture that
// MakeBoardHints draws, so both calls are needed.
void MakeLevels() {
  for (const M3Level& level : M3Levels()) WriteLevel(level);
  MakeBoardHints();
  MakeCheckpoints();
}

}  // namespace sampledata
