// The label widget's drawing.
#include "gui/widgets/label_widget.h"

#include <cmath>

#include "framework/bitmap_font.h"
#include "gui/widgets/widget_draw.h"

void CLabelWidget::Render() {
  if (!font) return;
  double x = AlignIn(halign, x1, x2, font->GetTextWidth(text.c_str(), scale));
  double y = AlignIn(valign, y1, y2, font->GetLineHeight(scale));
  // Centring can land between pixels: 49.5 is floored to 49 here, while scaled text keeps its
  // fraction.
  if (scale == 1.0) {
    x = std::floor(x);
    y = std::floor(y);
  }
  font->Render(x, y, text.c_str(), colour, scale);
}
