/*
 * Starts widgets under the main window; an adopted one reports its destruction.
 */
#include "gui/widget.h"

#include "gui/widget_main_wnd.h"
#include "gui/widget_manager.h"

CWidget::CWidget() : owner(g_WidgetManager ? g_WidgetManager->GetMainWindow() : nullptr) {}

CWidget::~CWidget() {
  if (owner && adopted_) owner->ForgetWidget(this);
}
