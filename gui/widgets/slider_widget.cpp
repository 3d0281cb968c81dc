// The slider widget: its knob dragged along the track, and its drawing.
#include "gui/widgets/slider_widget.h"

#include <algorithm>
#include <cmath>

#include "framework/screen_scale.h"
#include "gui/widgets/gui_command_sink.h"
#include "gui/widgets/widget_draw.h"
#include "gui/widgets/widget_wnd.h"

// Turns mouse positions into a value from 0 to 1 and draws the knob and bar from it. OnLayout
// scales the file sizes into the margin and knob size that KnobLeft, SetFromPoint and Render
// share, so it has to run before them. A press on the knob only sets dragging; later moves go
// through SetFromPoint, which notifies the owner.
void CSliderWidget::OnLayout() {
  double sx = 1, sy = 1;
  GetScreenScale(&sx, &sy);
  const double width = x2 - x1;
  margin = fileMargin * sx;
  // Keeps at least half the width as track: at width 100 and margin 30, 50 <= 60 cuts the margin
  // to 25.
  if (width / 2 <= 2 * margin) margin = width / 4;
  knobW = std::min(fileKnobW * sx, width * 0.2);
  knobH = fileKnobH * sy;
}

double CSliderWidget::KnobLeft() const {
  const double length = (x2 - x1) - 2 * margin;
  return std::floor(x1 + margin + value * length) - static_cast<int>(knobW) / 2;
}

void CSliderWidget::SetFromPoint(double x) {
  const double length = (x2 - x1) - 2 * margin;
  if (length <= 0) return;  // a widget narrower than its margins has no track
  value = std::clamp((x - x1 - margin) / length, 0.0, 1.0);
  if (owner) owner->Notify(id, EVT_CLICKED);
}

void CSliderWidget::OnMouseDown(double x, double y) {
  const double left = KnobLeft();
  const double top = (y1 + y2) / 2 - knobH / 2;
  if (x >= left && x < left + knobW && y >= top && y < top + knobH) {
    dragging = 1;
    return;
  }
  if (x >= x1 && x < x2 && y >= y1 && y < y2) SetFromPoint(x);
}

void CSliderWidget::OnMouseMove(double x, double y) {
  if (!dragging) return;
  if (x >= x1 - 100 && x <= x2 + 100 && y >= y1 - 50 && y <= y2 + 50) SetFromPoint(x);
  else dragging = 0;
}

void CSliderWidget::OnMouseUp(double, double) { dragging = 0; }

void CSliderWidget::Render() {
  const double width = x2 - x1;
  // Passing value as uRight cuts the bar picture off at the filled part instead of squeezing it.
  if (bar) DrawRectQuad(bar, x1, y1, std::floor(x1 + width * value), y2, 0xFFFFFFFFu, value);
  const double left = KnobLeft();
  const double top = std::floor((y1 + y2) / 2) - static_cast<int>(knobH) / 2 + 2;
  DrawRectQuad(knob, left, top, left + knobW, top + knobH, 0xFFFFFFFFu);
}
