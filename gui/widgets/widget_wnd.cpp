// A widget window's list of widgets: added, found, laid out, updated, given input, released.
#include "gui/widgets/widget_wnd.h"

#include <algorithm>
#include <cmath>

#include "engine/quarn.h"
#include "framework/screen_scale.h"
#include "gui/widgets/gui_command_sink.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget.h"

namespace {
constexpr int kVirtualKeyEnter = 13;
constexpr int kVirtualKeyEscape = 27;
}  // namespace

// Only lets go of the widgets; the owned ones are deleted afterwards, when the member owned_ is
// destroyed. DetachAll comes first so that by then their owner is null and they don't refer to a
// window half torn down.
CWidgetWnd::~CWidgetWnd() { DetachAll(); }

void CWidgetWnd::Notify(int widgetId, int event) {
  if (sink) sink->OnCommand(windowId, widgetId, event, this);
}

// Walks in delivery order, so with a repeated id the widget added first is returned.
CWidget* CWidgetWnd::FindWidget(int id) const {
  for (CWidget* w : widgets_)
    if (w->id == id) return w;
  return nullptr;
}

void CWidgetWnd::DispatchInput(const InputEvent& event) {
  float fx = event.x, fy = event.y;
  const bool mouse = event.type == INPUT_MBUTTONDOWN || event.type == INPUT_MBUTTONUP || event.type == INPUT_MOUSEMOVE;
  // Mouse positions become game coordinates here and are then taken relative to the window's
  // corner, because LayoutWidgets sets the widgets' rectangles without adding that corner.
  if (mouse) quarn->Gfx_WindowToGame(&fx, &fy);
  const double x = static_cast<double>(fx) - x1;
  const double y = static_cast<double>(fy) - y1;

  switch (event.type) {
    case INPUT_MBUTTONDOWN:
      if (event.key == QUARN_RBUTTON) {
        // disabled is read at each widget's own turn, so a handler that disables a later widget
        // already keeps this press from it.
        ForEachWidget([&](CWidget* w) { if (!w->disabled) w->OnRightMouseDown(x, y); });
      } else if (event.flags & INPUT_FLAG_REPEAT) {
        // A repeated press replaces OnMouseDown; a widget does not get both calls for one event.
        ForEachWidget([&](CWidget* w) { if (!w->disabled) w->OnDoubleClick(x, y); });
      } else {
        ForEachWidget([&](CWidget* w) { if (!w->disabled) w->OnMouseDown(x, y); });
      }
      break;
    case INPUT_MBUTTONUP:
      if (event.key == QUARN_RBUTTON) break;  // only the right press counts
      ForEachWidget([&](CWidget* w) { if (!w->disabled) w->OnMouseUp(x, y); });
      break;
    case INPUT_MOUSEMOVE:
      ForEachWidget([&](CWidget* w) { if (!w->disabled) w->OnMouseMove(x, y); });
      break;
    case INPUT_KEYDOWN:
      // The window's commands come before the widgets see the key.
      if (event.key == kVirtualKeyEnter) Notify(CMD_ENTER, 0);
      if (event.key == kVirtualKeyEscape) Notify(CMD_ESCAPE, 0);
      // Enter and Escape still reach the widgets after the sink has had its command.
      ForEachWidget([&](CWidget* w) { if (!w->disabled) w->OnKeyDown(event.key, event.chr); });
      break;
    case INPUT_MOUSEWHEEL:
      ForEachWidget([&](CWidget* w) { if (!w->disabled) w->OnMouseWheel(event.wheel); });
      break;
    default:
      break;  // key up, caption double click
  }
}

void CWidgetWnd::LayoutWidgets() {
  double sx = 1, sy = 1;
  GetScreenScale(&sx, &sy);
  ForEachWidget([&](CWidget* w) {
    w->x1 = std::floor(w->x * sx);
    w->y1 = std::floor(w->y * sy);
    // Adding the floored x1 keeps the width at floor(w * sx) wherever the widget stands. With x =
    // 3, w = 3 and sx = 1.5, x1 is 4 and x2 is 8; scaling the right edge directly would give 9.
    w->x2 = std::floor(w->w * sx + w->x1);
    w->y2 = std::floor(w->h * sy + w->y1);
    // Runs when this widget's rectangle is ready, but before those of later widgets and of the
    // window are refreshed.
    w->OnLayout();
  });
  x1 = std::floor(left * sx);
  x2 = std::floor(right * sx);
  y1 = std::floor(top * sy);
  y2 = std::floor(bottom * sy);
}

