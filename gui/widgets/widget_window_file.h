// The widget window file reader: "dialogs\game.txt", "dialogs\loading.txt"
// and "dialogs\logogui.txt" (XML despite the name) describe one main window
// and its standard widgets.
//
//   SetWidgetWindowReader(&ReadWidgetWindowFile);   // once, at start-up
//   g_WidgetManager->LoadMainWindow("dialogs\\game.txt", sink, &transition);
//
// The reader fills in the window's id, rectangles and morph time and appends
// the widgets in file order; the window then lays them out and queues them.
// A missing required attribute, a picture or font that cannot be had, or a
// widget id used twice (images excepted) fails the load: the widget being
// built is deleted, those before it stay in the window.
//
// What it does NOT do: no layout, no render-queue entries, no sink.
#pragma once

class CWidgetMainWnd;

bool ReadWidgetWindowFile(CWidgetMainWnd* window, const char* fileName);
