// A picture's blocks by what they hold, and a quad cut into pieces over them.
#include "platform/texel_cover.h"

#include <algorithm>
#include <cmath>

namespace {

// Texel positions closer than this count as the same.
constexpr double kSlack = 1e-3;
// A quad over fewer texels than this is drawn whole: the pieces would cost
// more to set up than the pixels they leave out.
constexpr double kMinTexels = 4.0 * TexelCover::kBlock * TexelCover::kBlock;

bool Near(double a, double b) { return std::fabs(a - b) <= kSlack; }

}  // namespace

void TexelCover::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  columns_ = (width_ + kBlock - 1) / kBlock;
  rows_ = (height_ + kBlock - 1) / kBlock;
  blocks_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), Cover::Empty);
}

void TexelCover::Update(const std::uint32_t* pixels, int stride, const PixelRect& changed) {
  if (!pixels || blocks_.empty() || changed.width <= 0 || changed.height <= 0) return;
  const int c0 = std::max(changed.x, 0) / kBlock, r0 = std::max(changed.y, 0) / kBlock;
  const int c1 = std::min((changed.x + changed.width - 1) / kBlock, columns_ - 1);
  const int r1 = std::min((changed.y + changed.height - 1) / kBlock, rows_ - 1);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      bool any_clear = false, any_seen = false, all_solid = true;
      const int y_end = std::min((r + 1) * kBlock, height_), x_end = std::min((c + 1) * kBlock, width_);
      for (int y = r * kBlock; y < y_end && (all_solid || !any_seen); ++y) {
        const std::uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = c * kBlock; x < x_end; ++x) {
          const std::uint32_t a = row[x] >> 24;
          any_seen |= a != 0;
          any_clear |= a == 0;
          all_solid &= a == 0xFF;
        }
      }
      Cover& b = blocks_[static_cast<size_t>(r * columns_ + c)];
      b = !any_seen ? Cover::Empty : (all_solid && !any_clear) ? Cover::Solid : Cover::Mixed;
    }
  }
}

