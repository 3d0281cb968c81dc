// CTrail: a point that travels along a curved path between two points of
// the game space, speeding up (and in some variants slowing down again).
//
// The owner draws its own sprite at the trail's point every frame:
//
//   CTrail t;
//   t.InitArc(x1, y1, x2, y2);        // once: the curve, speed, acceleration
//   every frame:  t.UpdateAccelerating(dt);  DrawAt(t.x, t.y, t.GetHeading());
//   until t.finished
//
// Each initialiser builds one cubic Bezier (a bend of a quarter or a half of
// the larger extent, a random swerve, or a throw) and draws its speed and
// acceleration from the engine's generator (the random swerve also takes the
// C-library-style generator). Each update law moves by distance along the
// curve's arc-length table, so the pace in pixels does not depend on the
// curve's shape. A trail whose ends coincide finishes at its first update.
//
// What it does NOT do: no drawing, no callbacks; an update after finishing
// does nothing.
#pragma once

#include "framework/effects/spline2d.h"

class CTrail {
 public:
  CTrail();

  void InitArc(double x1, double y1, double x2, double y2);
  void InitHalfArc(double x1, double y1, double x2, double y2);
  void InitRandomArc(double x1, double y1, double x2, double y2);
  void InitThrow(double x1, double y1, double x2, double y2);

  // speed grows until half-way, then stays
  void UpdateAccelerating(double dt);
  // speed grows until half-way, then shrinks, never below 10
  void UpdateEased(double dt);
  // speed grows all the way
  void UpdateConstant(double dt);
  // as UpdateEased with a floor of 500, and time itself slows over the last
  // fifth of the path, to a fifth of its pace at the end
  void UpdateSlowingEnd(double dt);

  // Direction of travel in radians: 0 rightwards, pi/2 up the screen.
  double GetHeading();

  bool finished = false;
  Spline2D path{g_SplineBasisBezier, 3};
  double position = 0;  // pixels travelled along the path
  double length = 0;
  double speed = 0;         // pixels per second
  double acceleration = 0;  // pixels per second squared
  double x = 0, y = 0;      // the current point
  bool decelerationStarted = false;

 private:
  void SetPath(double x1, double y1, vector2f c1, vector2f c2, double x2, double y2);
  void Advance(double step);
  void Refresh();
};

// The middle control point of a symmetric bend from (x1, y1) to (x2, y2):
// the mid-point pushed sideways by `fraction` of the larger extent, towards
// the target's side. Shared with CFlyingTrail.
vector2f TrailBendPoint(double x1, double y1, double x2, double y2, double fraction);
// The two inner control points of a random swerve to the given side, with
// departure and arrival angles and distances drawn from the C-library-style
// generator. Shared with CFlyingTrail, which draws its side differently.
void TrailSwervePoints(double x1, double y1, double x2, double y2, bool side, vector2f* c1, vector2f* c2);
