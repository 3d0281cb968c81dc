// A modal window: its fade in and out, its widgets drawn at its opacity, its close request.
#include "gui/widgets/widget_modal_wnd.h"

#include <algorithm>

#include "gui/gui_effect_flags.h"
#include "gui/widgets/widget.h"

namespace {
// Runs a modal window's fade as a state machine: Opening to Shown and, after RequestClose, Closing
// to closed. Update advances fadeTimer, UpdateFlags changes the state once FadeTime has passed,
// and Opacity works from the same timer.
double FadeTime() { return g_GuiEffects.WindowFades ? CWidgetModalWnd::kFadeTime : 0.0; }
}  // namespace

CWidgetModalWnd::~CWidgetModalWnd() { ReleaseWidgets(); }

void CWidgetModalWnd::RenderItem(int, void* object) {
  CWidget* w = static_cast<CWidget*>(object);
  if (hidden || closed || !w || w->hidden) return;
  w->Render();
}

void CWidgetModalWnd::RequestClose() {
  if (closed || fade == Fade::Closing) return;
  fade = Fade::Closing;
  fadeTimer = 0;
}

void CWidgetModalWnd::Update(float dt, bool isTop) {
  if (fade != Fade::Shown) fadeTimer += dt;
  UpdateWidgets(dt, isTop);
}

void CWidgetModalWnd::UpdateFlags() {
  if (fadeTimer < FadeTime()) return;
  if (fade == Fade::Opening) fade = Fade::Shown;
  else if (fade == Fade::Closing) closed = true;
}

double CWidgetModalWnd::Opacity() const {
  const double t = FadeTime();
  // A zero fade time skips the division and counts as finished. At 0.1 s of 0.4 s, k is 0.25:
  // opacity 0.25 opening, 0.75 closing.
  const double k = t > 0 ? std::clamp(fadeTimer / t, 0.0, 1.0) : 1.0;
  switch (fade) {
    case Fade::Opening: return k;
    case Fade::Closing: return closed ? 0.0 : 1.0 - k;
    default: return 1.0;
  }
}
