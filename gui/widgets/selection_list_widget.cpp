// The selection list widget: rows pressed and scrolled, with its thumb.
#include "gui/widgets/selection_list_widget.h"

#include <algorithm>
#include <cmath>

#include "framework/bitmap_font.h"
#include "framework/screen_scale.h"
#include "framework/texture.h"
#include "gui/widgets/gui_command_sink.h"
#include "gui/widgets/widget_draw.h"
#include "gui/widgets/widget_wnd.h"

void CSelectionListWidget::OnLayout() {
  double sx = 1, sy = 1;
  GetScreenScale(&sx, &sy);
  // The file's step wins over the font's line height. With neither the height is 0, which makes
  // Press and Render return early.
  rowHeight = step > 0 ? step : static_cast<int>(font ? font->GetLineHeight(1.0) : 0);
  // Two row heights are held back from the list: 200 high with rows of 20 gives 10 - 2 = 8 visible
  // rows. A result of 2 or less becomes 1.
  const int rows = rowHeight > 0 ? static_cast<int>((y2 - y1) / rowHeight) - 2 : 0;
  visibleRows = rows > 2 ? rows : 1;
  sThumbX = thumbX * sx;
  sThumbY1 = thumbY1 * sy;
  sThumbY2 = thumbY2 * sy;
  sThumbW = thumbW * sx;
  sThumbH = thumbH * sy;
  sMarkerX1 = markerX1 * sx;
  sMarkerX2 = markerX2 * sx;
  sMarkerY1 = markerY1 * sy;
  sMarkerY2 = markerY2 * sy;
}

// Row 0 is the strip kept free above the first item, hence the - 1 below. With firstVisible 3 and
// rows of 20, a press 45 below y1 hits row 2, which is item 4. Presses during a scroll are
// dropped, as the rows are then between places.
void CSelectionListWidget::Press(double x, double y, bool twice) {
  if (scrollDirection != 0 || rowHeight <= 0) return;
  if (x < x1 || x >= x2 || y < y1 || y >= y2) return;
  const int row = static_cast<int>((y - y1) / rowHeight);
  if (row < 1 || row > visibleRows) return;
  const int item = firstVisible + row - 1;
  if (item >= static_cast<int>(items.size())) return;
  selection = item;
  if (owner) owner->Notify(id, twice ? EVT_DOUBLE_CLICKED : EVT_CLICKED);
}

// Starts a scroll of one row, however many notches came; positive notches go towards the start.
// firstVisible stays put until Update ends the scroll, but the selection moves at once.
void CSelectionListWidget::OnMouseWheel(int notches) {
  if (scrollDirection != 0) return;
  const int n = -notches;
  const int count = static_cast<int>(items.size());
  const int before = selection;
  if (n < 0 && firstVisible > 0) {
    scrollDirection = -1;
    // The selected row is about to leave the view, so the selection steps with it: with 5 rows
    // from item 3, selection 7 becomes 6, the last row once the list starts at 2.
    if (selection == firstVisible + visibleRows - 1) --selection;
  } else if (n > 0 && firstVisible + visibleRows < count) {
    scrollDirection = 1;
    if (selection == firstVisible) ++selection;
  }
  scrollTimer = 0;
  // The inner max keeps the upper bound from falling below 0 on an empty list, which std::clamp
  // does not allow; the selection is then 0.
  selection = std::clamp(selection, 0, std::max(count - 1, 0));
  if (selection != before && owner) owner->Notify(id, EVT_CLICKED);
}

void CSelectionListWidget::Update(float dt, bool isTop) {
  if (!isTop || scrollDirection == 0) return;
  scrollTimer += dt;
  if (scrollTimer >= kScrollTime) {
    // The row step and the reset of the slide belong together: the rows have just moved a full
    // row, so the picture does not jump. OnMouseWheel checked the range when the scroll began.
    firstVisible += scrollDirection;
    scrollDirection = 0;
    scrollTimer = 0;
  }
}

// Maps a first row to the thumb's travel: 12 items with 8 visible hide 4, so first row 1 gives
// 0.25. A list that fits puts the thumb in the middle.
double CSelectionListWidget::ThumbFraction(int first) const {
  const int hidden = static_cast<int>(items.size()) - visibleRows;
  if (hidden <= 0) return 0.5;
  return std::clamp(static_cast<double>(first) / hidden, 0.0, 1.0);
}

void CSelectionListWidget::Render() {
  if (!font || rowHeight <= 0) return;
  const double progress = scrollDirection != 0 ? scrollTimer / kScrollTime : 0.0;  // 0..1
  // Scrolling down moves the rows up by up to one row, and back.
  const double slide = -scrollDirection * rowHeight * progress;
  const int count = static_cast<int>(items.size());
  const double width = x2 - x1;
  // During a scroll one more row is drawn: the one coming in.
  const int from = scrollDirection < 0 ? firstVisible - 1 : firstVisible;
  const int to = scrollDirection > 0 ? firstVisible + visibleRows : firstVisible + visibleRows - 1;
  // The bounds keep the incoming row from indexing before the first item or past the last.
  for (int item = std::max(from, 0); item <= to && item < count; ++item) {
    const double top = y1 + (item - firstVisible + 1) * rowHeight + slide;
    double alpha = 1.0;
    const bool incoming = (scrollDirection > 0 && item == firstVisible + visibleRows) ||
                          (scrollDirection < 0 && item == firstVisible - 1);
    const bool outgoing = (scrollDirection > 0 && item == firstVisible) ||
                          (scrollDirection < 0 && item == firstVisible + visibleRows - 1);
    // The rows entering and leaving cross-fade, each scaling the colour's own alpha: halfway
    // through, 255 becomes 127.
    if (incoming) alpha = progress;
    else if (outgoing) alpha = 1.0 - progress;
    const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(((colour >> 24) & 0xFF) * alpha, 0.0, 255.0));
    const std::uint32_t col = (a << 24) | (colour & 0xFFFFFFu);
    if (item == selection && marker)
      DrawRectQuad(marker, x1 + sMarkerX1, top + sMarkerY1, x2 + sMarkerX2, top + rowHeight + sMarkerY2, col);
    const char* text = items[static_cast<std::size_t>(item)].c_str();
    double scale = 1.0;
    double x = x1, y = top;
    // Only centred text shrinks to fit, by 5% a step; the 0.01 limit ends the loop for text that
    // never fits. The y shift then keeps the smaller text in the middle of its line.
    if (halign == 1) {
      while (font->GetTextWidth(text, scale) > width && scale > 0.01) scale *= 0.95;
      y += (font->GetLineHeight(1.0) - font->GetLineHeight(scale)) / 2;
      x = (x1 + x2) / 2 - font->GetTextWidth(text, scale) / 2;
    } else if (halign == 2) {
      x = x2 - font->GetTextWidth(text, 1.0);
    }
    font->Render(x, y, text, col, scale);
  }
  if (thumb) {
    double f = ThumbFraction(firstVisible);
    // Moves between the two resting places at the rows' own progress, so the thumb is already in
    // place when firstVisible steps.
    if (scrollDirection != 0) f += (ThumbFraction(firstVisible + scrollDirection) - f) * progress;
    const double y = std::floor(sThumbY1 + (sThumbY2 - sThumbY1) * f);
    DrawRectQuad(thumb, sThumbX, y, sThumbX + sThumbW, y + sThumbH, 0xFFFFFFFFu);
  }
}
