// CWidgetMainWnd: the one window every screen of the game lives in. It puts
// one render-queue entry per widget and draws a widget only while it is the
// manager's current main window, so a retired window stays quiet until the
// end of the frame deletes it.
//
//   CWidgetMainWnd* wnd = g_WidgetManager->GetMainWindow();
//   wnd->AddWidget(std::make_unique<CGame>(...));  // owns, lays out, queues
//   wnd->AttachWidget(this);   // a picture set: joins, stays its creator's
//   wnd->RemoveWidget(pictureSet);      // out of the window; not deleted
//
// Ownership: the window deletes the widgets given to AddWidget when it is
// cleared or destroyed; the attached ones (picture sets)
// it only lets go of.
// Widget rectangles are window-relative; a window away from the game origin
// is drawn shifted by a view transform.
//
// LoadFromFile reads a widget window file through the reader installed with
// SetWidgetWindowReader (the standard widgets provide it).
#pragma once

#include "gui/render_queue.h"
#include "gui/widgets/widget_wnd.h"

class CWidgetMainWnd;

// Reads the file's window attributes into the window and appends its widgets
// in file order (CWidgetWnd::AppendWidget); false when the load fails.
using WidgetWindowReader = bool (*)(CWidgetMainWnd* window, const char* file_name);
void SetWidgetWindowReader(WidgetWindowReader reader);

class CWidgetMainWnd final : public CRenderable, public CWidgetWnd {
 public:
  CWidgetMainWnd() : CWidgetWnd(this) {}
  ~CWidgetMainWnd() override;

  void RenderItem(int z, void* object) override;
  // Hands back the window's ownership (null for an attached widget).
  std::unique_ptr<CWidget> RemoveWidget(CWidget* widget);
  bool LoadFromFile(const char* file_name);
  // Deletes the owned widgets, lets go of the rest, drops every queue entry.
  void Clear();

  double morphTime = 0.5;
};
