// A texture: its size and hot spot, drawn whole, in part or transformed, and a rectangle cleared out of it.
#include "framework/texture.h"

#include <algorithm>
#include <cmath>

namespace {
// Draws a rectangle of an engine texture as one quad, and can zero pixels in that texture. Render
// picks one of three paths: a matrix when a hot spot is set, a clipped upright quad, or corners
// rotated by hand. These, RenderTransformed and RenderPart all end in Draw, which takes corners
// and texture coordinates in the same order: top left, top right, bottom right, bottom left.
constexpr double kGameWidth = 1024.0;
}

CTexture::CTexture(HTEXTURE texture) : tex(texture) {
  int sw = quarn->Texture_GetWidth(texture, true);
  int sh = quarn->Texture_GetHeight(texture, true);
  int tw = quarn->Texture_GetWidth(texture, false);
  int th = quarn->Texture_GetHeight(texture, false);
  w = sw;
  h = sh;
  // The surface can be larger than the picture: 600 pixels on a 1024 surface give 0.586, which
  // keeps the padding out of the draw. A surface size of 0 gives 0 instead of a division by zero.
  u1 = tw ? static_cast<float>(sw) / static_cast<float>(tw) : 0.0f;
  v1 = th ? static_cast<float>(sh) / static_cast<float>(th) : 0.0f;
}

CTexture::CTexture(HTEXTURE texture, double px, double py, double pw, double ph, float pu0, float pv0, float pu1,
                   float pv1)
    : x(px), y(py), w(pw), h(ph), u0(pu0), v0(pv0), u1(pu1), v1(pv1), tex(texture) {}

void CTexture::GetSize(double* width, double* height) const {
  if (width) *width = w;
  if (height) *height = h;
}

void CTexture::SetHotSpot(double hx, double hy) {
  hotX = static_cast<float>(hx);
  hotY = static_cast<float>(hy);
  hasHotSpot = 1;
}

std::uint32_t AlphaColour(double alpha) {
  // Out-of-range alphas would overflow the top byte; they mean "opaque" or
  // "invisible".
  double a = std::clamp(alpha, 0.0, 1.0);
  // Adding 0.5 rounds to nearest: alpha 0.5 gives 128, so the colour is 0x80FFFFFF.
  auto byte = static_cast<std::uint32_t>(a * 255.0 + 0.5);
  return byte << 24 | 0xFFFFFFu;
}

void CTexture::Draw(const float xy[8], const float uv[8], double alpha, int blend) const {
  Quad q;
  std::uint32_t col = AlphaColour(alpha);
  for (int i = 0; i < 4; ++i) {
    q.v[i].x = xy[2 * i];
    q.v[i].y = xy[2 * i + 1];
    q.v[i].z = 0;
    q.v[i].col = col;
    q.v[i].tx = uv[2 * i];
    q.v[i].ty = uv[2 * i + 1];
  }
  q.tex = tex;
  q.blend = blend;
  quarn->Gfx_DrawQuad(&q);
}

