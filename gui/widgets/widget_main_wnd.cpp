// The main window: its widgets joined to the render queue, and its window file read.
#include "gui/widgets/widget_main_wnd.h"

#include "engine/quarn.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_manager.h"

namespace {
// Ties a window's widgets to the render queue and fills the window through an installed reader
// function. SetWidgetWindowReader has to run before LoadFromFile, which otherwise logs and returns
// false. LoadFromFile empties the window, lets the reader append widgets, lays them out and queues
// each one; RenderItem then draws one widget per call.
WidgetWindowReader g_reader = nullptr;
}  // namespace

void SetWidgetWindowReader(WidgetWindowReader reader) { g_reader = reader; }

CWidgetMainWnd::~CWidgetMainWnd() { Clear(); }

void CWidgetMainWnd::RenderItem(int, void* object) {
  CWidget* w = static_cast<CWidget*>(object);
  if (!g_WidgetManager || g_WidgetManager->GetMainWindow() != this || g_WidgetManager->TransitionRunning()) return;
  if (!w || w->hidden) return;
  const bool shifted = x1 != 0 || y1 != 0;
  // Widgets draw in window-relative coordinates; the reset after Render keeps this shift off
  // whatever is drawn next.
  if (shifted) quarn->Gfx_SetViewTransform(0, 0, static_cast<float>(x1), static_cast<float>(y1), 0, 1, 1);
  w->Render();
  if (shifted) quarn->Gfx_SetViewTransform();
}

std::unique_ptr<CWidget> CWidgetMainWnd::RemoveWidget(CWidget* widget) {
  EraseWidget(widget);
  if (g_RenderQueue) g_RenderQueue->Remove(this, widget->z, widget);
  return Disown(widget);
}

bool CWidgetMainWnd::LoadFromFile(const char* file_name) {
  Clear();
  sink = nullptr;
  if (!g_reader) {
    quarn->System_Log("Cannot read widget window %s: no reader", file_name ? file_name : "");
    return false;
  }
  if (!g_reader(this, file_name)) return false;
  LayoutWidgets();
  ForEachWidget([this](CWidget* w) {
    if (g_RenderQueue) g_RenderQueue->Add(this, w->z, w);
  });
  return true;
}

void CWidgetMainWnd::Clear() { ReleaseWidgets(); }
