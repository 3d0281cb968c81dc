// CLoadingGUI: the controller of the loading screen, the second screen. Its
// widget (CLoadingScreenWidget) starts the menu music, reads the fonts and
// loads the preload list "reslist.xml" one entry per frame behind a progress
// bar, then blinks a prompt and waits for a click.
//
//   g_App->loading.Run();         // when the logo screen stops
//   ... every frame: if (!g_App->loading.running) open the game screen
//
// The click (after the end of the list) stops the screen 0.1 s later with the
// click sound. Escape and every other command are ignored.
#pragma once

#include "gui/widgets/gui_command_sink.h"

class CSoundSample;

class CLoadingGUI : public CGUICommandSink {
 public:
  // Replaces the main window with the loading screen. False when the window
  // file "dialogs\loading.txt" cannot be loaded; the screen then runs in an
  // empty window all the same, so the game does not stall on a black screen.
  bool Run();
  void OnCommand(int windowId, int widgetId, int event, CWidgetWnd* window) override;

  bool running = false;
  CSoundSample* clickSound = nullptr;  // the sound manager's
};