void CTexture::Render(double px, double py, double alpha, double scale, double angle, bool additive) const {
  if (alpha == 0.0) return;
  int blend = additive ? 0 : BLEND_ALPHABLEND;

  if (hasHotSpot) {
    float fx = static_cast<float>(w) * hotX, fy = static_cast<float>(h) * hotY;
    float s = static_cast<float>(scale);
    matrix3f m, step;
    m.Translate(static_cast<float>(px), static_cast<float>(py));
    // The steps are built from the outermost inwards, so the shift by -fx, -fy acts on a corner
    // first and the picture scales and turns about its hot spot. That spot lands at px + fx * s,
    // so at angle 0 the top left corner stays at px, py.
    m.Multiply(step.Translate(fx * s, fy * s), m);
    m.Multiply(step.RotateAround(static_cast<float>(angle), 0, 0), m);
    m.Multiply(step.Scale(s, s), m);
    m.Multiply(step.Translate(-fx, -fy), m);
    RenderTransformed(m, alpha, additive);
    return;
  }

  double W = w * scale, H = h * scale;
  if (angle == 0.0) {
    double left = px, right = px + W;
    // Nothing of it reaches the game space: drawing would flip the clipped quad.
    if (right <= 0.0 || left >= kGameWidth) return;
    double ul = u0, ur = u1;
    if (left < 0.0) {
      // The texture is cut by the same share as the quad: px = -100 and W = 400 move ul a quarter
      // of the way from u0 to u1. A zero W cannot get here, as the return above catches it.
      ul = u0 + (-px / W) * (u1 - u0);
      left = 0.0;
    }
    if (right > kGameWidth) {
      // With px = 900 and W = 400, 276 pixels stick out, so ur lies 0.31 of the way from u0 to u1.
      ur = u0 + (1.0 - (px + W - kGameWidth) / W) * (u1 - u0);
      right = kGameWidth;
    }
    float l = static_cast<float>(left), r = static_cast<float>(right);
    float t = static_cast<float>(py), b = static_cast<float>(py + H);
    float fl = static_cast<float>(ul), fr = static_cast<float>(ur);
    const float xy[8] = {l, t, r, t, r, b, l, b};
    const float uv[8] = {fl, v0, fr, v0, fr, v1, fl, v1};
    Draw(xy, uv, alpha, blend);
    return;
  }

  double c = std::cos(angle), s = std::sin(angle);
  double cx[4], cy[4];
  if (rotateAboutCentre) {
    // The centre is that of the unrotated quad, so turning does not move the picture.
    double mx = px + W / 2, my = py + H / 2;
    const double dx[4] = {-W / 2, W / 2, W / 2, -W / 2};
    const double dy[4] = {-H / 2, -H / 2, H / 2, H / 2};
    for (int i = 0; i < 4; ++i) {
      cx[i] = mx + dx[i] * c - dy[i] * s;
      cy[i] = my + dx[i] * s + dy[i] * c;
    }
  } else {
    // Here px, py is the pivot and stays fixed. Corner 3 is the bottom left and corner 2 the
    // bottom right, the order uv expects.
    cx[0] = px;
    cy[0] = py;
    cx[1] = px + W * c;
    cy[1] = py + W * s;
    cx[3] = px - H * s;
    cy[3] = py + H * c;
    cx[2] = px + W * c - H * s;
    cy[2] = py + W * s + H * c;
  }
  float xy[8];
  for (int i = 0; i < 4; ++i) {
    xy[2 * i] = static_cast<float>(cx[i]);
    xy[2 * i + 1] = static_cast<float>(cy[i]);
  }
  const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
  Draw(xy, uv, alpha, blend);
}

void CTexture::RenderTransformed(matrix3f m, double alpha, bool additive) const {
  if (alpha == 0.0) return;
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The matrix receives the region's own pixels, with 0, 0 at its top left, so it must carry the
  // position too.
  const float corners[8] = {0, 0, fw, 0, fw, fh, 0, fh};
  float xy[8];
  for (int i = 0; i < 4; ++i) m.Apply(corners[2 * i], corners[2 * i + 1], &xy[2 * i], &xy[2 * i + 1]);
  const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
  Draw(xy, uv, alpha, additive ? 0 : BLEND_ALPHABLEND);
}

void CTexture::RenderPart(double px, double py, double alpha, double left, double right, double top,
                          double bottom) const {
  if (alpha == 0.0) return;
  // The bounds are fractions of the region and drive both position and texture, so the part is
  // drawn in place and unscaled. On a 200 pixel wide region, 0.25 to 0.75 covers px + 50 to px +
  // 150.
  auto X = [&](double f) { return static_cast<float>(px + w * f); };
  auto Y = [&](double f) { return static_cast<float>(py + h * f); };
  auto U = [&](double f) { return static_cast<float>(u0 + (u1 - u0) * f); };
  auto V = [&](double f) { return static_cast<float>(v0 + (v1 - v0) * f); };
  const float xy[8] = {X(left), Y(top), X(right), Y(top), X(right), Y(bottom), X(left), Y(bottom)};
  const float uv[8] = {U(left), V(top), U(right), V(top), U(right), V(bottom), U(left), V(bottom)};
  Draw(xy, uv, alpha, BLEND_ALPHABLEND);
}

void CTexture::ClearRect(int x0, int y0, int x1, int y1) const {
  int tw = quarn->Texture_GetWidth(tex, false);
  int th = quarn->Texture_GetHeight(tex, false);
  std::uint32_t* pixels = quarn->Texture_Lock(tex, false, 0, 0, 0, 0);
  if (!pixels) return;
  // The locked surface is tw pixels per row; a rectangle past it would write
  // outside the surface.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, tw);
  y1 = std::min(y1, th);
  // Coordinates count from the corner of the whole surface, not of this region, so other regions
  // on the same texture lose these pixels too. An empty or reversed rectangle clears nothing but
  // still reaches the unlock.
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) pixels[static_cast<size_t>(yy) * static_cast<size_t>(tw) + xx] = 0;
  quarn->Texture_Unlock(tex);
}
