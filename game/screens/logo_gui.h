// CLogoGUI: the controller of the first screen, which shows every picture of
// the "logo" folder beside the program and then the maker's logo, each fading
// in from black and out to black (CLogoWidget plays the sequence).
//
//   g_App->logo.Run();              // at the end of start-up
//   ... every frame: if (!g_App->logo.running) open the loading screen
//
// The screen stops (running false) when the sequence ends, on a click while a
// picture holds, or on Escape except during a folder picture's fade-in.
//
// What it does NOT do: it never opens the next screen itself; the
// application does, and that retires this screen's window.
#pragma once

#include "gui/widgets/gui_command_sink.h"

class CLogoGUI : public CGUICommandSink {
 public:
  // Replaces the main window with the logo screen; always true.
  bool Run();
  void OnCommand(int windowId, int widgetId, int event, CWidgetWnd* window) override;

  bool running = false;
};
