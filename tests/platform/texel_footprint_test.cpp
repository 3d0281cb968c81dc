// How a run of quads meets the pixels: one to one, evenly scaled or
// stretched, through the projection and viewport the device draws with.
#include "platform/texel_footprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The engine's screen projection for a 1024 x 768 game space on a back
// buffer of that size (game y down, GL window y up).
FootprintView Screen(int tw, int th) {
  FootprintView v;
  Matrix4& m = v.view_projection;
  m.m[0][0] = 2.0f / 1024;
  m.m[1][1] = -2.0f / 768;
  m.m[3][0] = -1;
  m.m[3][1] = 1;
  v.viewport = PixelRect{0, 0, 1024, 768};
  v.texture_width = tw;
  v.texture_height = th;
  return v;
}

// A quad of the texture's region (u0, v0)-(u1, v1) placed by its top-left
// corner, size and a turn about its centre.
std::vector<DeviceVertex> Quad(float x, float y, float w, float h, float angle = 0, float u0 = 0, float v0 = 0,
                               float u1 = 1, float v1 = 1) {
  const float cx = x + w / 2, cy = y + h / 2, c = std::cos(angle), s = std::sin(angle);
  const float dx[4] = {-w / 2, w / 2, w / 2, -w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  std::vector<DeviceVertex> q(4);
  for (int i = 0; i < 4; ++i)
    q[i] = DeviceVertex{cx + dx[i] * c - dy[i] * s, cy + dx[i] * s + dy[i] * c, 0, 0xFFFFFFFF, us[i], vs[i]};
  return q;
}

TEST(TexelFootprint, QuadsAreSortedByHowTheirTexelsMeetThePixels) {
  struct Case {
    const char* name;
    std::vector<DeviceVertex> quad;
    TexelFootprint want;
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {"one to one on whole pixels", Quad(10, 20, 64, 64), TexelFootprint::Exact},
      {"a region of a larger picture", Quad(100, 7, 30, 40, 0, 16 / 64.0f, 8 / 64.0f, 46 / 64.0f, 48 / 64.0f),
       TexelFootprint::Exact},
      {"mirrored", Quad(10, 20, 64, 64, 0, 1, 0, 0, 1), TexelFootprint::Exact},
      {"a quarter turn", Quad(10, 20, 64, 64, pi / 2), TexelFootprint::Exact},
      {"half a pixel off", Quad(10.5f, 20, 64, 64), TexelFootprint::Isotropic},
      {"half size", Quad(10, 20, 32, 32), TexelFootprint::Isotropic},
      {"half size, turned", Quad(10, 20, 32, 32, 0.3f), TexelFootprint::Isotropic},
      {"twice as wide as high", Quad(10, 20, 128, 64), TexelFootprint::Anisotropic},
      {"squeezed and turned", Quad(10, 20, 16, 64, 0.7f), TexelFootprint::Anisotropic},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyFootprint(Screen(64, 64), c.quad.data(), 24, 16, Primitive::Quads, 1), c.want) << c.name;
}

TEST(TexelFootprint, ARunIsAsStretchedAsItsMostStretchedQuad) {
  std::vector<DeviceVertex> run = Quad(0, 0, 64, 64);
  for (const auto& q : {Quad(64, 0, 64, 64), Quad(0, 64, 32, 32), Quad(200, 0, 64, 16)}) {
    run.insert(run.end(), q.begin(), q.end());
  }
  const FootprintView v = Screen(64, 64);
  EXPECT_EQ(ClassifyFootprint(v, run.data(), 24, 16, Primitive::Quads, 2), TexelFootprint::Exact);
  EXPECT_EQ(ClassifyFootprint(v, run.data(), 24, 16, Primitive::Quads, 3), TexelFootprint::Isotropic);
  EXPECT_EQ(ClassifyFootprint(v, run.data(), 24, 16, Primitive::Quads, 4), TexelFootprint::Anisotropic);
  // A quad folded out of its parallelogram is no flat picture.
  std::vector<DeviceVertex> bent = Quad(0, 0, 64, 64);
  bent[2].x += 9;
  EXPECT_EQ(ClassifyFootprint(v, bent.data(), 24, 16, Primitive::Quads, 1), TexelFootprint::Anisotropic);
}

TEST(TexelFootprint, PerspectiveAndLinesAreNeverTakenAsFlat) {
  std::vector<DeviceVertex> q = Quad(10, 20, 64, 64);
  FootprintView v = Screen(64, 64);
  EXPECT_EQ(ClassifyFootprint(v, q.data(), 24, 16, Primitive::Lines, 2), TexelFootprint::Anisotropic);
  v.view_projection.m[2][3] = 1;  // w from z: a perspective divide
  EXPECT_EQ(ClassifyFootprint(v, q.data(), 24, 16, Primitive::Quads, 1), TexelFootprint::Anisotropic);
  // The second texture of a cross-fade vertex sits at byte 24.
  struct Dual {
    float x, y, z;
    std::uint32_t c;
    float u1, v1, u2, v2;
  } d[4];
  for (int i = 0; i < 4; ++i) d[i] = Dual{q[i].x, q[i].y, 0, 0, q[i].u, q[i].v, q[i].u * 2, q[i].v};
  EXPECT_EQ(ClassifyFootprint(Screen(64, 64), d, 32, 16, Primitive::Quads, 1), TexelFootprint::Exact);
  EXPECT_EQ(ClassifyFootprint(Screen(64, 64), d, 32, 24, Primitive::Quads, 1), TexelFootprint::Anisotropic);
}

}  // namespace
