// The help pages (each a few lines and a picture made from the game's own
// pictures), their back and buttons, and the links file of pages 8 and 9.
#include <string>
#include <vector>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {
namespace {

// A picture the set already holds (the board's pictures are written first).
Image Written(const std::string& name) {
  // The 1x1 image only gives LoadPng something to load into. The picture is read back from the
  // output folder, so the step that writes it has to run before MakeHelp; otherwise this ends in
  // Fail with the picture's name.
  Image img(1, 1);
  if (!img.LoadPng(PathOf(name).string())) Fail(name + " (read back for the help)");
  return img;
}

// The page's picture: a plate with the named pictures in a grid, each at
// half its size (board pictures are made twice their drawn size).
Image Plate(const std::vector<std::string>& pictures, int columns) {
  // The row count rounds up: 8 pictures in 2 columns give (8 + 1) / 2 = 4 rows, and 4 in 3 columns
  // give 2. Columns must be at least 1, since it is the divisor.
  const int cell = 78, rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  // The extra 24 is a margin of 12 on each side, the same 12 that the cell positions below start
  // from. A 3 by 2 grid makes a plate of 258x180.
  Image img(columns * cell + 24, rows * cell + 24);
  DrawPanel(img, 2, 2, img.width() - 2.0f, img.height() - 2.0f, 18, 0xFF3A2E5E, 0xFF1E1838, 0xFF8070B0);
  for (size_t i = 0; i < pictures.size(); ++i) {
    Image p = Written(pictures[i]);
    // Only the width decides: a picture narrower than 96 keeps its size, so small ones are not
    // shrunk further.
    if (p.width() >= 96) p = p.Half();
    // Cells fill row by row and each picture is centred in its own. For picture 1 of a 3-column
    // plate, 48 wide, x = 12 + 78 + (78 - 48) / 2 = 105. A picture wider than 78 gets a negative
    // offset and reaches into the neighbouring cells.
    const int x = 12 + static_cast<int>(i % columns) * cell + (cell - p.width()) / 2;
    const int y = 12 + static_cast<int>(i / columns) * cell + (cell - p.height()) / 2;
    img.Draw(p, x, y);
  }
  return img;
}

// The label is shown on the page, while the address goes only to links.txt; the two are matched by
// the slot number they share.
struct Link {
  const char* label;
  const char* address;
};

// One help page as data. An empty string among the lines leaves a blank line, and columns is read
// only when there are pictures, so pages without them just hold 1.
struct Page {
  const char* title;
  std::vector<std::string> lines;
  std::vector<std::string> pictures;
  int columns;
  std::vector<Link> links;
};

}  // namespace

