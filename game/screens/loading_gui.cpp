// The loading screen's controller: its window and widget, and the run ended by the widget's press.
#include "game/screens/loading_gui.h"

#include <memory>

#include "engine/quarn.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/screens/loading_screen_widget.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"

bool CLoadingGUI::Run() {
  running = true;
  clickSound = g_SoundManager ? g_SoundManager->GetSample("mouse_click.ogg") : nullptr;
  // Loading goes on while the window is inactive.
  quarn->System_SetStateBool(QUARN_RUNWHILEINACTIVE, true);

  bool transition = false;
  const bool loaded = g_WidgetManager->LoadMainWindow("dialogs\\loading.txt", this, &transition);
  CWidgetMainWnd* wnd = g_WidgetManager->GetMainWindow();
  if (!loaded) {
    // Without its window file the screen would leave the game on a black
    // screen for good; the loading itself does not need the file.
    quarn->System_Log("Error: cannot load dialogs\\loading.txt");
    wnd->sink = this;
  }

  auto widget = std::make_unique<CLoadingScreenWidget>();
  if (widget->Init()) wnd->AddWidget(std::move(widget));  // the main window owns it from here
  return loaded;
}

void CLoadingGUI::OnCommand(int, int widgetId, int event, CWidgetWnd*) {
  if (widgetId != CLoadingScreenWidget::kId || event != 1) return;
  quarn->System_SetStateBool(QUARN_RUNWHILEINACTIVE, false);
  running = false;
  SamplePlay(clickSound, 0, -1);
}
