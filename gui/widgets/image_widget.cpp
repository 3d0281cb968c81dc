// The image widget's layout.
#include "gui/widgets/image_widget.h"

#include "gui/widgets/widget_draw.h"

void CImageWidget::OnLayout() { quad = RectQuad(picture, x1, y1, x2, y2, colour); }