// Writes the parts shared by the pages first, then turns the page table into one XML file each,
// with a plate picture where the page names pictures. The links file is gathered along the way and
// written last.
void MakeHelp() {
  Image page(760, 560);
  DrawPanel(page, 4, 4, 756, 556, 30, 0xF82A2250, 0xF8140F2A, 0xFFE8C070);
  Png("graph\\iface\\help_page.png", page);
  Text("helps\\help_back.xml", "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n  <Mask alpha=\"0.6\" z=\"0\"/>\n" +
                                    Panel("graph\\iface\\help_page.png", 132, 70) + "</ElementsList>\n");
  // Previous 1, next 2, close 3. Each label carries its button's id: the
  // help hides Back on the first page and Next on the last by id, and a
  // label left behind would read as a button that does nothing.
  auto pageButton = [](int id, int x, const std::string& label) {
    // This repeats Button's layout with y fixed at 540, and the label again 16 lower at 556.
    // Button itself will not do here because its label has no id.
    return "  <Button id=\"" + std::to_string(id) + "\" fname=\"" + kButton + "\" glow=\"" + kButtonGlow + "\" x=\"" +
           std::to_string(x) + "\" y=\"540\" z=\"5\"/>\n" + Label("FONT_text", label, x, x + kButtonW, 556, id);
  };
  // On the screen the order is Back, Close, Next, which is ids 1, 3, 2. The x values must stay the
  // same as in buttonX below.
  Text("helps\\help_iface.xml", "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + pageButton(1, 162, "Back") +
                                     pageButton(3, 402, "Close") + pageButton(2, 642, "Next") + "</ElementsList>\n");
  const std::string m3 = "graph\\m3\\";
  // The position in this table sets the file number: entry 0 becomes helps\\1.xml. Reordering
  // entries also changes which pages get the touch areas, as those go by number and not by whether
  // a page has links.
  const Page pages[9] = {
      {"Matching gems",
       {"Swap two gems side by side to line up", "three or more of one colour. The line", "vanishes and new gems fall in.", "",
        "Make a line right beside a gold coin", "to collect it. Take every coin on the", "board and the level is won.", "",
        "Your gold builds the town."},
       {m3 + "FIG_gem_red.png", m3 + "FIG_gem_red.png", m3 + "FIG_gem_red.png", m3 + "FIG_gem_blue.png",
        m3 + "Coin\\00.png", m3 + "FIG_gem_blue.png"},
       3,
       {}},
      {"Gold that must be freed",
       {"Dusty coins: a line beside one cleans it.", "Locked coins: swap a key up beside one.",
        "Moulds: a drop poured in makes a coin.", "Stoned coins: crack them with a blast", "or a cannon ball.",
        "Frozen coins: fire beside them thaws them.", "Halves: bring them together.", "Beetle coins: chase every beetle away."},
       {m3 + "FIG_spec_CoinDusty.png", m3 + "FIG_spec_COIN_LOCK.png", m3 + "FIG_spec_COINSHAPE.png", m3 + "Coin\\Stoned.png",
        m3 + "Coin\\Frozen.png", m3 + "Coin\\Left.png", m3 + "Coin\\Right.png", m3 + "Coin\\WithBug.png"},
       2,
       {}},
      {"Bonuses",
       {"Four in a line: a dynamite.", "Five: a rocket that seeks the gold.", "Six: a star that strikes one colour.",
        "Seven: a box of dynamite.", "", "Swap a bonus, or click it twice, to set", "it off. The dice shuffles the board;",
        "the static bomb goes off by itself when", "a line is made beside it."},
       {m3 + "Bonus\\powerup_dynamite.png", m3 + "Bonus\\powerup_rocket.png", m3 + "Bonus\\powerup_star.png",
        m3 + "Bonus\\powerup_dyna_box.png", m3 + "Bonus\\FIG_bonus_DICE.png", m3 + "Bonus\\powerup_staticbomb.png"},
       2,
       {}},
      {"In the way",
       {"Leaves and barrels break when a line is", "made beside them; a shield guards one", "side of a barrel.",
        "Stones only break from a blast.", "Ice and chains hold a gem in place:", "put that gem in a line.",
        "Mist lifts when a line is made beside it;", "dark mist creeps back after each move.",
        "Walls stop swaps and lines."},
       {m3 + "FIG_spec_TREE_BLOCK_01.png", m3 + "fig_spec_BARREL_01.png", m3 + "Stone\\FIG_spec_WALL_01.png",
        m3 + "fig_spec_ICE.png", m3 + "Chain.png", m3 + "shield\\top.png"},
       2,
       {}},
      {"Gadgets",
       {"A key beside a lock slides in and opens it.", "Drops pour into moulds and jars.",
        "A line over a cannon's fuse fires it.", "A line beside a switch opens its cells.",
        "A line beside a plunger sets off its", "bombs. Torches light the lines beside them.",
        "Trunks open when the gold is taken:", "a line beside one spills its contents."},
       {m3 + "FIG_spec_KEY_01.png", m3 + "ToggleButton1.png", m3 + "BombButton1.png", m3 + "Bomb1-1.png",
        m3 + "fig_spec_TORCH.png", m3 + "Ball.png"},
       2,
       {}},
      {"Ways to play",
       {"Relaxed: take all the time you like.", "Time limit: beat the clock.", "Moves limit: make every move count.",
        "Choose in Options; a level you fail", "gives you more time or moves next try.", "",
        "Stuck for twenty minutes? The game", "offers to skip the level."},
       {m3 + "Coin\\00.png", m3 + "Coin\\03.png", m3 + "Coin\\06.png", m3 + "Bonus\\FIG_bonus_DICE.png"},
       2,
       {}},
      {"Solitaire",
       {"Take a card one higher or one lower", "than the open card. An ace sits next", "to both the king and the two.",
        "Cards lying under others wait their", "turn. Stuck? Draw from the deck, or", "put a card aside in the slot.",
        "Clear the table to win."},
       {"graph\\Cards\\card_h_5.png", "graph\\Cards\\card_s_6.png", "graph\\Cards\\card_d_4.png"},
       3,
       {}},
      {"More to play",
       {"On the way to a finished town you find", "hidden-object rooms, pictures with", "differences and card games.",
        "Each has a hint button that fills up", "as you play.", "This game is made with free software:"},
       {},
       1,
       {{"SDL: window, sound and input", "https://www.libsdl.org/"},
        {"Ogg Vorbis: the music", "https://xiph.org/vorbis/"},
        {"DejaVu: the letters", "https://dejavu-fonts.github.io/"}}},
      {"Thanks",
       {"Thanks also to the libraries that read", "its pictures and files:"},
       {},
       1,
       {{"libpng", "http://www.libpng.org/pub/png/libpng.html"},
        {"zlib", "https://zlib.net/"},
        {"TinyXML", "https://sourceforge.net/projects/tinyxml/"},
        {"libjpeg-turbo", "https://libjpeg-turbo.org/"}}},
  };
  // Pages 8 and 9 lie above the buttons and take the presses: touch areas
  // over the buttons pass them on.
  std::string touches;
  // Indexed by id - 1 and so not in screen order: id 3, Close, takes buttonX[2] = 402. Each touch
  // area has its button's place and size, so moving a button means moving its area too.
  const int buttonX[3] = {162, 642, 402};  // previous 1, next 2, close 3
  for (int id = 1; id <= 3; ++id)
    touches += "  <Touch id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(buttonX[id - 1]) + "\" y=\"540\" width=\"" +
               std::to_string(kButtonW) + "\" height=\"" + std::to_string(kButtonH) + "\"/>\n";
  Image linkButton(440, 40);
  DrawPanel(linkButton, 2, 2, 438, 38, 14, 0xFF34256A, 0xFF241A50, 0xFF8070B0);
  Png("graph\\iface\\link.png", linkButton);
  // The same size as link.png, so that both can be placed at the same x and y and the light covers
  // its button exactly.
  Image linkLight(440, 40);
  linkLight.Glow(RoundRect(4, 4, 436, 36, 12), 0xB0FFE9A0, 4);
  linkLight.Fill(RoundRect(4, 4, 436, 36, 12), Solid(0x40FFE9A0));
  Png("graph\\iface\\link_light.png", linkLight);
  std::string links;
  // The slot runs on from page to page and is never reset. Page 8 uses slots 0 to 2 and page 9
  // slots 3 to 6, so its buttons are 104 to 107.
  int slot = 0;
  for (int i = 0; i < 9; ++i) {
    const Page& p = pages[i];
    std::string xml = "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + Label("FONT_title", p.title, 132, 892, 100);
    int y = 170;
    for (const std::string& line : p.lines) {
      // An empty line writes no text but still moves y down by 34, which makes the gap between
      // paragraphs. The x2 of 0 keeps the lines starting at x 172 instead of being centred.
      if (!line.empty()) xml += Label("FONT_text", line, 172, 0, y);
      y += 34;
    }
    if (!p.pictures.empty()) {
      const std::string picture = "graph\\iface\\help_" + std::to_string(i + 1) + ".png";
      const Image plate = Plate(p.pictures, p.columns);
      Png(picture, plate);
      // The plate is centred on (752, 310) whatever its size: 258x180 goes to x 623, y 220, to the
      // right of the text.
      xml += "  <Texture fname=\"" + picture + "\" x=\"" + std::to_string(752 - plate.width() / 2) + "\" y=\"" +
             std::to_string(310 - plate.height() / 2) + "\" z=\"5\"/>\n";
    }
    // Link slot n is line n of the links file: button 101+n, light 201+n.
    for (const Link& l : p.links) {
      // Links continue below the last line. Page 8 has six lines, so y is 170 + 6 * 34 = 374 and
      // its links lie at 384, 432 and 480; the last ends at 520, just above the buttons at 540.
      const int ly = y + 10;
      xml += "  <Button id=\"" + std::to_string(101 + slot) + "\" fname=\"graph\\iface\\link.png\" x=\"172\" y=\"" +
             std::to_string(ly) + "\" z=\"5\"/>\n" + "  <Texture id=\"" + std::to_string(201 + slot) +
             "\" fname=\"graph\\iface\\link_light.png\" x=\"172\" y=\"" + std::to_string(ly) + "\" z=\"6\" alpha=\"0\"/>\n" +
             Label("FONT_text", l.label, 172, 612, ly + 9);
      links += std::string(l.address) + "\n";
      ++slot;
      y += 48;
    }
    // i counts from 0, so this holds for i = 7 and 8, the pages numbered 8 and 9.
    if (i + 1 >= 8) xml += touches;
    Text("helps\\" + std::to_string(i + 1) + ".xml", xml + "</ElementsList>\n");
  }
  Text("links.txt", links);
}

}  // namespace sampledata
