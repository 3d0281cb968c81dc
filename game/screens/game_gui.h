// CGameGUI: the controller of the game screen. Run, called once when the
// application enters its game state, loads the main widget window
// "dialogs\game.txt" and puts the full-screen CGame into it.
//
//   SetGameScreenFactory(&CGameGUI::Create);   // at start-up
//   ... the application, entering its game state: CreateGameScreen()->Run();
//
// What it does NOT do: it answers no window commands (every input goes to
// CGame as a widget) and owns nothing: the main window owns the CGame.
#pragma once

#include "game/screens/game_screen_controller.h"

class CGameGUI : public CGameScreenController {
 public:
  // A plain pointer through the factory type; the application adopts it into a unique pointer.
  static CGameScreenController* Create() { return new CGameGUI(); }
  bool Run() override;
  void OnCommand(int /*windowId*/, int /*widgetId*/, int /*event*/, CWidgetWnd* /*window*/) override {}
};
