// matrix3f: the small affine transform that places a sprite rotated, scaled
// or moved in the game space.
//
// Points are row vectors: [x, y, 1] * M, so the translation sits in the last
// row and x' = x*m[0][0] + y*m[1][0] + m[2][0]. Chaining reads left to right
// in the order the steps are applied:
//
//   matrix3f s, t, m;
//   s.Scale(2, 2);
//   t.Translate(5, 0);
//   t.Multiply(s, m);          // m = s * t: scale first, then move
//   m.Apply(1, 1, &x, &y);     // (7, 2)
//
// The type deliberately has no value-setting constructor (it is plain data):
// fill it with one of the builders before use. Arithmetic is single precision,
// except sine and cosine, which are taken in double precision and stored as
// floats so that a run gives the same pixels everywhere.
//
// What it does NOT do: no inversion, no projection (the third column is only
// ever 0, 0, 1).
#pragma once

#include <cmath>

struct matrix3f {
  float m[3][3];

  matrix3f& Assign(const matrix3f& source) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = source.m[r][c];
    return *this;
  }

  // out = rhs * this: applying out applies rhs first, then this. The product
  // goes through a temporary, so out may be this or rhs.
  matrix3f& Multiply(const matrix3f& rhs, matrix3f& out) const {
    matrix3f p;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        float s = 0;
        for (int k = 0; k < 3; ++k) s += rhs.m[r][k] * m[k][c];
        p.m[r][c] = s;
      }
    return out.Assign(p);
  }

  matrix3f& Scale(float sx, float sy) {
    Set(sx, 0, 0, 0, sy, 0, 0, 0, 1);
    return *this;
  }

  matrix3f& Translate(float tx, float ty) {
    Set(1, 0, 0, 0, 1, 0, tx, ty, 1);
    return *this;
  }

  // T(-px, -py) * R(angle) * T(px, py). With y pointing down a positive angle
  // turns clockwise on screen.
  matrix3f& RotateAround(float angle, float px, float py) {
    float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    matrix3f to, rot, back;
    to.Translate(-px, -py);
    rot.Set(c, s, 0, -s, c, 0, 0, 0, 1);
    back.Translate(px, py);
    back.Multiply(rot, *this);   // rot * back
    return Multiply(to, *this);  // to * rot * back
  }

  void Apply(float x, float y, float* ox, float* oy) const {
    float nx = x * m[0][0] + y * m[1][0] + m[2][0];
    float ny = x * m[0][1] + y * m[1][1] + m[2][1];
    if (ox) *ox = nx;
    if (oy) *oy = ny;
  }

 private:
  void Set(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    m[0][0] = a; m[0][1] = b; m[0][2] = c;
    m[1][0] = d; m[1][1] = e; m[1][2] = f;
    m[2][0] = g; m[2][1] = h; m[2][2] = i;
  }
};
