// A flying trail: its path built from arcs, the head moved along it, the ribbon behind drawn as it ages.
#include "framework/effects/flying_trail.h"

#include <algorithm>
#include <cmath>

#include "engine/crt_rand.h"
#include "engine/quarn.h"
#include "framework/effects/particle_system.h"
#include "framework/effects/trail.h"

// Flies a head along a cubic Bezier curve and draws the ribbon it leaves behind. An Init method
// picks control points and constants for Begin, which measures the curve and lays the first point
// before updates start. Update then advances the head, extends the ribbon to it through
// AddPathPoint and SubdivideTo, and ages the points, while Render draws from that state. The
// optional emitter follows the head, and its alphaFactor also dims the ribbon near the head.
CFlyingTrail::CFlyingTrail() { points.Init(kMaxPoints); }

CFlyingTrail::~CFlyingTrail() = default;

void CFlyingTrail::ArcPoint(double u, double* x, double* y) const {
  const double v = 1 - u;
  const double b0 = v * v * v, b1 = 3 * v * v * u, b2 = 3 * v * u * u, b3 = u * u * u;
  *x = b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3;
  *y = b0 * y0 + b1 * y1 + b2 * y2 + b3 * y3;
}

void CFlyingTrail::Begin(double px0, double py0, double px1, double py1, double px2, double py2, double px3,
                         double py3, double spd, double acc, double life, double width, double widen,
                         std::uint32_t col) {
  x0 = px0, y0 = py0, x1 = px1, y1 = py1, x2 = px2, y2 = py2, x3 = px3, y3 = py3;
  arcLength = 0;
  double px = x0, py = y0;
  // The length is the sum of 20 chords at steps of 0.05 in u, so it is an approximation that never
  // exceeds the true length.
  for (int i = 1; i <= 20; ++i) {
    double qx, qy;
    ArcPoint(i * 0.05, &qx, &qy);
    arcLength += std::sqrt((qx - px) * (qx - px) + (qy - py) * (qy - py));
    px = qx;
    py = qy;
  }
  if (emitter) emitter->FireAt(static_cast<float>(x0), static_cast<float>(y0));
  speed = spd;
  acceleration = acc;
  pointLife = life;
  startAlpha = 0.85;
  halfWidth = width;
  widening = widen;
  colour = col;
  headX = x0;
  headY = y0;
  // Append copies startAlpha and halfWidth into the point, so both must be set before this call.
  AddPathPoint(x0, y0, 0);
  timeSinceArrival = 0;
}

void CFlyingTrail::InitArc(double sx, double sy, double tx, double ty, std::uint32_t col) {
  const vector2f m = TrailBendPoint(sx, sy, tx, ty, 0.25);
  // The bend point serves as both inner control points, so at u = 0.5 it has a weight of 0.75 and
  // each end 0.125.
  Begin(sx, sy, m.x, m.y, m.x, m.y, tx, ty, 150, 150, 1.3, 3.0, 0.3, col);
}

void CFlyingTrail::InitFastArc(double sx, double sy, double tx, double ty, std::uint32_t col) {
  const vector2f m = TrailBendPoint(sx, sy, tx, ty, 0.25);
  Begin(sx, sy, m.x, m.y, m.x, m.y, tx, ty, 400, 200, 1.3, 5.0, 3.0, col);
}

void CFlyingTrail::InitRandomArc(double sx, double sy, double tx, double ty, std::uint32_t col) {
  vector2f c1, c2;
  TrailSwervePoints(sx, sy, tx, ty, (Quarn_Rand() & 1) != 0, &c1, &c2);
  Begin(sx, sy, c1.x, c1.y, c2.x, c2.y, tx, ty, 150, 150, 0.8, 3.0, 0.3, col);
}

bool CFlyingTrail::IsFinished() const {
  if (!emitter) return arrived && allPointsExpired;
  return emitter->IsFinished();
}

