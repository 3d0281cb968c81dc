// CGameScreenController: the game screen (the main menu and everything after
// it) as the screen sequence sees it. The application opens it once, when the
// loading screen is done; the game-screen code provides the controller by
// installing a factory at start-up:
//
//   SetGameScreenFactory([]() -> CGameScreenController* { return new CGameGUI; });
//
// What it does NOT do: it knows nothing of menus or levels. Without a factory
// there is no game screen: the application logs it and stays on the finished
// loading screen.
#pragma once

#include "gui/widgets/gui_command_sink.h"

class CGameScreenController : public CGUICommandSink {
 public:
  // Builds the game screen in the main window.
  virtual bool Run() = 0;
};

using GameScreenFactory = CGameScreenController* (*)();
void SetGameScreenFactory(GameScreenFactory factory);
// A new controller (the caller owns it), or null without a factory.
CGameScreenController* CreateGameScreen();
