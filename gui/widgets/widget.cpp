// The widget base: it joins the current main window when made and leaves it when deleted.
#include "gui/widgets/widget.h"

#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"

CWidget::CWidget() : owner(g_WidgetManager ? g_WidgetManager->GetMainWindow() : nullptr) {}

CWidget::~CWidget() {
  if (owner && adopted_) owner->ForgetWidget(this);
}
