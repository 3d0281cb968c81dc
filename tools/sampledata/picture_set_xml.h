// Pieces of picture-set files (the dialogs' XML): buttons with their labels
// laid over them by a font, plain panels and texts.
#pragma once

#include <string>
#include <vector>

namespace sampledata {

inline constexpr char kButton[] = "graph\\iface\\button.png";
inline constexpr char kButtonGlow[] = "graph\\iface\\button_glow.png";
inline constexpr int kButtonW = 220, kButtonH = 56;

// A button with its label laid over it by the font.
std::string Button(int id, int x, int y, const std::string& label);
std::string Panel(const std::string& picture, int x, int y);
// A text from x1, centred up to x2 when x2 is given (positive).
std::string Label(const char* font, const std::string& text, int x1, int x2, int y, int id = 0);

// A popup over a dimmed screen: the standard dialog panel with a title,
// lines of text and one or two buttons along its bottom.
struct PopupButton {
  int id;
  std::string label;
};
std::string Popup(const std::string& title, const std::vector<std::string>& lines,
                  const std::vector<PopupButton>& buttons, const std::string& more = "");

}  // namespace sampledata
