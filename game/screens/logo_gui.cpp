// The logo screen's controller: its window opened, and the run ended once no picture is still fading in.
#include "game/screens/logo_gui.h"

#include <memory>

#include "engine/quarn.h"
#include "game/screens/logo_widget.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_manager.h"

bool CLogoGUI::Run() {
  if (g_WidgetManager->GetMainWindow()) g_WidgetManager->RetireMainWindow();
  CWidgetMainWnd* wnd = g_WidgetManager->CreateMainWindow();
  // The window file only decorates the screen; the sequence plays without it.
  if (!wnd->LoadFromFile("dialogs\\logogui.txt")) quarn->System_Log("Error: cannot load dialogs\\logogui.txt");
  wnd->sink = this;
  running = true;

  auto logo = std::make_unique<CLogoWidget>();  // the manager's main window is its owner
  // The sequence goes on while the window is inactive.
  quarn->System_SetStateBool(QUARN_RUNWHILEINACTIVE, true);
  logo->Start();
  wnd->AddWidget(std::move(logo));
  return true;
}

void CLogoGUI::OnCommand(int, int widgetId, int, CWidgetWnd* window) {
  if (widgetId != CLogoWidget::kId && widgetId != CMD_ESCAPE) return;
  CWidgetWnd* wnd = window;
  if (!wnd && g_WidgetManager) wnd = g_WidgetManager->GetMainWindow();
  // A folder picture's fade-in cannot be skipped.
  // The window file's own widgets may use the same id: look for the kind.
  const CLogoWidget* logo = nullptr;
  if (wnd)
    for (CWidget* w : wnd->Widgets())
      if ((logo = dynamic_cast<const CLogoWidget*>(w))) break;
  if (logo && logo->phase == CLogoWidget::PHASE_PICTURE_IN) return;
  running = false;
}
