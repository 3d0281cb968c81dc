// CFlyingTrail: a self-drawing magic flight between two points: a head that
// flies along a cubic Bezier arc, trailing a glowing ribbon of fading points
// and carrying a spark emitter (a CParticleSystem).
//
//   auto ft = std::make_unique<CFlyingTrail>();
//   ft->emitter = std::make_unique<CParticleSystem>();  // the trail owns it
//   ft->emitter->Init(g_ResourceManager->GetPsParam("particles\\magic.psi"));
//   ft->InitArc(x1, y1, x2, y2, 0x80C0FF);
//   every frame:  ft->Update(dt); ft->Render(alpha);
//                 if (ft->arrived && !ft->arrivalHandled) { react; ft->arrivalHandled = true; }
//   once ft->IsFinished() (the emitter's last spark died): ft.reset();
//
// The ribbon's points sit in a fixed pool of 512 and are refined along the
// arc so that neighbours stay under 10 pixels apart and the ribbon bends
// smoothly; points fade out over their life, and the ribbon fades in at the
// start of the arc and towards the head. After arrival the emitter stops and
// the ribbon fades away.
//
// What it does NOT do: no texture for the ribbon (untextured quads), no
// sound. A full ribbon pool stops adding points; the head keeps flying.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/effects/indexed_pool.h"

class CParticleSystem;

struct TrailPoint {
  double x = 0, y = 0;
  double alpha = 0;
  double t = 0;            // Bezier parameter of the point
  double nx = 0, ny = 0;   // unit normal across the ribbon
  double e1x = 0, e1y = 0; // point + normal * width
  double e2x = 0, e2y = 0; // point - normal * width
  double age = 0;
};

class CFlyingTrail {
 public:
  static constexpr unsigned kMaxPoints = 512;

  CFlyingTrail();
  ~CFlyingTrail();
  CFlyingTrail(const CFlyingTrail&) = delete;
  CFlyingTrail& operator=(const CFlyingTrail&) = delete;

  void InitArc(double x1, double y1, double x2, double y2, std::uint32_t colour);
  void InitFastArc(double x1, double y1, double x2, double y2, std::uint32_t colour);
  void InitRandomArc(double x1, double y1, double x2, double y2, std::uint32_t colour);

  void Update(double dt);
  void Render(double alpha);
  // The emitter has stopped and its last particle is gone (without an
  // emitter: arrived and every ribbon point expired).
  bool IsFinished() const;

  // The point of the arc at parameter u.
  void ArcPoint(double u, double* x, double* y) const;

  double x0 = 0, x1 = 0, x2 = 0, x3 = 0;
  double y0 = 0, y1 = 0, y2 = 0, y3 = 0;
  double arcLength = 0;
  double distance = 0;
  double headT = 0;  // min(distance / arc length, 1)
  double speed = 0;
  double acceleration = 0;
  bool arrived = false;
  std::unique_ptr<CParticleSystem> emitter;
  double timeSinceArrival = 0;
  bool allPointsExpired = false;
  IndexedPool<TrailPoint> points;  // oldest first
  double lastX = 0, lastY = 0, lastT = 0;
  double pointLife = 1;
  double startAlpha = 0;
  double halfWidth = 0;
  double widening = 1.0;
  std::uint32_t colour = 0;  // 0x00RRGGBB
  bool arrivalHandled = false;
  double headX = 0, headY = 0;

  void AddPathPoint(double x, double y, double t);
  void SubdivideTo(double x, double y, double t);
  void UpdateFirstEdges();
  void AgePoints(double dt);
  void RenderRibbon(double alpha);

 private:
  void Begin(double px0, double py0, double px1, double py1, double px2, double py2, double px3, double py3,
             double spd, double acc, double life, double width, double widen, std::uint32_t col);
  void Append(double x, double y, double t, double nx, double ny);
};
