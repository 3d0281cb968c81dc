// The trail mover: bends towards the target side, random arcs and throws in range, update and speed laws, heading.
#include "framework/effects/trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/crt_rand.h"
#include "tests/support/fake_quarn.h"

namespace {

constexpr double kPi = std::numbers::pi;

double Dist(vector2f a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

TEST(Trail, SymmetricBendsPushTheMidPointTowardsTheTargetSide) {
  FakeQuarnScope fq;
  struct Case { double x1, y1, x2, y2; bool half; float mx, my; } cases[] = {
      {100, 100, 500, 120, false, 300, 210},
      {100, 100, 500, 80, false, 300, -10},
      {100, 100, 120, 500, false, 210, 300},
      {100, 100, 80, 500, false, -10, 300},
      {100, 100, 500, 120, true, 300, 310},
      {500, 100, 100, 100, false, 300, 0},  // level target: bends upwards
  };
  for (const auto& c : cases) {
    CTrail t;
    if (c.half)
      t.InitHalfArc(c.x1, c.y1, c.x2, c.y2);
    else
      t.InitArc(c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(t.path.points.size(), 4u);
    EXPECT_FLOAT_EQ(t.path.points[0].x, c.x1);
    EXPECT_FLOAT_EQ(t.path.points[1].x, c.mx) << c.x2 << "," << c.y2;
    EXPECT_FLOAT_EQ(t.path.points[1].y, c.my) << c.x2 << "," << c.y2;
    EXPECT_FLOAT_EQ(t.path.points[2].x, c.mx);
    EXPECT_FLOAT_EQ(t.path.points[2].y, c.my);
    EXPECT_FLOAT_EQ(t.path.points[3].y, c.y2);
    EXPECT_GE(t.speed, 320);
    EXPECT_LE(t.speed, 350);
    EXPECT_GE(t.acceleration, 400);
    EXPECT_LE(t.acceleration, 500);
    EXPECT_EQ(t.x, c.x1);
    EXPECT_EQ(t.position, 0);
    EXPECT_FLOAT_EQ(t.length, t.path.Length());
  }
}

TEST(Trail, RandomArcAndThrowPlaceTheirInnerPointsWithinTheirRanges) {
  FakeQuarnScope fq;
  Quarn_SRand(7);
  for (int run = 0; run < 40; ++run) {
    CTrail t;
    const double x2 = run % 2 ? 600 : 130, y2 = run % 2 ? 140 : 700;
    t.InitRandomArc(100, 100, x2, y2);
    const double extent = run % 2 ? 500 : 600;
    const double d1 = Dist(t.path.points[1], 100, 100), d2 = Dist(t.path.points[2], x2, y2);
    EXPECT_GE(d1, 0.3 * extent - 1e-3);
    EXPECT_LE(d1, extent + 1e-3);
    EXPECT_GE(d2, 0.3 * extent - 1e-3);
    EXPECT_LE(d2, extent + 1e-3);
    EXPECT_GE(t.speed, 50);
    EXPECT_LE(t.speed, 80);
    EXPECT_GE(t.acceleration, 600);
    EXPECT_LE(t.acceleration, 800);
    // Mostly horizontal: the departure leans at most 2pi/3 off the axis.
    if (run % 2) {
      const double a1 = std::atan2(-(t.path.points[1].y - 100.0), t.path.points[1].x - 100.0);
      EXPECT_LE(std::fabs(a1), 2 * kPi / 3 + 1e-4);
    }
  }
  struct Throw { double x2, y2; double lo, hi; } throws[] = {
      {400, 200, -kPi / 2, 0}, {400, 600, 0, kPi / 2}, {900, 200, kPi, 1.5 * kPi}, {900, 600, kPi / 2, kPi}};
  for (const auto& c : throws) {
    for (int run = 0; run < 10; ++run) {
      CTrail t;
      t.InitThrow(300, 300, c.x2, c.y2);
      const double d = (std::fabs(c.y2 - 300) + std::fabs(c.x2 - 300)) / 5;
      EXPECT_NEAR(Dist(t.path.points[1], 300, 300), d, 1e-3);
      EXPECT_NEAR(Dist(t.path.points[2], c.x2, c.y2), d, 1e-3);
      double a2 = std::atan2(-(t.path.points[2].y - c.y2), t.path.points[2].x - c.x2);
      if (a2 < c.lo - 1e-4) a2 += 2 * kPi;
      EXPECT_GE(a2, c.lo - 1e-4) << c.x2 << "," << c.y2;
      EXPECT_LE(a2, c.hi + 1e-4) << c.x2 << "," << c.y2;
      const double a1 = std::atan2(-(t.path.points[1].y - 300.0), t.path.points[1].x - 300.0);
      EXPECT_GE(a1, -1e-4);  // thrown upwards first
      EXPECT_GE(t.speed, 60);
      EXPECT_LE(t.speed, 80);
    }
  }
}

TEST(Trail, EveryUpdateLawArrivesExactlyAndKeepsItsFloor) {
  FakeQuarnScope fq;
  using Law = void (CTrail::*)(double);
  struct Case { const char* name; Law law; double floor; } laws[] = {
      {"accelerating", &CTrail::UpdateAccelerating, 0},
      {"eased", &CTrail::UpdateEased, 10},
      {"constant", &CTrail::UpdateConstant, 0},
      {"slowing", &CTrail::UpdateSlowingEnd, 500},
  };
  for (const auto& c : laws) {
    // A large step lands on the target at once.
    CTrail big;
    big.InitArc(100, 100, 500, 120);
    (big.*c.law)(100.0);
    EXPECT_TRUE(big.finished) << c.name;
    EXPECT_FLOAT_EQ(big.x, 500) << c.name;
    EXPECT_FLOAT_EQ(big.y, 120) << c.name;
    EXPECT_EQ(big.position, big.length) << c.name;

    // Coincident ends: finished after the first update.
    CTrail zero;
    zero.InitArc(50, 60, 50, 60);
    EXPECT_EQ(zero.length, 0) << c.name;
    EXPECT_FALSE(zero.finished);
    (zero.*c.law)(1.0 / 64);
    EXPECT_TRUE(zero.finished) << c.name;
    EXPECT_EQ(zero.x, 50);

    // Small steps: speed stays on its floor past half-way, and the mover
    // never moves backwards.
    CTrail t;
    t.InitArc(0, 0, 3000, 0);
    t.acceleration = 5000;  // so the decelerating laws reach their floors
    double last = 0;
    int frames = 0;
    while (!t.finished && frames < 100000) {
      (t.*c.law)(1.0 / 64);
      EXPECT_GE(t.position, last);
      last = t.position;
      if (t.position >= t.length / 2) {
        EXPECT_GE(t.speed, c.floor) << c.name;
      }
      ++frames;
    }
    EXPECT_TRUE(t.finished) << c.name;
    (t.*c.law)(1.0);  // no effect once finished
    EXPECT_EQ(t.position, t.length);
  }
}

TEST(Trail, SpeedLawsDifferOnlyWhereTheyShould) {
  FakeQuarnScope fq;
  CTrail acc, con, eas;
  for (CTrail* t : {&acc, &con, &eas}) {
    t->InitArc(0, 0, 1000, 0);
    t->speed = 100;
    t->acceleration = 200;
  }
  acc.position = con.position = eas.position = 600;  // past half-way
  acc.UpdateAccelerating(0.5);
  con.UpdateConstant(0.5);
  eas.UpdateEased(0.5);
  EXPECT_DOUBLE_EQ(acc.speed, 100);
  EXPECT_DOUBLE_EQ(con.speed, 200);
  EXPECT_DOUBLE_EQ(eas.speed, 10);  // 100 - 100 floored
  EXPECT_DOUBLE_EQ(acc.position, 650);

  // Slowing end: at 90% of the path a step counts for 60% of its time.
  CTrail slow;
  slow.InitArc(0, 0, 1000, 0);
  const double len = slow.length;
  slow.position = 0.9 * len;
  slow.speed = 1000;
  slow.acceleration = 0;
  slow.UpdateSlowingEnd(0.01);
  EXPECT_NEAR(slow.position, 0.9 * len + 1000 * 0.01 * 0.6, 1e-9);
  EXPECT_TRUE(slow.decelerationStarted);
  // Deceleration took the speed at half-way as its rate: 1000 - 1000 * 0.006.
  EXPECT_DOUBLE_EQ(slow.speed, 994);
}

TEST(Trail, HeadingFollowsTravelAndUsesTheLastTenthAtTheEnd) {
  FakeQuarnScope fq;
  CTrail right;
  right.InitArc(0, 0, 400, 0);  // bends upwards (smaller y), then comes down
  right.UpdateConstant(0);
  const double start = right.GetHeading();
  EXPECT_GT(start, 0);  // starts up the screen
  right.position = right.length;
  const double end = right.GetHeading();
  EXPECT_LT(end, 0);  // ends coming down
  // The bend is symmetric: it comes down as steeply as it went up.
  EXPECT_NEAR(end, -start, 0.02);
  // At the end there is nothing ahead: the heading is the one just before
  // the end, where the path still lies ahead, not a step off the path.
  right.position = right.length - 0.25;
  EXPECT_NEAR(end, right.GetHeading(), 0.005);

  CTrail up;
  up.InitArc(100, 500, 100, 100);
  up.position = up.length / 2;  // top of the bend: moving straight up
  EXPECT_NEAR(up.GetHeading(), kPi / 2, 0.05);
}

}  // namespace
