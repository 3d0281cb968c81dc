// The game's spline: built through its points, subdivided, and evaluated along its length.
#include "framework/effects/spline2d.h"

#include <cmath>
#include <iterator>

namespace {

// Turns control points into a table of points with running lengths, so that lookups need no cubic
// arithmetic. Build adds each segment as one straight piece, and Subdivide halves it and corrects
// the lengths after each split; FindSegment and GetPoint then read only the finished table. That
// table is a snapshot, so Build must run again after points, basis or stride change.
float Distance(const vector2f& a, const vector2f& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

}  // namespace

float Spline2D::EvaluateSegment(float p0, float p1, float p2, float p3, float u) const {
  float row[4];
  for (int r = 0; r < 4; ++r)
    row[r] = basis.m[r][0] * p0 + basis.m[r][1] * p1 + basis.m[r][2] * p2 + basis.m[r][3] * p3;
  return row[0] * (u * u * u) + row[1] * (u * u) + row[2] * u + row[3];
}

void Spline2D::Subdivide(ArcList& list, ArcList::iterator a, ArcList::iterator b, int start) const {
  const float tm = (a->t + b->t) / 2;
  // Once the parameters are neighbouring floats the midpoint is one of the
  // ends, and splitting again would split the same piece for ever.
  if (!(tm > a->t && tm < b->t)) return;
  // t counts whole segments while building, so taking off start / stride leaves the local u: with
  // stride 3 and start 3, tm = 1.25 becomes 0.25.
  const vector2f m = SegmentPoint(start, tm - static_cast<float>(start) / static_cast<float>(stride > 0 ? stride : 1));
  const float d1 = Distance(a->point, m);
  const float d2 = Distance(m, b->point);
  const float chord = Distance(a->point, b->point);
  const float excess = d1 + d2 - chord;
  if (!(d1 > 50.0f || excess > 0.001f)) return;
  // b was measured along the chord, so it and the entries after it move on by what the detour
  // through m adds. List iterators survive the insert, which lets both halves recurse with a and
  // b.
  for (auto it = b; it != list.end(); ++it) it->length += excess;
  auto mid = list.insert(b, SplineArcEntry{tm, a->length + d1, m});
  Subdivide(list, a, mid, start);
  Subdivide(list, mid, b, start);
}

// Indices wrap: with four points and stride 1, the segment starting at 3 uses points 3, 0, 1, 2
// and closes the curve.
vector2f Spline2D::SegmentPoint(int start, float u) const {
  const int n = static_cast<int>(points.size());
  if (n == 0) return {};
  const vector2f& a = points[static_cast<size_t>(start % n)];
  const vector2f& b = points[static_cast<size_t>((start + 1) % n)];
  const vector2f& c = points[static_cast<size_t>((start + 2) % n)];
  const vector2f& d = points[static_cast<size_t>((start + 3) % n)];
  return {EvaluateSegment(a.x, b.x, c.x, d.x, u), EvaluateSegment(a.y, b.y, c.y, d.y, u)};
}

void Spline2D::Build() {
  table.clear();
  ArcList list;
  list.push_back({0, 0, SegmentPoint(0, 0)});
  const int n = static_cast<int>(points.size());
  const int s = stride > 0 ? stride : 1;
  auto segmentStart = list.begin();
  for (int i = 0; i < n - s + 1; i += s) {
    const vector2f end = SegmentPoint(i, 1);
    const SplineArcEntry& last = list.back();
    list.push_back({static_cast<float>(i + s) / static_cast<float>(s), last.length + Distance(last.point, end), end});
    auto b = std::prev(list.end());
    Subdivide(list, segmentStart, b, i);
    segmentStart = b;
  }
  // Without a single segment (fewer than four points) the table is the one
  // start entry, and its t stays 0 rather than 0/0.
  const float lastT = list.back().t;
  table.reserve(list.size());
  for (SplineArcEntry e : list) {
    if (lastT > 0) e.t /= lastT;
    table.push_back(e);
  }
}

// For lengths 0, 30, 60, 100 and length 45, hi drops to 2, lo rises to 1, and the result is 1.
int Spline2D::FindSegment(float length) const {
  const int count = static_cast<int>(table.size());
  if (count < 2) return 0;
  const bool ascending = table.back().length >= table.front().length;
  int lo = 0;
  int hi = count;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if ((length >= table[static_cast<size_t>(mid)].length) == ascending)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

vector2f Spline2D::GetPoint(float length) {
  if (table.empty()) return {};
  if (table.front().length >= length) return table.front().point;
  if (length >= table.back().length) return table.back().point;
  const size_t k = static_cast<size_t>(FindSegment(length));
  if (k + 1 >= table.size()) return table.back().point;
  const SplineArcEntry& a = table[k];
  const SplineArcEntry& b = table[k + 1];
  const float span = b.length - a.length;
  // Two entries at the same distance would otherwise divide by zero.
  if (!(span > 0)) return a.point;
  return {(a.point.x * (b.length - length) + b.point.x * (length - a.length)) / span,
          (a.point.y * (b.length - length) + b.point.y * (length - a.length)) / span};
}
