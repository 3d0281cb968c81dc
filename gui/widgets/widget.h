// CWidget: the base of everything on screen (standard widgets, the game
// screen, picture-set dialogs). A widget lives in one window (its owner, the
// manager's main window when it was made), gets input and updates in the
// window's order, and draws itself when the render queue reaches it.
//
//   struct Badge : CWidget {
//     void Render() override { ... draw at x1, y1 .. x2, y2 ... }
//     void OnMouseDown(double x, double y) override { if (Hit(x, y)) ...; }
//   };
//   g_WidgetManager->GetMainWindow()->AddWidget(std::make_unique<Badge>());
//
// Coordinates: x, y, w, h are the design rectangle in the 1024x768 game
// space; x1..y2 the screen rectangle made from it with the screen scale,
// relative to the window (as are the points given to the mouse operations).
// There is no focus and no capture: every enabled widget gets every event of
// its kind and does its own hit test.
//
// Deleting a widget takes it out of its window (and the window's render-queue
// entries, and the window's ownership), so a widget may delete itself or a
// neighbour from its own handler, even one its window owns.
// A window that is cleared or destroyed lets go of the widgets it does not
// own: their owner becomes null.
#pragma once

class CWidgetWnd;

class CWidget {
 public:
  CWidget();
  CWidget(const CWidget&) = delete;
  CWidget& operator=(const CWidget&) = delete;

  virtual void OnMouseWheel(int /*notches*/) {}
  virtual void OnKeyDown(int /*virtual_key*/, int /*character*/) {}
  virtual void OnDoubleClick(double /*x*/, double /*y*/) {}
  virtual void OnMouseDown(double /*x*/, double /*y*/) {}  // left or middle button
  virtual void OnRightMouseDown(double /*x*/, double /*y*/) {}
  virtual void OnMouseUp(double /*x*/, double /*y*/) {}
  virtual void OnMouseMove(double /*x*/, double /*y*/) {}
  // isTop: the widget's window is the one that gets input.
  virtual void Update(float /*dt*/, bool /*isTop*/) {}
  virtual void Render() = 0;
  // After the screen rectangle was computed anew.
  virtual void OnLayout() {}
  virtual ~CWidget();

  CWidgetWnd* owner = nullptr;
  bool disabled = false;  // no input, no update; still drawn
  bool hidden = false;    // not drawn; still input and updates
  int id = 0;
  int z = 100;            // render-queue depth
  int x = 0, y = 0, w = 0, h = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

 private:
  friend class CWidgetWnd;
  // In a window's vector: only then does deleting it touch the window. A
  // widget made but never added, or let go of, leaves its window alone.
  bool adopted_ = false;
};
