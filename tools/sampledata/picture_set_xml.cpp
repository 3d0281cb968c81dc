// Pieces of the sample dialogs' picture-set files.
#include "tools/sampledata/picture_set_xml.h"

namespace sampledata {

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

}  // namespace sampledata
