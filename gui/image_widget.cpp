/*
 * Rebuilds the widget's picture quad from its corners and colour at layout.
 */
#include "gui/image_widget.h"

#include "gui/widget_draw.h"

void CImageWidget::OnLayout() { quad = RectQuad(picture, x1, y1, x2, y2, colour); }
