// A path mover: its arcs and throws set up, and the point moved along them at constant, eased or accelerating speed.
#include "framework/effects/trail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/crt_rand.h"
#include "engine/quarn.h"

namespace {

// Moves a point along one cubic Bezier by distance travelled. An initialiser picks the inner
// control points, SetPath builds the curve and resets progress, and speed and acceleration are
// drawn afterwards. Each update then advances position, adjusts speed for the next frame and
// refreshes x, y and finished, so an initialiser must run before the first update.
constexpr double kPi = std::numbers::pi;

vector2f Pt(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// The random fraction of the swerving arcs: ten bits of the C-style generator.
double RandFraction() { return static_cast<double>(Quarn_Rand() & 1023) / 1023.0; }

}  // namespace

// A level path from (0, 0) to (100, 0) with f = 0.25 gives (50, -25). Equal y values take the
// negative branch, which is upwards because y grows down the screen.
vector2f TrailBendPoint(double x1, double y1, double x2, double y2, double f) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (std::fabs(dx) > std::fabs(dy)) {
    const double bend = f * std::fabs(dx);
    return Pt(x1 + dx / 2, y1 + dy / 2 + (y2 > y1 ? bend : -bend));
  }
  const double bend = f * std::fabs(dy);
  return Pt(x1 + dx / 2 + (x2 > x1 ? bend : -bend), y1 + dy / 2);
}

void TrailSwervePoints(double x1, double y1, double x2, double y2, bool side, vector2f* c1, vector2f* c2) {
  // Both angles start as 0 to 60 degrees and are then shifted. On a wide path with side true, c1
  // leaves at 60 to 120 degrees and c2 sits at -60 to 0 degrees from the end, whichever way the
  // path runs.
  double a1 = RandFraction() * kPi / 3;
  double a2 = RandFraction() * kPi / 3;
  double extent;
  if (std::fabs(x2 - x1) > std::fabs(y2 - y1)) {
    a1 += side ? kPi / 3 : -kPi / 3;
    a2 += side ? -kPi / 3 : kPi / 3;
    extent = std::fabs(x2 - x1);
  } else {
    a1 += side ? 5 * kPi / 6 : -kPi / 6;
    a2 += side ? -kPi / 6 : 5 * kPi / 6;
    extent = std::fabs(y2 - y1);
  }
  const double d1 = (0.3 + 0.7 * RandFraction()) * extent;
  const double d2 = (0.3 + 0.7 * RandFraction()) * extent;
  *c1 = Pt(x1 + std::cos(a1) * d1, y1 - std::sin(a1) * d1);
  *c2 = Pt(x2 + std::cos(a2) * d2, y2 - std::sin(a2) * d2);
}

CTrail::CTrail() = default;

void CTrail::SetPath(double x1, double y1, vector2f c1, vector2f c2, double x2, double y2) {
  x = x1;
  y = y1;
  path.points.clear();
  path.points.push_back(Pt(x1, y1));
  path.points.push_back(c1);
  path.points.push_back(c2);
  path.points.push_back(Pt(x2, y2));
  path.Build();
  length = path.Length();
  position = 0;
  finished = false;
  decelerationStarted = false;
}

void CTrail::InitArc(double x1, double y1, double x2, double y2) {
  const vector2f m = TrailBendPoint(x1, y1, x2, y2, 0.25);
  // Using m for both inner points makes the curve reach three quarters of the bend: a 25 pixel
  // offset moves its middle by 18.75.
  SetPath(x1, y1, m, m, x2, y2);
  speed = quarn->Random_Float(320, 350);
  acceleration = quarn->Random_Float(400, 500);
}

void CTrail::InitHalfArc(double x1, double y1, double x2, double y2) {
  const vector2f m = TrailBendPoint(x1, y1, x2, y2, 0.5);
  SetPath(x1, y1, m, m, x2, y2);
  speed = quarn->Random_Float(320, 350);
  acceleration = quarn->Random_Float(400, 500);
}