void CWidgetWnd::UpdateWidgets(float dt, bool isTop) {
  ForEachWidget([&](CWidget* w) { if (!w->disabled) w->Update(dt, isTop); });
}

void CWidgetWnd::AddWidget(std::unique_ptr<CWidget> widget) {
  // Kept before the move, which empties the unique_ptr. A null widget falls through both calls
  // without effect.
  CWidget* w = widget.get();
  AppendWidget(std::move(widget));
  Queue(w);
}

void CWidgetWnd::AttachWidget(CWidget* widget) {
  AppendUnowned(widget);
  Queue(widget);
}

void CWidgetWnd::Queue(CWidget* widget) {
  if (!widget) return;
  // The whole window is laid out again, so the new widget has its screen rectangle before it can
  // be drawn. This happens even without a render queue or renderer.
  LayoutWidgets();
  if (g_RenderQueue && renderer_) g_RenderQueue->Add(renderer_, widget->z, widget);
}

void CWidgetWnd::AppendWidget(std::unique_ptr<CWidget> widget) {
  if (!widget) return;
  AppendUnowned(widget.get());
  owned_.push_back(std::move(widget));
}

void CWidgetWnd::AppendUnowned(CWidget* widget) {
  if (!widget) return;
  widget->owner = this;
  widget->adopted_ = true;
  widgets_.push_back(widget);
}

std::unique_ptr<CWidget> CWidgetWnd::Disown(CWidget* widget) {
  auto it = std::find_if(owned_.begin(), owned_.end(), [widget](const auto& p) { return p.get() == widget; });
  if (it == owned_.end()) return nullptr;
  // Moved out before the erase; erasing a filled slot would delete the widget.
  std::unique_ptr<CWidget> out = std::move(*it);
  owned_.erase(it);
  return out;
}

bool CWidgetWnd::EraseWidget(CWidget* widget) {
  auto it = std::find(widgets_.begin(), widgets_.end(), widget);
  if (it == widgets_.end()) return false;
  const std::ptrdiff_t k = it - widgets_.begin();
  widgets_.erase(it);
  // Appended twice is possible; it stays adopted while any copy is left.
  widget->adopted_ = std::find(widgets_.begin(), widgets_.end(), widget) != widgets_.end();
  // A walk at position 2 that loses widget 1 or 2 steps back to 1, and its next increment lands on
  // the widget that used to be third. Removals behind the position need no correction.
  for (std::ptrdiff_t* c : cursors_)
    if (k <= *c) --*c;
  return true;
}

void CWidgetWnd::ForgetWidget(CWidget* widget) {
  while (EraseWidget(widget)) {
  }
  // Already being destroyed: the window's pointer to it lets go, unfreed.
  (void)Disown(widget).release();
  if (g_RenderQueue && renderer_) g_RenderQueue->RemoveObject(renderer_, widget);
}

void CWidgetWnd::ReleaseWidgets() {
  // From the newest; out of the vector and of owned_ before its destructor
  // runs, which may delete others (they leave both on their own).
  while (!owned_.empty()) {
    std::unique_ptr<CWidget> victim = std::move(owned_.back());
    owned_.pop_back();
    EraseWidget(victim.get());
    victim.reset();
  }
  DetachAll();
  // Widgets that were only attached still have queue entries at this point, since DetachAll does
  // not touch the queue.
  if (g_RenderQueue && renderer_) g_RenderQueue->RemoveOwner(renderer_);
}

// A running walk has its position set to -1; the increment makes it 0, which is not below the size
// of the emptied vector, so the loop stops.
void CWidgetWnd::DetachAll() {
  for (CWidget* w : widgets_) {
    w->adopted_ = false;
    // A widget that has since joined another window keeps that window as its owner.
    if (w->owner == this) w->owner = nullptr;
  }
  widgets_.clear();
  // Walks still running end at once.
  for (std::ptrdiff_t* c : cursors_) *c = -1;
}
