// CWidgetModalWnd: a window above the main window that takes all input while
// it is shown. It fades in when opened and out when asked to close (0.4 s
// each while g_GuiEffects.WindowFades is on, at once otherwise); the manager
// deletes it one frame after it finished closing and then tells its sink
// (EVT_CLOSED).
//
//   auto wnd = std::make_unique<CWidgetModalWnd>();
//   wnd->AddWidget(std::make_unique<OkButton>());
//   CWidgetModalWnd* shown = wnd.get();
//   g_WidgetManager->PushModal(std::move(wnd));   // the manager owns it
//   ... shown->RequestClose();
//
// The game itself opens none: its dialogs are picture sets in the main window.
// What it does NOT do: no frame picture, no dimming of the screen beneath.
#pragma once

#include "gui/render_queue.h"
#include "gui/widgets/widget_wnd.h"

class CWidgetModalWnd : public CRenderable, public CWidgetWnd {
 public:
  enum class Fade { Opening, Shown, Closing };
  static constexpr double kFadeTime = 0.4;

  CWidgetModalWnd() : CWidgetWnd(this) {}
  ~CWidgetModalWnd() override;

  void RenderItem(int z, void* object) override;
  virtual void RequestClose();
  virtual void Reserved() {}

  // The fade clock and the widgets; isTop: this window gets the input.
  void Update(float dt, bool isTop);
  // End of frame: a finished fade changes the state.
  void UpdateFlags();
  bool TakesInput() const { return fade == Fade::Shown && !closed; }
  // 0..1: how far the window has faded in.
  double Opacity() const;

  Fade fade = Fade::Opening;
  double fadeTimer = 0;
  bool closed = false;
  bool hidden = false;
};
