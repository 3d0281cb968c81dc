// The check box widget: its press area, its toggle and its pictures.
#include "gui/widgets/check_box_widget.h"

#include <cmath>

#include "framework/screen_scale.h"
#include "framework/texture.h"
#include "gui/widgets/gui_command_sink.h"
#include "gui/widgets/widget_draw.h"
#include "gui/widgets/widget_wnd.h"

void CCheckBoxWidget::OnLayout() {
  double sx = 1, sy = 1;
  GetScreenScale(&sx, &sy);
  px1 = std::floor(pressX * sx);
  py1 = std::floor(pressY * sy);
  // Origin and size are floored separately, so the size does not vary with the position: at scale
  // 1.5, x 5 and width 5 give 7 to 14.
  px2 = px1 + std::floor(pressW * sx);
  py2 = py1 + std::floor(pressH * sy);
  double w = 0, h = 0;
  TexGetSize(mark, &w, &h);
  w *= sx;
  h *= sy;
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  quad = RectQuad(mark, std::floor(cx - w / 2 + 0.5), std::floor(cy - h / 2 + 0.5), std::floor(cx + w / 2 + 0.5),
                  std::floor(cy + h / 2 + 0.5), 0xFFFFFFFFu);
}

void CCheckBoxWidget::OnMouseDown(double x, double y) {
  // The right and bottom edges lie outside, so rectangles that touch never both take a press.
  if (x < px1 || x >= px2 || y < py1 || y >= py2) return;
  // Toggled before Notify, so a handler that reads checked sees the new state.
  checked = !checked;
  if (owner) owner->Notify(id, EVT_CLICKED);
}

void CCheckBoxWidget::Render() {
  if (checked) quarn->Gfx_DrawQuad(&quad);
}
