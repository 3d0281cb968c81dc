// Small drawing helpers shared by the standard widgets: a quad over a
// rectangle, textured with a picture's region or plain, in one colour.
#pragma once

#include <cstdint>

#include "engine/quarn.h"
#include "framework/texture.h"

// Corners top left, top right, bottom right, bottom left; the picture's
// texture coordinates, cut horizontally at uRight (a fraction of the region).
inline Quad RectQuad(const CTexture* t, double x1, double y1, double x2, double y2, std::uint32_t colour,
                     double uRight = 1.0) {
  Quad q;
  const float xs[4] = {static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x2), static_cast<float>(x1)};
  const float ys[4] = {static_cast<float>(y1), static_cast<float>(y1), static_cast<float>(y2), static_cast<float>(y2)};
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (t) {
    u0 = t->u0;
    v0 = t->v0;
    u1 = static_cast<float>(t->u0 + (t->u1 - t->u0) * uRight);
    v1 = t->v1;
    q.tex = t->tex;
  }
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    q.v[i].x = xs[i];
    q.v[i].y = ys[i];
    q.v[i].col = colour;
    q.v[i].tx = us[i];
    q.v[i].ty = vs[i];
  }
  q.blend = BLEND_ALPHABLEND;
  return q;
}

inline void DrawRectQuad(const CTexture* t, double x1, double y1, double x2, double y2, std::uint32_t colour,
                         double uRight = 1.0) {
  Quad q = RectQuad(t, x1, y1, x2, y2, colour, uRight);
  quarn->Gfx_DrawQuad(&q);
}

// Alignments of texts in widgets: 0 left/top, 1 centre, 2 right/bottom.
inline double AlignIn(int align, double from, double to, double extent) {
  if (align == 1) return (from + to) / 2 - extent / 2;
  if (align == 2) return to - extent;
  return from;
}
