// The game screen's controller: the game window with its one full-screen widget.
#include "game/screens/game_gui.h"

#include <memory>

#include "engine/quarn.h"
#include "game/screens/game.h"
#include "game/app/settings.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"

bool CGameGUI::Run() {
  bool transition = true;
  if (g_WidgetManager) g_WidgetManager->LoadMainWindow("dialogs\\game.txt", this, &transition);
  auto game = std::make_unique<CGame>();
  g_Game = game.get();
  game->Init();
  game->id = 110;
  game->z = 100;
  game->x = 0;
  game->y = 0;
  game->w = g_Settings ? g_Settings->VideoModeW : 1024;
  game->h = g_Settings ? g_Settings->VideoModeH : 768;
  CWidgetMainWnd* window = g_WidgetManager ? g_WidgetManager->GetMainWindow() : nullptr;
  if (window) {
    window->AddWidget(std::move(game));  // the main window owns it from here
  } else {
    quarn->System_Log("Game screen: no main window to hold it");
    game.reset();  // nothing would own it
  }
  if (transition && g_WidgetManager) g_WidgetManager->BeginTransition();
  DiscardManagedResources();
  return true;
}