void CFlyingTrail::Update(double dt) {
  if (arrived) {
    timeSinceArrival += dt;
    if (emitter) emitter->Stop(false);
  } else {
    // Distance uses the speed from before this step's acceleration: at 150 and 150 with dt 0.1,
    // the head moves 15 and the speed becomes 165.
    distance += speed * dt;
    speed = std::min(speed + acceleration * dt, 1500.0);
    // An arc without length (start on the target) is over at once.
    const double u = arcLength > 0 ? distance / arcLength : 1.0;
    headT = std::min(u, 1.0);
    if (u >= 1) {
      arrived = true;
      AddPathPoint(x3, y3, 1);
    } else {
      // Over the last 50 pixels the emitter fades in step with the distance left: 20 pixels to go
      // gives 0.4.
      if (arcLength - distance < 50 && emitter) emitter->alphaFactor = (arcLength - distance) / 50;
      double hx, hy;
      ArcPoint(u, &hx, &hy);
      if (emitter) emitter->MoveTo(static_cast<float>(hx), static_cast<float>(hy), false);
      AddPathPoint(hx, hy, u);
      headX = hx;
      headY = hy;
    }
  }
  AgePoints(dt);
  if (emitter) emitter->Update(static_cast<float>(dt));
}

void CFlyingTrail::Append(double x, double y, double t, double nx, double ny) {
  TrailPoint* p = points.Alloc();
  if (!p) return;
  *p = TrailPoint{};
  p->x = x;
  p->y = y;
  p->alpha = startAlpha;
  p->t = t;
  p->nx = nx;
  p->ny = ny;
  p->e1x = x + nx * halfWidth;
  p->e1y = y + ny * halfWidth;
  p->e2x = x - nx * halfWidth;
  p->e2y = y - ny * halfWidth;
  lastX = x;
  lastY = y;
  lastT = t;
}

void CFlyingTrail::AddPathPoint(double x, double y, double t) {
  if (points.Full()) return;
  if (points.Count() == 0) {
    Append(x, y, t, 0, 0);
    return;
  }
  // The newest point is the previous frame's head: it is replaced by the
  // refined run of points up to the new head.
  if (points.Count() >= 2) points.Free(points.Last());
  const TrailPoint& newest = points[points.Last()];
  // These still describe the point just freed, and SubdivideTo measures from them, so they are
  // reloaded from the point that is now newest.
  lastX = newest.x;
  lastY = newest.y;
  lastT = newest.t;
  SubdivideTo(x, y, t);
  UpdateFirstEdges();
}

// Adds points from the last one up to the target, halving the Bezier parameter while the gap is 10
// pixels or more or the ribbon turns too sharply. On a nearly straight stretch of 16 pixels, the
// recursive call appends the midpoint at about 8, then the loop finds 8 left and appends the
// target.
void CFlyingTrail::SubdivideTo(double x, double y, double t) {
  for (;;) {
    if (points.Full()) return;
    const double dx = x - lastX, dy = y - lastY;
    const double d2 = dx * dx + dy * dy;
    if (d2 < 100) {
      const TrailPoint& newest = points[points.Last()];
      const double sx = x - newest.x, sy = y - newest.y;
      const double len = std::sqrt(sx * sx + sy * sy);
      const double nx = len > 0 ? -sy / len : newest.nx;
      const double ny = len > 0 ? sx / len : newest.ny;
      // A dot product below 0.5 means the normals differ by more than 60 degrees. A lone first
      // point has a zero normal and would look like a turn, hence the count test; gaps under one
      // pixel are not split.
      const bool sharpTurn = points.Count() > 1 && nx * newest.nx + ny * newest.ny < 0.5 && d2 >= 1;
      if (!sharpTurn) {
        Append(x, y, t, nx, ny);
        return;
      }
    }
    // Bounds the recursion: an interval of at most 1 falls below 0.001 after ten halvings
    // (1/1024).
    if (std::fabs(lastT - t) < 0.001) return;
    const double tm = (lastT + t) / 2;
    double mx, my;
    ArcPoint(tm, &mx, &my);
    const unsigned before = points.Count();
    SubdivideTo(mx, my, tm);
    // The midpoint may refuse to split further (a cusp, or an arc so fast
    // that a thousandth of it spans ten pixels): take the target as it is
    // rather than asking for the same midpoint again.
    if (points.Count() == before) {
      if (points.Full()) return;
      const TrailPoint& newest = points[points.Last()];
      Append(x, y, t, newest.nx, newest.ny);
      return;
    }
  }
}

