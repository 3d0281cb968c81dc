// CGameGUI: the controller of the game screen. Run, called once when the
// application enters its game state, loads the main widget window
// "dialogs\game.txt" and puts the full-screen CGame into it.
//
//   CGameGUI gui;
//   gui.Run();      // the window, then CGame::Init (city, host or first name)
//
// What it does NOT do: it answers no window commands (every input goes to
// CGame as a widget) and owns nothing: the main window owns the CGame.
#pragma once

#include "gui/gui_command_sink.h"

class CGameGUI : public CGUICommandSink {
 public:
  bool Run();
  void OnCommand(int /*windowId*/, int /*widgetId*/, int /*event*/, CWidgetWnd* /*window*/) override {}
};
