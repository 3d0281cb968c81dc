// Pieces of the sample dialogs' picture-set files.
#include "tools/sampledata/picture_set_xml.h"

namespace sampledata {

// The label is a separate text at z 6, over the picture's z 5, and x2 = x + 220 centres it on the
// button. It carries no id, so it cannot be addressed together with its button.
std::string Button(int id, int x, int y, const std::string& label) {
  return "  <Button id=\"" + std::to_string(id) + "\" fname=\"" + kButton + "\" glow=\"" + kButtonGlow + "\" x=\"" +
         std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" z=\"5\"/>\n" + "  <Text font=\"FONT_text\" txt=\"" +
         label + "\" x1=\"" + std::to_string(x) + "\" x2=\"" + std::to_string(x + kButtonW) + "\" y=\"" +
         std::to_string(y + 16) + "\" z=\"6\"/>\n";
}

std::string Panel(const std::string& picture, int x, int y) {
  return "  <Texture fname=\"" + picture + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\" z=\"1\"/>\n";
}

std::string Label(const char* font, const std::string& text, int x1, int x2, int y, int id) {
  return "  <Text id=\"" + std::to_string(id) + "\" font=\"" + font + "\" txt=\"" + text + "\" x1=\"" +
         std::to_string(x1) + (x2 > 0 ? "\" x2=\"" + std::to_string(x2) : std::string()) + "\" y=\"" +
         std::to_string(y) + "\" z=\"6\"/>\n";
}

std::string Popup(const std::string& title, const std::vector<std::string>& lines,
                  const std::vector<PopupButton>& buttons, const std::string& more) {
  std::string xml = "<ElementsList fadein=\"0.3\" fadeout=\"0.3\">\n  <Mask alpha=\"0.5\" z=\"0\"/>\n" +
                    Panel("graph\\iface\\dialog.png", 252, 150) + Label("FONT_title", title, 252, 772, 176);
  int y = 236;
  // Lines step down by 30 from 236, so a fourth starts at 326; a fifth would start at 356 and run
  // into the buttons at 360.
  for (const std::string& line : lines) {
    xml += Label("FONT_text", line, 262, 762, y);
    y += 30;
  }
  // One button in the middle, two side by side.
  const int n = static_cast<int>(buttons.size());
  for (int i = 0; i < n; ++i) {
    // The panel spans x 252 to 772, with its middle at 512. One button starts at 402 (402 + 110 =
    // 512); two start at 282 and 522, 20 apart.
    const int x = n == 1 ? 402 : 282 + 240 * i;
    xml += Button(buttons[i].id, x, 360, buttons[i].label);
  }
  // The extra markup goes inside the list, after the buttons, so it must consist of complete
  // elements.
  return xml + more + "</ElementsList>\n";
}

}  // namespace sampledata