// The first point is appended with a zero normal because it has no direction yet, so the oldest
// point borrows its successor's to gain any width.
void CFlyingTrail::UpdateFirstEdges() {
  if (points.Count() < 2) return;
  const auto first = points.First();
  TrailPoint& p = points[first];
  const TrailPoint& second = points[points.Next(first)];
  p.nx = second.nx;
  p.ny = second.ny;
  p.e1x = p.x + p.nx * halfWidth;
  p.e1y = p.y + p.ny * halfWidth;
  p.e2x = p.x - p.nx * halfWidth;
  p.e2y = p.y - p.ny * halfWidth;
}

void CFlyingTrail::AgePoints(double dt) {
  // Any point still within its life clears this, so an empty ribbon counts as expired.
  allPointsExpired = true;
  unsigned pos = 0;
  for (auto i = points.First(); i != points.End(); i = points.Next(i), ++pos) {
    TrailPoint& p = points[i];
    p.age += dt;
    if (p.age >= pointLife) {
      p.alpha = 0;
      // The predecessor is freed, not the expired point itself: this point stays as the
      // transparent end of the next segment, and its next link stays valid for the loop.
      if (pos >= 1 && pos + 1 < points.Count()) points.Free(points.Prev(i));
      continue;
    }
    allPointsExpired = false;
    const double f = p.age / pointLife;
    p.alpha = (1 - f) * startAlpha;
    // Only factors above 1 change the width. With half width 5 and widening 3, a point halfway
    // through its life reaches (1 + 0.5 * 2) * 5 = 10.
    if (widening > 1) {
      const double w = (1 + f * (widening - 1)) * halfWidth;
      p.e1x = p.x + p.nx * w;
      p.e1y = p.y + p.ny * w;
      p.e2x = p.x - p.nx * w;
      p.e2y = p.y - p.ny * w;
    }
  }
}

void CFlyingTrail::RenderRibbon(double a) {
  if (points.Count() == 0) return;
  const double k = emitter ? emitter->alphaFactor : 1.0;
  auto pointColour = [&](const TrailPoint& p) {
    double al = p.alpha;
    if (p.t < 0.05) al *= p.t / 0.05;
    // Fades to nothing at the head: 0.02 behind it gives 0.4. The emitter's fade scales this
    // further, from 1 down towards 2/3.
    if (headT - p.t < 0.05) al *= ((headT - p.t) / 0.05) * ((k + 2) / 3);
    return (EffectByte(al * a * 255 + 0.5) << 24) | (colour & 0xFFFFFFu);
  };
  Quad q;
  q.tex = 0;
  q.blend = BLEND_ALPHABLEND;
  for (auto i = points.First(); i != points.End(); i = points.Next(i)) {
    const auto j = points.Next(i);
    if (j == points.End()) break;
    const TrailPoint& A = points[i];
    const TrailPoint& B = points[j];
    const std::uint32_t ca = pointColour(A), cb = pointColour(B);
    // Corners run around the outline, and consecutive quads share an edge and its colours, so the
    // ribbon joins without gaps.
    const double xs[4] = {A.e1x, B.e1x, B.e2x, A.e2x};
    const double ys[4] = {A.e1y, B.e1y, B.e2y, A.e2y};
    const std::uint32_t cs[4] = {ca, cb, cb, ca};
    for (int c = 0; c < 4; ++c) {
      q.v[c].x = static_cast<float>(xs[c]);
      q.v[c].y = static_cast<float>(ys[c]);
      q.v[c].z = 0;
      q.v[c].col = cs[c];
      q.v[c].tx = q.v[c].ty = 0;
    }
    quarn->Gfx_DrawQuad(&q);
  }
}

void CFlyingTrail::Render(double alpha) {
  // Ribbon and sparks fade in together over the first 50 pixels flown, so 20 pixels gives 0.4 of
  // alpha.
  const double a = distance < 50 ? alpha * distance / 50 : alpha;
  RenderRibbon(a);
  if (emitter) emitter->Render(a);
}
