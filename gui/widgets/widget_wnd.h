// CWidgetWnd: the part every widget window has: its widgets in order (the
// order of input delivery and update), its command sink, its rectangles, and
// the input dispatch. The concrete windows add drawing (CWidgetMainWnd,
// CWidgetModalWnd).
//
// Every walk over the widgets is safe against what handlers do during it: a
// widget taken out (deleted, or removed by its creator) before its turn is
// not called, the one after it is not skipped, and a widget appended during
// the walk is called in the same walk (a dialog opened by a click gets that
// click too).
//
// Ownership: the window owns the widgets handed to it as std::unique_ptr and
// deletes them when it is cleared or destroyed; a widget its creator keeps
// (a picture set) joins by pointer and is only let go of. Either kind may
// still be deleted by anybody at any time (the widget contract): its
// destructor takes it out of the window, and out of the window's ownership.
//
// What it does NOT do: no focus, no capture, no hit testing (widgets test
// their own rectangles), no drawing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "gui/widgets/widget.h"

class CGUICommandSink;
class CRenderable;
struct InputEvent;

class CWidgetWnd {
 public:
  CWidgetWnd(const CWidgetWnd&) = delete;
  CWidgetWnd& operator=(const CWidgetWnd&) = delete;

  // The sink's OnCommand with this window's id; nothing without a sink.
  void Notify(int widgetId, int event);
  CWidget* FindWidget(int id) const;
  void DispatchInput(const InputEvent& event);
  // Screen rectangles of every widget (then their OnLayout), and the window's.
  void LayoutWidgets();
  void UpdateWidgets(float dt, bool isTop);

  // Appends, owns, lays the window out and queues the widget for drawing.
  void AddWidget(std::unique_ptr<CWidget> widget);
  // The same for a widget its creator goes on owning (a picture set).
  void AttachWidget(CWidget* widget);
  // Every widget in the window, owned or not, in delivery order.
  const std::vector<CWidget*>& Widgets() const { return widgets_; }
  // Appends, adopts and owns; no layout, no render-queue entry (the window
  // file reader adds its widgets this way).
  void AppendWidget(std::unique_ptr<CWidget> widget);
  // Appends and adopts a widget its creator goes on owning.
  void AppendUnowned(CWidget* widget);
  // Takes the first occurrence out of the vector; false when absent. The
  // window's ownership, if any, is untouched.
  bool EraseWidget(CWidget* widget);
  // A widget going away (its destructor): out of the vector, out of the
  // window's ownership without being deleted again, out of the render queue.
  void ForgetWidget(CWidget* widget);

  CGUICommandSink* sink = nullptr;
  int windowId = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;                   // screen rectangle
  double left = 0, right = 0, top = 0, bottom = 0;         // design rectangle

 protected:
  // renderer: the window's own render-queue owner.
  explicit CWidgetWnd(CRenderable* renderer) : renderer_(renderer) {}
  ~CWidgetWnd();

  // f(widget) for each widget, by index over the live vector.
  template <class F>
  void ForEachWidget(F&& f);
  // Deletes the owned widgets, from the back, until none is left (their
  // destructors may take others out of the vector); lets go of the rest and
  // drops every render-queue entry of the window.
  void ReleaseWidgets();
  // Empties the vector; the widgets left in it no longer know this window.
  void DetachAll();
  // The window's ownership of the widget, handed to the caller; null for a
  // widget the window does not own.
  std::unique_ptr<CWidget> Disown(CWidget* widget);
  CRenderable* Renderer() const { return renderer_; }

 private:
  // Lays the window out and gives the widget its render-queue entry.
  void Queue(CWidget* widget);
  // The delivery order: views of the owned widgets and of the others.
  std::vector<CWidget*> widgets_;
  // The widgets this window deletes, in the order they were added.
  std::vector<std::unique_ptr<CWidget>> owned_;
  // Positions of the walks now running, moved back when a widget at or
  // before them leaves.
  std::vector<std::ptrdiff_t*> cursors_;
  CRenderable* renderer_;
};

template <class F>
void CWidgetWnd::ForEachWidget(F&& f) {
  std::ptrdiff_t pos = 0;
  cursors_.push_back(&pos);
  for (; pos < static_cast<std::ptrdiff_t>(widgets_.size()); ++pos) f(widgets_[static_cast<size_t>(pos)]);
  cursors_.pop_back();
}
