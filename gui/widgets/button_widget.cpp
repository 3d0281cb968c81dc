// The button widget: hover and press states cross-faded, and its command on release.
#include "gui/widgets/button_widget.h"

#include <algorithm>
#include <cmath>

#include "framework/texture.h"
#include "gui/widgets/gui_command_sink.h"
#include "gui/gui_effect_flags.h"
#include "gui/widgets/widget_draw.h"
#include "gui/widgets/widget_wnd.h"

// Sets the state and its timer together, so no fade inherits a stale time. A hover-in turned back
// at 0.05 s starts its hover-out at 0.13 s, which shows the same mix and has 0.05 s left to run.
void CButtonWidget::Go(int next, bool reverse) {
  // Reversing a fade keeps what has been shown: the new fade starts where
  // the old one stands (from the start when the old one had finished).
  timer = reverse ? (timer >= kFadeTime ? 0.0 : kFadeTime - timer) : 0.0;
  state = next;
}

void CButtonWidget::OnMouseDown(double x, double y) {
  const bool in = Inside(x, y);
  switch (state) {
    case kNormal:
    case kHover:
      if (in) {
        Go(kPressIn, false);
        clickReady = true;
      }
      break;
    case kHoverIn:
      if (in) {
        Go(kPressIn, false);
        clickReady = true;
      } else {
        Go(kHoverOut, true);
      }
      break;
    case kPressIn:
    case kPressed:
      clickReady = true;
      break;
    case kPressOut:
      if (in) Go(kPressIn, true);
      break;
    case kHoverOut:
      // This press leaves clickReady as it is. If it is still unset, the button rests in kPressed
      // until a release or a move off the button sets it.
      if (in) Go(kPressIn, false);
      break;
  }
}

void CButtonWidget::OnMouseMove(double x, double y) {
  const bool in = Inside(x, y);
  switch (state) {
    case kNormal:
      if (in) Go(kHoverIn, false);
      break;
    case kHoverIn:
      if (!in) Go(kHoverOut, true);
      break;
    case kHover:
      if (!in) Go(kHoverOut, false);
      break;
    case kPressIn:
    case kPressed:
      // Dragging off does not cancel the press: it readies the click just as a release does, and
      // Update sends it from kPressed.
      if (!in) clickReady = true;
      break;
    case kHoverOut:
      if (in) Go(kHoverIn, true);
      break;
    // A press-out ignores the mouse and runs to kNormal; the next move inside then starts a
    // hover-in.
    default:
      break;
  }
}

void CButtonWidget::OnMouseUp(double x, double y) {
  const bool in = Inside(x, y);
  switch (state) {
    case kHoverIn:
      if (!in) Go(kHoverOut, true);
      break;
    case kHover:
      if (!in) Go(kHoverOut, false);
      break;
    case kHoverOut:
      if (in) Go(kHoverIn, true);
      clickReady = true;
      break;
    case kPressIn:
    case kPressed:
      clickReady = true;
      break;
    default:
      break;
  }
}

// The tests run in sequence on the live state, so one call can pass through several states: a
// press-in that ends with clickReady set becomes kPressed and clicks at once. Go zeroes the timer
// each time, so time beyond a fade's end is not carried over.
void CButtonWidget::Update(float dt, bool isTop) {
  // Only the resting states are left here when the window is not on top; fades already running
  // play on to their end.
  if (!isTop) {
    if (state == kHover) Go(kHoverOut, false);
    else if (state == kPressed) Go(kPressOut, false);
  }
  if (state == kHoverIn || state == kPressIn || state == kPressOut || state == kHoverOut) timer += dt;
  if (state == kHoverIn && timer >= kFadeTime) Go(kHover, false);
  if (state == kPressIn && timer >= kFadeTime) Go(kPressed, false);
  if (state == kPressed && clickReady) {
    // The state changes before Notify because nothing of this object may be touched afterwards.
    // Without isTop the press fades out and no event is sent.
    Go(kPressOut, false);
    if (isTop && owner) owner->Notify(id, EVT_CLICKED);
    return;  // the window may be gone now
  }
  if ((state == kPressOut || state == kHoverOut) && timer >= kFadeTime) Go(kNormal, false);
}

void CButtonWidget::OnLayout() { quad = RectQuad(normal, x1, y1, x2, y2, 0xFFFFFFFFu); }

void CButtonWidget::Render() {
  // Without fades the states still last as long in Update, so a hover-out keeps the light picture
  // for its 0.18 s before the normal one returns.
  if (!g_GuiEffects.ButtonFades) {
    const CTexture* t = normal;
    if (state == kHoverIn || state == kHover || state == kHoverOut) t = light;
    else if (state == kPressIn || state == kPressed || state == kPressOut) t = press;
    DrawRectQuad(t, x1, y1, x2, y2, 0xFFFFFFFFu);
    return;
  }
  const CTexture* from = nullptr;
  const CTexture* to = nullptr;
  switch (state) {
    case kNormal: from = normal; break;
    case kHover: from = light; break;
    case kPressed: from = press; break;
    case kHoverIn: from = normal; to = light; break;
    case kPressIn: from = light; to = press; break;
    case kPressOut: from = press; to = normal; break;
    case kHoverOut: from = light; to = normal; break;
  }
  if (!to) {
    DrawRectQuad(from, x1, y1, x2, y2, 0xFFFFFFFFu);
    return;
  }
  // Progress becomes an 8-bit alpha: 0.09 s of 0.18 gives 127.5 + 0.5 = 128. The cap matters at
  // the end, where a larger value would not fit the top byte.
  const double a = std::min(std::trunc(timer / kFadeTime * 255 + 0.5), 255.0);
  const std::uint32_t colour = (static_cast<std::uint32_t>(a) << 24) | 0xFFFFFFu;
  const Quad q1 = RectQuad(from, x1, y1, x2, y2, colour);
  const Quad q2 = RectQuad(to, x1, y1, x2, y2, colour);
  DualQuad d;
  // Both quads cover the same rectangle, so the corners come from q1 and only the texture
  // coordinates are taken from each.
  for (int i = 0; i < 4; ++i) {
    d.v[i].x = q1.v[i].x;
    d.v[i].y = q1.v[i].y;
    d.v[i].col = colour;
    d.v[i].tx1 = q1.v[i].tx;
    d.v[i].ty1 = q1.v[i].ty;
    d.v[i].tx2 = q2.v[i].tx;
    d.v[i].ty2 = q2.v[i].ty;
  }
  d.tex1 = q1.tex;
  d.tex2 = q2.tex;
  d.blend = BLEND_ALPHABLEND;
  quarn->Gfx_DrawDualTextureQuad(&d);
}
