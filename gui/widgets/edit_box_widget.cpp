// The edit box widget: typed characters, the caret, and Enter to accept.
#include "gui/widgets/edit_box_widget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/bitmap_font.h"
#include "gui/widgets/gui_command_sink.h"
#include "gui/widgets/widget_draw.h"
#include "gui/widgets/widget_wnd.h"

namespace {
constexpr int kKeyBackspace = 8;
constexpr int kKeyDelete = 46;
constexpr int kKeyShift = 16;
constexpr int kKeyMinus = 189;
constexpr int kKeyPeriod = 190;
}  // namespace

bool CEditBoxWidget::Accepted(int c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating null, so without the zero test a key with no character would
  // be accepted.
  return c != 0 && std::strchr("-!$ @&*+.", c) != nullptr;
}

void CEditBoxWidget::OnKeyDown(int key, int c) {
  // The virtual key counts only when the character is unusable: key 65 without Shift gives 'a'.
  if (!Accepted(c)) {
    if (key >= 'A' && key <= 'Z') c = quarn->Input_IsKeyHeld(kKeyShift) ? key : key - 'A' + 'a';
    else if (key == kKeyMinus) c = '-';
    else if (key == kKeyPeriod) c = '.';
  }
  // Tests the key and not c, because 46 is also the character code of the full stop, which is
  // valid text.
  if (key == kKeyBackspace || key == kKeyDelete) {
    if (!text.empty()) {
      text.pop_back();
      if (owner) owner->Notify(id, EVT_CLICKED);
    }
    return;
  }
  if (!Accepted(c)) return;
  // A space cannot come first, and since deletion works from the end, typing never leaves one
  // there.
  if (c == ' ' && text.empty()) return;
  if (text.size() >= kMaxLength) return;
  text.push_back(static_cast<char>(c));
  if (owner) owner->Notify(id, EVT_CLICKED);
}

void CEditBoxWidget::Update(float dt, bool isTop) {
  if (!isTop) return;
  blink += dt;
  // One blink lasts a second and starts again from zero; under another window it stands still.
  if (blink >= 1.0) blink = 0;
}

void CEditBoxWidget::Render() {
  if (!font) return;
  const double width = font->GetTextWidth(text.c_str(), 1.0);
  const double lineH = font->GetLineHeight(1.0);
  const double x = AlignIn(halign, x1, x2, width);
  const double y = AlignIn(valign, y1, y2, lineH);
  font->Render(x, y, text.c_str(), colour, 1.0);

  // Fades in for half a second, then out: 0.25 s gives 128, 0.75 s gives 255 - 128 = 127.
  const double a = blink < 0.5 ? std::min(std::trunc(blink * 2 * 255 + 0.5), 255.0)
                               : 255 - std::min(std::trunc((blink - 0.5) * 2 * 255 + 0.5), 255.0);
  const std::uint32_t alpha = static_cast<std::uint32_t>(a) << 24;
  cursor = RectQuad(nullptr, x + width, y1, x + width + 3, y1 + lineH, 0);
  // RectQuad takes a single colour, so the four corners are set here, with the blink replacing
  // their alpha.
  for (int i = 0; i < 4; ++i) cursor.v[i].col = alpha | (cursorColours[i] & 0xFFFFFFu);
  quarn->Gfx_DrawQuad(&cursor);
}