bool SplitQuadByCover(const TexelCover& cover, const DeviceVertex* q, std::vector<DeviceVertex>* solid,
                      std::vector<DeviceVertex>* mixed) {
  const int w = cover.width(), h = cover.height();
  if (w <= 0 || h <= 0) return false;
  for (int i = 1; i < 4; ++i)
    if (q[i].color != q[0].color) return false;
  double tx[4], ty[4];
  for (int i = 0; i < 4; ++i) {
    tx[i] = static_cast<double>(q[i].u) * w;
    ty[i] = static_cast<double>(q[i].v) * h;
  }
  // Corner 2 must be where corners 1 and 3 put it, in texels and on screen:
  // then one affine map takes texels to the quad's points.
  auto far = [&](auto get) { return static_cast<double>(get(q[1])) + get(q[3]) - get(q[0]); };
  if (!Near(tx[2], tx[1] + tx[3] - tx[0]) || !Near(ty[2], ty[1] + ty[3] - ty[0]) ||
      !Near(q[2].x, far([](const DeviceVertex& v) { return v.x; })) ||
      !Near(q[2].y, far([](const DeviceVertex& v) { return v.y; })) ||
      !Near(q[2].z, far([](const DeviceVertex& v) { return v.z; })))
    return false;
  const double x0 = *std::min_element(tx, tx + 4), x1 = *std::max_element(tx, tx + 4);
  const double y0 = *std::min_element(ty, ty + 4), y1 = *std::max_element(ty, ty + 4);
  // Texels outside the picture are its clamped edge, not what the blocks say.
  if (x0 < -kSlack || y0 < -kSlack || x1 > w + kSlack || y1 > h + kSlack) return false;
  if ((x1 - x0) * (y1 - y0) < kMinTexels) return false;
  // Texel point p = T0 + s * (T1 - T0) + t * (T3 - T0); the quad's point at
  // (s, t) is Q0 + s * (Q1 - Q0) + t * (Q3 - Q0).
  const double d1x = tx[1] - tx[0], d1y = ty[1] - ty[0], d2x = tx[3] - tx[0], d2y = ty[3] - ty[0];
  const double det = d1x * d2y - d2x * d1y;
  if (std::fabs(det) < 1e-9) return false;
  auto st = [&](double px, double py, double* s, double* t) {
    *s = ((px - tx[0]) * d2y - (py - ty[0]) * d2x) / det;
    *t = ((py - ty[0]) * d1x - (px - tx[0]) * d1y) / det;
    // The quad's own edges stay exactly where they are.
    for (double* v : {s, t}) {
      if (std::fabs(*v) < 1e-9) *v = 0;
      if (std::fabs(*v - 1) < 1e-9) *v = 1;
    }
  };
  auto point = [&](double s, double t, DeviceVertex* out) {
    auto at = [&](float a, float b, float d) {
      return static_cast<float>(a + s * (static_cast<double>(b) - a) + t * (static_cast<double>(d) - a));
    };
    out->x = at(q[0].x, q[1].x, q[3].x);
    out->y = at(q[0].y, q[1].y, q[3].y);
    out->z = at(q[0].z, q[1].z, q[3].z);
    out->u = at(q[0].u, q[1].u, q[3].u);
    out->v = at(q[0].v, q[1].v, q[3].v);
    out->color = q[0].color;
  };
  // A piece over texels [ax, bx] x [ay, by], its corners in the quad's order.
  auto piece = [&](double ax, double bx, double ay, double by, std::vector<DeviceVertex>* to) {
    double sa, ta, sb, tb;
    st(ax, ay, &sa, &ta);
    st(bx, by, &sb, &tb);
    const double s0 = std::min(sa, sb), s1 = std::max(sa, sb), t0 = std::min(ta, tb), t1 = std::max(ta, tb);
    DeviceVertex v[4];
    point(s0, t0, &v[0]);
    point(s1, t0, &v[1]);
    point(s1, t1, &v[2]);
    point(s0, t1, &v[3]);
    to->insert(to->end(), v, v + 4);
  };

  constexpr int B = TexelCover::kBlock;
  const int c0 = std::max(static_cast<int>(std::floor(x0 / B)), 0);
  const int r0 = std::max(static_cast<int>(std::floor(y0 / B)), 0);
  const int c1 = std::min(static_cast<int>(std::ceil(x1 / B)) - 1, cover.columns() - 1);
  const int r1 = std::min(static_cast<int>(std::ceil(y1 / B)) - 1, cover.rows() - 1);
  // Runs of like blocks along each row, a run carried down while the rows
  // below have the same run.
  struct Span {
    int first, last;
    Cover kind;
    double top;
  };
  std::vector<Span> open, now;
  auto close = [&](const Span& s, double bottom) {
    const double ax = std::max(static_cast<double>(s.first * B), x0);
    const double bx = std::min(static_cast<double>((s.last + 1) * B), x1);
    if (bx > ax && bottom > s.top) piece(ax, bx, s.top, bottom, s.kind == Cover::Solid ? solid : mixed);
  };
  for (int r = r0; r <= r1; ++r) {
    now.clear();
    const double top = std::max(static_cast<double>(r * B), y0);
    for (int c = c0; c <= c1;) {
      const Cover k = cover.At(c, r);
      int e = c;
      while (e + 1 <= c1 && cover.At(e + 1, r) == k) ++e;
      if (k != Cover::Empty) now.push_back(Span{c, e, k, top});
      c = e + 1;
    }
    for (Span& n : now) {
      for (Span& o : open)
        if (o.first == n.first && o.last == n.last && o.kind == n.kind) {
          n.top = o.top;
          o.kind = Cover::Empty;  // carried on, not closed
        }
    }
    for (const Span& o : open)
      if (o.kind != Cover::Empty) close(o, top);
    open.swap(now);
  }
  // The last row closes at the quad's bottom.
  for (const Span& o : open)
    if (o.kind != Cover::Empty) close(o, y1);
  return true;
}
