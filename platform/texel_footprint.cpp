// The texel footprint of a run of primitives: for each one, the linear map
// from pixels to texels is taken from three of its corners.
#include "platform/texel_footprint.h"

#include <cmath>
#include <cstring>

namespace {

// Texel positions closer than this to where exact sampling needs them read
// the same 8-bit colours under linear filtering.
constexpr double kTexelSlack = 1e-3;
// Stretch ratios up to this count as round.
constexpr double kRoundSlack = 1e-3;

struct Corner {
  double px, py;  // pixels
  double tx, ty;  // texels
};

Corner Read(const FootprintView& v, const unsigned char* rec, int uv_offset) {
  float p[3], uv[2];
  std::memcpy(p, rec, sizeof(p));
  std::memcpy(uv, rec + uv_offset, sizeof(uv));
  const auto& m = v.view_projection.m;
  const double cx = p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0];
  const double cy = p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1];
  Corner c;
  c.px = v.viewport.x + (cx + 1.0) * 0.5 * v.viewport.width;
  c.py = v.viewport.y + (cy + 1.0) * 0.5 * v.viewport.height;
  c.tx = static_cast<double>(uv[0]) * v.texture_width;
  c.ty = static_cast<double>(uv[1]) * v.texture_height;
  return c;
}

bool Near(double a, double b, double slack) { return std::fabs(a - b) <= slack; }

// Distance of x from the nearest value of the form n + 0.5.
double OffCentre(double x) { return std::fabs(x - std::floor(x) - 0.5); }

// One primitive from corners a, b, c (b and c the two edges out of a).
// Degenerate ones draw nothing and do not count against the run.
TexelFootprint Classify(const Corner& a, const Corner& b, const Corner& c) {
  const double e1x = b.px - a.px, e1y = b.py - a.py, e2x = c.px - a.px, e2y = c.py - a.py;
  const double det = e1x * e2y - e2x * e1y;
  if (std::fabs(det) < 1e-9) return TexelFootprint::Exact;
  const double t1x = b.tx - a.tx, t1y = b.ty - a.ty, t2x = c.tx - a.tx, t2y = c.ty - a.ty;
  // J maps a pixel step to a texel step: J = T * inverse(E).
  const double ja = (t1x * e2y - t2x * e1y) / det, jb = (t2x * e1x - t1x * e2x) / det;
  const double jc = (t1y * e2y - t2y * e1y) / det, jd = (t2y * e1x - t1y * e2x) / det;
  // Singular values of [[ja, jb], [jc, jd]]: q + r and |q - r|.
  const double q = std::hypot((ja + jd) * 0.5, (jc - jb) * 0.5);
  const double r = std::hypot((ja - jd) * 0.5, (jc + jb) * 0.5);
  const double big = q + r, small = std::fabs(q - r);
  if (small <= 0 || big > small * (1.0 + kRoundSlack)) return TexelFootprint::Anisotropic;
  // One to one on pixel centres: J is a right-angle turn or mirror of unit
  // size, and the pixel centre (0.5, 0.5) lands on a texel centre.
  const bool axis = (Near(std::fabs(ja), 1, kTexelSlack) && Near(jb, 0, kTexelSlack) && Near(jc, 0, kTexelSlack) &&
                     Near(std::fabs(jd), 1, kTexelSlack)) ||
                    (Near(ja, 0, kTexelSlack) && Near(std::fabs(jb), 1, kTexelSlack) &&
                     Near(std::fabs(jc), 1, kTexelSlack) && Near(jd, 0, kTexelSlack));
  if (!axis) return TexelFootprint::Isotropic;
  const double dx = 0.5 - a.px, dy = 0.5 - a.py;
  const double cx = a.tx + ja * dx + jb * dy, cy = a.ty + jc * dx + jd * dy;
  if (OffCentre(cx) > kTexelSlack || OffCentre(cy) > kTexelSlack) return TexelFootprint::Isotropic;
  return TexelFootprint::Exact;
}

}  // namespace

TexelFootprint ClassifyFootprint(const FootprintView& view, const void* vertices, int stride, int uv_offset,
                                 Primitive kind, int count) {
  const auto& m = view.view_projection.m;
  const bool affine = m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0 && m[3][3] == 1;
  if (!affine || !vertices || view.texture_width <= 0 || view.texture_height <= 0 || kind == Primitive::Lines)
    return TexelFootprint::Anisotropic;
  const int per = kind == Primitive::Quads ? 4 : 3;
  // A quad's corners run top-left, top-right, bottom-right, bottom-left:
  // its edges leave corner 0 towards 1 and 3. A triangle's leave 0 towards
  // 1 and 2. A quad whose fourth corner breaks the parallelogram is not an
  // affine picture; it is taken as stretched.
  const int far = kind == Primitive::Quads ? 3 : 2;
  const auto* base = static_cast<const unsigned char*>(vertices);
  TexelFootprint worst = TexelFootprint::Exact;
  for (int i = 0; i < count; ++i) {
    const unsigned char* rec = base + static_cast<size_t>(i) * per * stride;
    const Corner a = Read(view, rec, uv_offset), b = Read(view, rec + stride, uv_offset);
    const Corner c = Read(view, rec + far * stride, uv_offset);
    if (kind == Primitive::Quads) {
      const Corner d = Read(view, rec + 2 * stride, uv_offset);
      if (!Near(d.px, b.px + c.px - a.px, kTexelSlack) || !Near(d.py, b.py + c.py - a.py, kTexelSlack) ||
          !Near(d.tx, b.tx + c.tx - a.tx, kTexelSlack) || !Near(d.ty, b.ty + c.ty - a.ty, kTexelSlack))
        return TexelFootprint::Anisotropic;
    }
    const TexelFootprint f = Classify(a, b, c);
    if (f == TexelFootprint::Anisotropic) return f;
    if (f == TexelFootprint::Isotropic) worst = f;
  }
  return worst;
}
