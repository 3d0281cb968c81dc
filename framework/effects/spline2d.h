// Spline2D: the game's one curve type, a piecewise cubic in game space with an
// arc-length table, so movers can ask "where am I after L pixels?" cheaply.
//
//   Spline2D path(g_SplineBasisBezier, 3);
//   path.points = {{0, 0}, {100, 0}, {100, 0}, {100, 100}};   // one Bezier
//   path.Build();                                   // after every change of points
//   float len = path.table.back().length;           // the whole path length
//   vector2f p = path.GetPoint(len * 0.5f);         // point half-way along
//
// Build turns the curve into a polyline whose pieces are short (a piece's
// first half is at most 50 pixels) and straight enough (splitting a piece
// would add at most 0.001 pixel); GetPoint is then a binary search and one
// linear interpolation. All curve arithmetic is single precision.
//
// What it does NOT do: no tangents, no closest-point queries, no re-building
// on its own. Fewer than four control points build a one-entry table at the
// first point (or the origin), so GetPoint always has an answer.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

struct vector2f {
  float x = 0;
  float y = 0;
};

// Row 0 holds the u^3 coefficients, row 3 the constant term; column k weighs
// control point k of a segment.
struct matrix4f {
  float m[4][4] = {};
  void Assign(const matrix4f& source) { *this = source; }
};

inline constexpr matrix4f g_SplineBasisBSpline = {{{-1.0f / 6, 3.0f / 6, -3.0f / 6, 1.0f / 6},
                                                   {3.0f / 6, -6.0f / 6, 3.0f / 6, 0},
                                                   {-3.0f / 6, 0, 3.0f / 6, 0},
                                                   {1.0f / 6, 4.0f / 6, 1.0f / 6, 0}}};
inline constexpr matrix4f g_SplineBasisBezier = {{{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}}};
inline constexpr matrix4f g_SplineBasisCatmullRom = {
    {{-0.5f, 1.5f, -1.5f, 0.5f}, {1.0f, -2.5f, 2.0f, -0.5f}, {-0.5f, 0, 0.5f, 0}, {0, 1.0f, 0, 0}}};
inline constexpr matrix4f g_SplineBasisHermite = {{{2, -2, 1, 1}, {-3, 3, -2, -1}, {0, 0, 1, 0}, {1, 0, 0, 0}}};

struct SplineArcEntry {
  float t = 0;       // segment units while building, 0..1 afterwards
  float length = 0;  // distance from the start of the path, pixels
  vector2f point;
};

template <class P>
class Spline {
 public:
  Spline(const matrix4f& b, int s) : stride(s) { basis.Assign(b); }

  virtual void Build() = 0;
  virtual P GetPoint(float length) = 0;

  matrix4f basis;
  int stride = 3;
  std::vector<P> points;               // filled by the owner
  std::vector<SplineArcEntry> table;   // filled by Build

 protected:
  ~Spline() = default;  // owners embed the concrete spline by value
};

class Spline2D final : public Spline<vector2f> {
 public:
  using Spline<vector2f>::Spline;

  void Build() override;
  vector2f GetPoint(float length) override;

  // One coordinate of a segment at local parameter u.
  float EvaluateSegment(float p0, float p1, float p2, float p3, float u) const;
  // Index of the last table entry whose length is <= length (ascending table).
  int FindSegment(float length) const;

  // Length of the whole path (0 before Build).
  float Length() const { return table.empty() ? 0.0f : table.back().length; }

 private:
  using ArcList = std::list<SplineArcEntry>;
  vector2f SegmentPoint(int start, float u) const;
  // Splits the piece a..b (b directly follows a) of the segment starting at
  // control point `start` until it is short and straight enough.
  void Subdivide(ArcList& list, ArcList::iterator a, ArcList::iterator b, int start) const;
};
