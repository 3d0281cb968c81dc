// The help pages, their back and buttons, and the help links file.
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

void MakeHelp() {
  Image page(760, 560);
  DrawPanel(page, 4, 4, 756, 556, 30, 0xF82A2250, 0xF8140F2A, 0xFFE8C070);
  Png("graph\\iface\\help_page.png", page);
  Text("helps\\help_back.xml", "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n  <Mask alpha=\"0.6\" z=\"0\"/>\n" +
                                    Panel("graph\\iface\\help_page.png", 132, 70) + "</ElementsList>\n");
  // Previous 1, next 2, close 3.
  Text("helps\\help_iface.xml", "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + Button(1, 162, 540, "Back") +
                                     Button(3, 402, 540, "Close") + Button(2, 642, 540, "Next") + "</ElementsList>\n");
  struct Page {
    const char* title;
    const char* text;
  };
  const Page pages[9] = {
      {"Matching gems", "Swap two neighbouring gems to line up three or more of a kind. Lines vanish and new gems fall in."},
      {"Bonuses", "Match four or five at once and a bonus appears. Click it or match it to set it off."},
      {"The town", "Every level you finish brings the town a little closer to its old charm."},
      {"Hints", "Stuck? Wait a moment and the game shows you a move you can make."},
      {"Game modes", "Play relaxed, against the clock or with a limited number of moves: choose in Options."},
      {"Hidden objects", "Find every thing in the list below the picture. The hint bar refills as you play."},
      {"Solitaire", "Take a card one higher or lower than the open card. The slot keeps one card aside."},
      {"The main menu", "Play goes on where you left off. Change name keeps a separate game for each player."},
      {"Find the difference", "The two pictures differ in a few places: click them on either side."},
  };
  // Pages 8 and 9 have room for links and lie above the buttons, so they
  // take the presses: touch areas over the buttons pass them on.
  std::string touches;
  for (int id : {1, 3, 2})
    touches += "  <Touch id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(162 + 240 * (id == 1 ? 0 : id == 3 ? 1 : 2)) +
               "\" y=\"540\" width=\"" + std::to_string(kButtonW) + "\" height=\"" + std::to_string(kButtonH) + "\"/>\n";
  for (int i = 0; i < 9; ++i)
    Text("helps\\" + std::to_string(i + 1) + ".xml",
         "<ElementsList fadein=\"0.4\" fadeout=\"0.4\">\n" + Label("FONT_title", pages[i].title, 132, 892, 110) +
             "  <Text font=\"FONT_text\" txt=\"" + pages[i].text + "\" x1=\"182\" y=\"200\" line=\"52\" z=\"6\"/>\n" +
             (i + 1 >= 8 ? touches : std::string()) + "</ElementsList>\n");
  // Help links, one a line; the sample game links nowhere.
  Text("links.txt", "NULL\nNULL\nNULL\nNULL\n");
}

}  // namespace sampledata
