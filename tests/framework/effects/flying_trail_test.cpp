// The flying trail: arc and ribbon set-up, a dense ribbon arriving on target, fades, ageing points drawn as quads.
#include "framework/effects/flying_trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/crt_rand.h"
#include "framework/effects/particle_system.h"
#include "framework/effects/ps_param.h"
#include "tests/support/fake_quarn.h"

namespace {

class FlyingTrailTest : public testing::Test {
 protected:
  FlyingTrailTest() {
    // A lifetime of -1 lets the emitter run until it is stopped. The sparks live only 0.25 s, so
    // they are soon gone afterwards and do not hold up the end of the trail.
    sparks.Lifetime = -1;
    sparks.nEmission = 64;
    sparks.ParticleLifeMin = sparks.ParticleLifeMax = 0.25f;
    sparks.ColorStartA = sparks.ColorEndA = 1;
  }
  // The caller owns the result. The emitter is attached before any of the trail's initialisers
  // runs, since those position and start it. It is set up with the fixture's sparks, which outlive
  // the trails made in a test.
  CFlyingTrail* Make() {
    auto* t = new CFlyingTrail();
    t->emitter = std::make_unique<CParticleSystem>();
    t->emitter->Init(&sparks);
    return t;
  }
  // Copies the live points from oldest to newest, so neighbours can be compared by index. The copy
  // does not follow later updates.
  std::vector<TrailPoint> Ribbon(const CFlyingTrail& t) {
    std::vector<TrailPoint> out;
    for (auto i = t.points.First(); i != t.points.End(); i = t.points.Next(i)) out.push_back(t.points[i]);
    return out;
  }
  FakeQuarnScope fq;
  PsParam sparks;
};

TEST_F(FlyingTrailTest, InitialisersSetTheArcAndRibbonConstants) {
  using Init = void (CFlyingTrail::*)(double, double, double, double, std::uint32_t);
  // Member function pointers let one loop run all three initialisers, which share a signature and
  // differ in their constants.
  struct Case { Init init; double speed, acc, life, width, widen; } cases[] = {
      {&CFlyingTrail::InitArc, 150, 150, 1.3, 3.0, 0.3},
      {&CFlyingTrail::InitFastArc, 400, 200, 1.3, 5.0, 3.0},
      {&CFlyingTrail::InitRandomArc, 150, 150, 0.8, 3.0, 0.3},
  };
  // Fixes the random sequence, so a run that fails can be repeated.
  Quarn_SRand(3);
  for (const auto& c : cases) {
    std::unique_ptr<CFlyingTrail> t(Make());
    (t.get()->*c.init)(100, 100, 500, 120, 0x336699);
    EXPECT_EQ(t->speed, c.speed);
    EXPECT_EQ(t->acceleration, c.acc);
    EXPECT_EQ(t->pointLife, c.life);
    EXPECT_EQ(t->halfWidth, c.width);
    EXPECT_EQ(t->widening, c.widen);
    EXPECT_EQ(t->startAlpha, 0.85);
    EXPECT_EQ(t->x0, 100);
    EXPECT_EQ(t->y3, 120);
    EXPECT_EQ(t->timeSinceArrival, 0);
    EXPECT_FALSE(t->arrived);
    // The ribbon begins with a single point at the start position, which later points are joined
    // to.
    ASSERT_EQ(t->points.Count(), 1u);
    EXPECT_EQ(t->points[t->points.First()].x, 100);
    EXPECT_EQ(t->points[t->points.First()].t, 0);
    EXPECT_EQ(t->emitter->curX, 100);
    EXPECT_NE(t->emitter->age, CParticleSystem::kStopped);
    // The sampled length lies between the chord and the control polygon.
    const double chord = std::hypot(400, 20);
    // No cubic curve is longer than the path through its control points or shorter than the
    // straight line between its ends. The 1e-9 allows for rounding.
    const double polygon = std::hypot(t->x1 - 100, t->y1 - 100) + std::hypot(t->x2 - t->x1, t->y2 - t->y1) +
                           std::hypot(500 - t->x2, 120 - t->y2);
    EXPECT_GE(t->arcLength, chord - 1e-9);
    EXPECT_LE(t->arcLength, polygon + 1e-9);
  }
  std::unique_ptr<CFlyingTrail> arc(Make());
  arc->InitArc(100, 100, 500, 120, 0);
  // The first control point lies midway in x, (100 + 500) / 2 = 300. Its y of 210 is below both
  // ends on the screen, so the arc sags downwards.
  EXPECT_FLOAT_EQ(static_cast<float>(arc->x1), 300);
  EXPECT_FLOAT_EQ(static_cast<float>(arc->y1), 210);
}

TEST_F(FlyingTrailTest, FlightKeepsTheRibbonDenseAndArrivesOnTheTarget) {
  for (bool fast : {false, true}) {
    std::unique_ptr<CFlyingTrail> t(Make());
    if (fast)
      t->InitFastArc(900, 700, 100, 80, 0xFFFFFF);
    else
      t->InitArc(100, 600, 700, 150, 0xFFFFFF);
    int frames = 0;
    bool sawHeadFade = false;
    // The frame limit turns a trail that never arrives into a failure instead of an endless loop.
    while (!t->arrived && frames < 2000) {
      t->Update(1.0 / 64);
      ++frames;
      EXPECT_LE(t->speed, 1500);
      EXPECT_LE(t->points.Count(), 512u);
      const auto r = Ribbon(*t);
      for (size_t i = 1; i < r.size(); ++i) {
        const double gap = std::hypot(r[i].x - r[i - 1].x, r[i].y - r[i - 1].y);
        // Neighbouring points stay under 10 px apart; a wider gap passes only where the two are
        // already less than 0.001 apart in t.
        if (gap >= 10) {
          EXPECT_LT(std::fabs(r[i].t - r[i - 1].t), 0.001) << i;
        }
        // The curve parameter may not run backwards along the ribbon, or the quads would fold over
        // themselves.
        EXPECT_GE(r[i].t, r[i - 1].t);
      }
      // Gathers over all frames, because the emitter fades only while the head is close to the
      // target.
      sawHeadFade |= t->emitter->alphaFactor < 1;
    }
    ASSERT_TRUE(t->arrived);
    EXPECT_TRUE(sawHeadFade);
    // The clock starts at 0 in the frame of arrival; the unused rest of that step is not added.
    EXPECT_EQ(t->timeSinceArrival, 0);
    EXPECT_EQ(t->headT, 1);
    const auto r = Ribbon(*t);
    // Compared exactly: the last point is put on the target itself, not merely near it.
    EXPECT_EQ(r.back().x, t->x3);
    EXPECT_EQ(r.back().y, t->y3);
    EXPECT_EQ(r.back().t, 1);
    EXPECT_FALSE(t->IsFinished());
    t->Update(0.5);
    EXPECT_EQ(t->timeSinceArrival, 0.5);
    // The emitter is found stopped after the first update that follows the arrival.
    EXPECT_EQ(t->emitter->age, CParticleSystem::kStopped);
    // Points live up to 1.3 s and sparks 0.25 s, so 0.5 s plus at most 200 / 64 s is ample for
    // both to run out.
    for (int i = 0; i < 200 && !t->IsFinished(); ++i) t->Update(1.0 / 64);
    EXPECT_TRUE(t->IsFinished());
    EXPECT_EQ(t->emitter->count, 0);
  }
}

TEST_F(FlyingTrailTest, StartOnTheTargetArrivesAtOnce) {
  std::unique_ptr<CFlyingTrail> t(Make());
  t->InitArc(300, 300, 300, 300, 0xFF0000);
  EXPECT_NEAR(t->arcLength, 0, 1e-9);
  t->arcLength = 0;  // exactly, as a trail with all four points equal gets
  t->Update(0);      // even a zero step may not divide by the empty arc
  EXPECT_TRUE(t->arrived);
  EXPECT_EQ(t->headX, 300);
  EXPECT_EQ(t->headY, 300);
  EXPECT_TRUE(std::isfinite(t->headT));
  t->Render(1.0);
  // One division by zero would show up here as NaN or infinity in a vertex.
  for (const Quad& q : fq->quads)
    for (const Vertex& v : q.v) {
      EXPECT_TRUE(std::isfinite(v.x));
      EXPECT_TRUE(std::isfinite(v.y));
    }
}

TEST_F(FlyingTrailTest, ShortArcsFadeTheEmitterAndTheDrawingFromTheStart) {
  std::unique_ptr<CFlyingTrail> t(Make());
  t->InitArc(100, 100, 130, 100, 0x00FF00);
  // With an arc under 50 px the head is within the 50 px fade zones of both ends at the same time.
  ASSERT_LT(t->arcLength, 50);
  t->Update(1.0 / 64);
  ASSERT_FALSE(t->arrived);
  // The emitter fades with the distance left: 30 px before the target would give 30 / 50 = 0.6.
  EXPECT_NEAR(t->emitter->alphaFactor, (t->arcLength - t->distance) / 50, 1e-9);
  EXPECT_LT(t->distance, 50);
  // Removes the sparks, so that the quads checked below belong to the ribbon alone.
  t->emitter->Stop(true);
  fq->quads.clear();
  t->Render(1.0);
  ASSERT_FALSE(fq->quads.empty());
  // Each ribbon colour is scaled by distance / 50 (and the fades).
  for (const Quad& q : fq->quads)
    for (const Vertex& v : q.v) EXPECT_LE(v.col >> 24, static_cast<std::uint32_t>(255 * 0.85 * t->distance / 50 + 1));
}

TEST_F(FlyingTrailTest, PointsAgeFadeWidenAndDrawAsRibbonQuads) {
  std::unique_ptr<CFlyingTrail> t(Make());
  t->InitFastArc(100, 400, 900, 380, 0x123456);
  for (int f = 0; f < 20; ++f) t->Update(1.0 / 64);
  const auto r = Ribbon(*t);
  ASSERT_GE(r.size(), 3u);
  const TrailPoint& oldest = r.front();
  EXPECT_NEAR(oldest.age, 20.0 / 64, 1e-12);
  // Alpha falls linearly over the point's life: (1 - 0.3125 / 1.3) * 0.85, about 0.646.
  EXPECT_NEAR(oldest.alpha, (1 - oldest.age / 1.3) * 0.85, 1e-12);
  const double width = std::hypot(oldest.e1x - oldest.e2x, oldest.e1y - oldest.e2y) / 2;
  // A widening of 3 takes the half width from 5 to 15 over the life; at age 0.3125 it is about
  // 7.4. e1 and e2 are the two edges, so half their distance is the half width.
  EXPECT_NEAR(width, (1 + oldest.age / 1.3 * 2) * 5.0, 1e-9);  // widening 3

  fq->quads.clear();
  t->emitter->Stop(true);
  t->RenderRibbon(1.0);
  // Each pair of neighbouring points gives one quad.
  ASSERT_EQ(fq->quads.size(), r.size() - 1);
  const Quad& q = fq->quads[1];
  EXPECT_EQ(q.tex, 0u);
  EXPECT_EQ(q.blend, BLEND_ALPHABLEND);
  // Corners go round the quad: edge 1 of the older point, edge 1 of the newer, edge 2 of the
  // newer, edge 2 of the older.
  EXPECT_FLOAT_EQ(q.v[0].x, static_cast<float>(r[1].e1x));
  EXPECT_FLOAT_EQ(q.v[1].x, static_cast<float>(r[2].e1x));
  EXPECT_FLOAT_EQ(q.v[2].y, static_cast<float>(r[2].e2y));
  EXPECT_FLOAT_EQ(q.v[3].y, static_cast<float>(r[1].e2y));
  EXPECT_EQ(q.v[0].col & 0xFFFFFF, 0x123456u);
  // The very first point (t 0) is faded in completely, the newest one at the head too.
  EXPECT_EQ(fq->quads.front().v[0].col >> 24, 0u);
  EXPECT_EQ(fq->quads.back().v[1].col >> 24, 0u);

  // Expired points drop to alpha 0; the ribbon thins out behind them.
  for (int f = 0; f < 200 && !t->arrived; ++f) t->Update(1.0 / 64);
  // 100 frames are about 1.56 s, longer than the 1.3 s a point lives, so even the point added on
  // arrival has expired.
  for (int f = 0; f < 100; ++f) t->Update(1.0 / 64);
  EXPECT_TRUE(t->allPointsExpired);
  // Exactly 0: an expired point's alpha must not go on falling below zero.
  for (const TrailPoint& p : Ribbon(*t)) EXPECT_EQ(p.alpha, 0);
  EXPECT_LE(t->points.Count(), 3u);
}

}  // namespace
