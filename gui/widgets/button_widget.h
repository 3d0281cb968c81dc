// CButtonWidget: a push button of a widget window. Three pictures (normal,
// light under the mouse, pressed), cross-faded over 0.18 s between states
// while g_GuiEffects.ButtonFades is on, and a click (EVT_CLICKED to the
// window's sink) sent once the press has shown.
//
// States: 0 normal, 1 hover-in, 2 hover, 3 press-in, 4 pressed, 5 press-out,
// 6 hover-out. A fade that turns back starts from where it stands.
//
// The click-ready flag is set by presses, moves off the button and releases,
// and never cleared: a button pressed once before clicks 0.18 s after every
// later press, released or not. Kept as the game has always behaved.
//
// What it does NOT do: no keyboard activation, no disabled look.
#pragma once

#include "engine/quarn.h"
#include "gui/widgets/widget.h"

class CTexture;

class CButtonWidget : public CWidget {
 public:
  static constexpr double kFadeTime = 0.18;
  enum State { kNormal = 0, kHoverIn, kHover, kPressIn, kPressed, kPressOut, kHoverOut };

  void OnMouseDown(double x, double y) override;
  void OnMouseUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Update(float dt, bool isTop) override;
  void Render() override;
  void OnLayout() override;

  bool Inside(double x, double y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }

  double timer = 0;
  int state = kNormal;
  CTexture* normal = nullptr;
  CTexture* light = nullptr;
  CTexture* press = nullptr;
  Quad quad;
  bool clickReady = false;

 private:
  void Go(int next, bool reverse);
};