void CTrail::InitRandomArc(double x1, double y1, double x2, double y2) {
  vector2f c1, c2;
  TrailSwervePoints(x1, y1, x2, y2, quarn->Random_Int(0, 1) != 0, &c1, &c2);
  SetPath(x1, y1, c1, c2, x2, y2);
  speed = quarn->Random_Float(50, 80);
  acceleration = quarn->Random_Float(600, 800);
}

void CTrail::InitThrow(double x1, double y1, double x2, double y2) {
  quarn->Random_Int(0, 1);  // drawn and unused: keeps the sequence of draws
  const double a1 = quarn->Random_Float(0, static_cast<float>(kPi));
  const double quarter = quarn->Random_Float(0, static_cast<float>(kPi / 2));
  // The angle places the second control point right of the target when x2 is below 820 and left of
  // it otherwise, and below the target when y2 is under 384, above it otherwise.
  double a2;
  if (x2 < 820)
    a2 = y2 < 384 ? -quarter : quarter;
  else
    a2 = y2 < 384 ? kPi + quarter : kPi - quarter;
  const double d = (std::fabs(y2 - y1) + std::fabs(x2 - x1)) / 5;
  SetPath(x1, y1, Pt(x1 + std::cos(a1) * d, y1 - std::sin(a1) * d),
          Pt(x2 + std::cos(a2) * d, y2 - std::sin(a2) * d), x2, y2);
  speed = quarn->Random_Float(60, 80);
  acceleration = quarn->Random_Float(500, 700);
}

// The cap at length lets Refresh detect the end with a plain comparison and land exactly on the
// last point.
void CTrail::Advance(double step) { position = std::min(position + speed * step, length); }

void CTrail::Refresh() {
  const vector2f p = path.GetPoint(static_cast<float>(position));
  x = p.x;
  y = p.y;
  if (position >= length) finished = true;
}

void CTrail::UpdateAccelerating(double dt) {
  if (finished) return;
  Advance(dt);
  if (position < length / 2) speed += acceleration * dt;
  Refresh();
}

void CTrail::UpdateEased(double dt) {
  if (finished) return;
  Advance(dt);
  if (position < length / 2)
    speed += acceleration * dt;
  else
    speed = std::max(speed - acceleration * dt, 10.0);
  Refresh();
}

void CTrail::UpdateConstant(double dt) {
  if (finished) return;
  Advance(dt);
  speed += acceleration * dt;
  Refresh();
}

void CTrail::UpdateSlowingEnd(double dt) {
  if (finished) return;
  double s = 1;
  // Time runs at 0.6 of its pace at 90% of the path and at 0.2 at the very end, so the trail still
  // arrives. The length test avoids dividing by zero.
  if (length > 0 && position / length > 0.8) s = std::clamp(1 - (position / length - 0.8) * 4, 0.0, 1.0);
  const double step = dt * s;
  Advance(step);
  if (position < length / 2) {
    speed += acceleration * step;
  } else {
    if (!decelerationStarted) {
      decelerationStarted = true;
      // Taken once, at half-way: a trail arriving at 900 loses 900 per second from then on. The
      // floor below also lifts a slower trail to 500.
      acceleration = speed;
    }
    speed = std::max(speed - acceleration * step, 500.0);
  }
  Refresh();
}

double CTrail::GetHeading() {
  vector2f a, b;
  // Near the end the sample looks backwards, because GetPoint clamps there and two equal points
  // would give a heading of 0.
  if (position + 0.1 >= length) {
    a = path.GetPoint(static_cast<float>(position - 0.1));
    b = path.GetPoint(static_cast<float>(position));
  } else {
    a = path.GetPoint(static_cast<float>(position));
    b = path.GetPoint(static_cast<float>(position + 0.1));
  }
  return std::atan2(-(static_cast<double>(b.y) - a.y), static_cast<double>(b.x) - a.x);
}
