// CGUICommandSink: the controller behind a widget window. The window reports
// what happened in it as (window id, widget id, event); the screens' own
// controllers (logo, loading, game) implement it.
//
//   struct MyScreen : CGUICommandSink {
//     void OnCommand(int, int widget, int event, CWidgetWnd*) override {
//       if (widget == CMD_ESCAPE) ...; else if (event == EVT_CLICKED) ...
//     }
//   };
#pragma once

class CWidgetWnd;

// The (widget id, event) pairs of commands. Enter and Escape come as their own
// widget ids with event 0; a widget's own commands carry its id.
inline constexpr int CMD_ENTER = 1000;   // event 0: Enter pressed while the window has input
inline constexpr int CMD_ESCAPE = 1001;  // event 0: Escape pressed while the window has input
inline constexpr int EVT_CLICKED = 1;         // a button clicked, a box toggled, a slider moved...
inline constexpr int EVT_DOUBLE_CLICKED = 2;  // a list row double-clicked
inline constexpr int EVT_CLOSED = 0;          // widget id 0: a modal window was destroyed

class CGUICommandSink {
 public:
  virtual void OnCommand(int windowId, int widgetId, int event, CWidgetWnd* window) = 0;
  virtual ~CGUICommandSink() = default;
};
