// Spline2D: arc-length tables of straight and bent Beziers, points by length, degenerate paths, segments, chains.
#include "framework/effects/spline2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

Spline2D Bezier(std::vector<vector2f> pts) {
  Spline2D s(g_SplineBasisBezier, 3);
  s.points = std::move(pts);
  s.Build();
  return s;
}

TEST(Spline2D, StraightBezierSplitsIntoHundredPixelPieces) {
  Spline2D s = Bezier({{0, 0}, {400.0f / 3, 0}, {800.0f / 3, 0}, {400, 0}});
  ASSERT_EQ(s.table.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(s.table[i].length, 100.0f * static_cast<float>(i), 1e-3) << i;
    EXPECT_NEAR(s.table[i].point.x, 100.0f * static_cast<float>(i), 1e-3) << i;
  }
  EXPECT_EQ(s.table.front().t, 0.0f);
  EXPECT_EQ(s.table.back().t, 1.0f);
}

TEST(Spline2D, BentBezierMeasuresItsArcLength) {
  Spline2D s = Bezier({{0, 0}, {100, 0}, {100, 0}, {100, 100}});
  // Reference: the same curve integrated finely in double precision.
  double ref = 0, px = 0, py = 0;
  for (int i = 1; i <= 200000; ++i) {
    const double u = i / 200000.0, v = 1 - u;
    const double x = 3 * v * v * u * 100 + 3 * v * u * u * 100 + u * u * u * 100;
    const double y = u * u * u * 100;
    ref += std::hypot(x - px, y - py);
    px = x;
    py = y;
  }
  EXPECT_NEAR(s.Length(), 180.2, 0.01);
  // A polyline along the curve is never longer than the curve itself.
  EXPECT_LE(s.Length(), ref);
  EXPECT_GT(s.Length(), ref - 0.05);
  for (size_t i = 1; i < s.table.size(); ++i) {
    EXPECT_GE(s.table[i].length, s.table[i - 1].length);
    EXPECT_GT(s.table[i].t, s.table[i - 1].t);
  }
  EXPECT_EQ(s.table.back().t, 1.0f);
}

TEST(Spline2D, GetPointClampsAndInterpolatesByLength) {
  Spline2D s = Bezier({{10, 20}, {60, 20}, {60, 20}, {60, 70}});
  const float len = s.Length();
  struct Case { float at; float x, y; } ends[] = {
      {-5, 10, 20}, {0, 10, 20}, {len, 60, 70}, {len + 100, 60, 70}};
  for (const auto& c : ends) {
    const vector2f p = s.GetPoint(c.at);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.at;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.at;
  }
  // Inside, the point lies on the polyline between the two bracketing entries.
  const float at = len * 0.37f;
  const int k = s.FindSegment(at);
  const auto& a = s.table[static_cast<size_t>(k)];
  const auto& b = s.table[static_cast<size_t>(k) + 1];
  ASSERT_LE(a.length, at);
  ASSERT_GT(b.length, at);
  const float f = (at - a.length) / (b.length - a.length);
  const vector2f p = s.GetPoint(at);
  EXPECT_NEAR(p.x, a.point.x + (b.point.x - a.point.x) * f, 1e-3);
  EXPECT_NEAR(p.y, a.point.y + (b.point.y - a.point.y) * f, 1e-3);
}

TEST(Spline2D, CoincidentPointsGiveAZeroLengthPath) {
  Spline2D s = Bezier({{7, 9}, {7, 9}, {7, 9}, {7, 9}});
  ASSERT_EQ(s.table.size(), 2u);
  EXPECT_EQ(s.Length(), 0.0f);
  for (float at : {-1.0f, 0.0f, 3.0f}) {
    EXPECT_EQ(s.GetPoint(at).x, 7.0f);
    EXPECT_EQ(s.GetPoint(at).y, 9.0f);
  }
}

TEST(Spline2D, TooFewPointsBuildAFiniteTable) {
  for (size_t n = 0; n < 3; ++n) {
    std::vector<vector2f> pts(n, vector2f{3, 4});
    Spline2D s = Bezier(pts);
    ASSERT_EQ(s.table.size(), 1u) << n;
    EXPECT_EQ(s.table[0].t, 0.0f) << n;
    EXPECT_EQ(s.Length(), 0.0f) << n;
    const vector2f p = s.GetPoint(10);
    EXPECT_EQ(p.x, n ? 3.0f : 0.0f) << n;
  }
  // Three points make one segment closed back on the first point.
  Spline2D s = Bezier({{0, 0}, {50, 0}, {50, 50}});
  EXPECT_EQ(s.table.back().t, 1.0f);
  EXPECT_TRUE(std::isfinite(s.Length()));
  EXPECT_EQ(s.table.back().point.x, 0.0f);
}

TEST(Spline2D, FindSegmentReturnsTheLastEntryNotAboveTheLength) {
  Spline2D s(g_SplineBasisBezier, 3);
  auto table = [&](std::vector<float> lengths) {
    s.table.clear();
    for (float l : lengths) s.table.push_back({0, l, {}});
  };
  table({0, 0, 10, 10, 10, 20});
  struct Case { float at; int k; } cases[] = {{-1, 0}, {0, 1}, {5, 1}, {10, 4}, {15, 4}, {20, 5}, {99, 5}};
  for (const auto& c : cases) EXPECT_EQ(s.FindSegment(c.at), c.k) << c.at;
  table({5});
  EXPECT_EQ(s.FindSegment(100), 0);
  table({});
  EXPECT_EQ(s.FindSegment(100), 0);
}

TEST(Spline2D, ChainedBeziersShareEndsAndBasesEvaluateTheirEnds) {
  Spline2D s = Bezier({{0, 0}, {0, 50}, {100, 50}, {100, 0}, {100, -50}, {200, -50}, {200, 0}});
  EXPECT_EQ(s.table.back().point.x, 200.0f);
  EXPECT_EQ(s.table.back().t, 1.0f);
  // The junction at the first curve's end is an entry at t one half.
  bool junction = false;
  for (const auto& e : s.table) junction |= (e.t == 0.5f && e.point.x == 100.0f && e.point.y == 0.0f);
  EXPECT_TRUE(junction);

  // Basis rows: Bezier and Hermite start at p0 and end at p3 / p1.
  Spline2D h(g_SplineBasisHermite, 3);
  EXPECT_FLOAT_EQ(h.EvaluateSegment(2, 7, 1, 1, 0), 2);
  EXPECT_FLOAT_EQ(h.EvaluateSegment(2, 7, 1, 1, 1), 7);
  Spline2D b(g_SplineBasisBSpline, 3);
  EXPECT_FLOAT_EQ(b.EvaluateSegment(0, 6, 12, 18, 0), 6);  // (p0 + 4 p1 + p2) / 6
  Spline2D c(g_SplineBasisCatmullRom, 3);
  EXPECT_FLOAT_EQ(c.EvaluateSegment(0, 6, 12, 18, 0), 6);
  EXPECT_FLOAT_EQ(c.EvaluateSegment(0, 6, 12, 18, 1), 12);
}

}  // namespace
