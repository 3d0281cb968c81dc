// CTexture: the drawable of the whole game, a rectangle of an engine texture
// with its size in pixels and its texture coordinates.
//
// A region covers either a whole picture or one named rectangle of a texture
// pack. The resource manager makes and owns every region; callers keep plain
// pointers and draw them:
//
//   CTexture* t = g_ResourceManager->GetTexture("graph\\logo.png", false);
//   TexRender(t, 100, 50);                 // null-safe: a missing picture draws nothing
//   TexRender(t, 100, 50, 0.5, 2.0, 0.3);  // alpha, scale, angle in radians
//
// Every draw is one quad through quarn->Gfx_DrawQuad, white with the alpha in
// the top byte, alpha blending (or additive when asked). Use the Tex* helpers
// below rather than calling members through a pointer that may be null.
//
// What it does NOT do: it never loads or frees its engine texture (the
// resource manager does), and it clips only unrotated, hot-spot-less draws,
// and only horizontally to the 1024-pixel game space.
#pragma once

#include <cstdint>

#include "engine/quarn.h"
#include "framework/effects/matrix3f.h"

class CTexture {
 public:
  // A whole picture: position (-1, -1), the source picture's size, texture
  // coordinates from 0 to source size / surface size.
  explicit CTexture(HTEXTURE texture);
  // A rectangle (x, y, w, h pixels) of an engine texture with its coordinates.
  CTexture(HTEXTURE texture, double x, double y, double w, double h, float u0, float v0, float u1, float v1);

  void GetSize(double* width, double* height) const;
  void SetHotSpot(double x, double y);

  void Render(double x, double y, double alpha = 1.0, double scale = 1.0, double angle = 0.0,
              bool additive = false) const;
  void RenderTransformed(matrix3f transform, double alpha = 1.0, bool additive = false) const;
  void RenderPart(double x, double y, double alpha, double left, double right, double top, double bottom) const;
  // Zeroes the pixels x0 <= x < x1, y0 <= y < y1 of the engine texture
  // (clamped to its surface).
  void ClearRect(int x0, int y0, int x1, int y1) const;

  std::uint8_t packRegion = 0;         // cut out of a texture pack; the engine texture is the pack's
  std::uint8_t rotateAboutCentre = 1;  // clear: unrotated-hot-spot-less draws turn about the top-left
  double x = -1, y = -1;               // position inside the picture (-1, -1: whole picture)
  double w = 0, h = 0;                 // size in pixels
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  HTEXTURE tex = 0;
  std::uint8_t hasHotSpot = 0;
  float hotX = 0, hotY = 0;            // fractions of w and h

 private:
  void Draw(const float xy[8], const float uv[8], double alpha, int blend) const;
};

// Vertex colour of a draw: white with alpha * 255 (rounded) in the top byte,
// alpha clamped to 0..1.
std::uint32_t AlphaColour(double alpha);

// Null-safe access to a region that may be missing (a failed load).
inline void TexRender(const CTexture* t, double x, double y, double alpha = 1.0, double scale = 1.0,
                      double angle = 0.0, bool additive = false) {
  if (t) t->Render(x, y, alpha, scale, angle, additive);
}
inline void TexRenderTransformed(const CTexture* t, const matrix3f& m, double alpha = 1.0, bool additive = false) {
  if (t) t->RenderTransformed(m, alpha, additive);
}
inline void TexRenderPart(const CTexture* t, double x, double y, double alpha, double left, double right, double top,
                          double bottom) {
  if (t) t->RenderPart(x, y, alpha, left, right, top, bottom);
}
// Writes 0 x 0 for a missing region.
inline void TexGetSize(const CTexture* t, double* w, double* h) {
  if (t) {
    t->GetSize(w, h);
    return;
  }
  if (w) *w = 0;
  if (h) *h = 0;
}
inline void TexSetHotSpot(CTexture* t, double x, double y) {
  if (t) t->SetHotSpot(x, y);
}
inline void TexClearRect(const CTexture* t, int x0, int y0, int x1, int y1) {
  if (t) t->ClearRect(x0, y0, x1, y1);
}
