// The match-3 screen: the board's back and the game dialogs over it.
#include <string>

#include "tools/sampledata/art.h"
#include "tools/sampledata/output.h"
#include "tools/sampledata/picture_set_xml.h"
#include "tools/sampledata/sample_data.h"

namespace sampledata {

// The board stands on an 8x8 square centred where the game centres a full
// board: cells from (256, 153), 64 pixels each.
void MakeBoard() {
  Image back(1024, 768);
  DrawSkyline(back, 560, 31);
  back.Over([](float, float) { return Rgba{0.05f, 0.03f, 0.12f, 0.35f}; });
  DrawPanel(back, 240, 137, 784, 681, 22, 0xE0201A3C, 0xE0100C20, 0xFFE8C070);
  // The figures are drawn under the game dialog: the board's square is a hole.
  for (int y = 155; y < 153 + 510; ++y)
    for (int x = 258; x < 256 + 510; ++x) back.At(x, y).a = 0;
  // The level's number sits in a badge at the top left.
  DrawPanel(back, 40, 40, 200, 110, 18, 0xF02A2250, 0xF0140F2A, 0xFFE8C070);
  Png("graph\\m3\\board_back.png", back);

  // 8 the level number; 12 the clock and 13 the moves left (shown in their modes).
  const std::string dialog = "<ElementsList fadein=\"0.5\" fadeout=\"0.5\">\n"
                             "  <Texture id=\"1\" fname=\"graph\\m3\\board_back.png\" x=\"0\" y=\"0\" z=\"0\"/>\n" +
                             Label("FONT_text", "Level", 40, 200, 50) + Label("FONT_title", "", 40, 200, 72, 8);
  Text("dialogs\\m3_game.xml", dialog + "</ElementsList>\n");
  Text("dialogs\\m3_game_limits.xml", dialog + Label("FONT_text", "", 824, 1000, 60, 12) +
                                           Label("FONT_text", "", 824, 1000, 90, 13) + "</ElementsList>\n");
}

}  // namespace sampledata
