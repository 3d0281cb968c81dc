// A picture's blocks by what they hold, and a quad drawn one to one cut into
// pieces over them: every pixel the quad covers must be covered by exactly
// one piece (or lie over a see-through block), and read the texel the whole
// quad reads there.
#include "platform/texel_cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int B = TexelCover::kBlock;

// A picture 4 blocks wide and 3 high; each block filled by `kinds` ('.'
// see-through, '#' solid, 'o' half see-through), and one texel of each
// '-' block see-through in a solid block, '+' one seen texel in an empty
// block.
struct Picture {
  int w = 4 * B, h = 3 * B;
  std::vector<std::uint32_t> px;
  explicit Picture(const char* kinds) : px(static_cast<size_t>(w * h)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const char k = kinds[(y / B) * 4 + x / B];
        const bool corner = x % B == 7 && y % B == 5;
        std::uint32_t a = 0;
        if (k == '#') a = 0xFF;
        if (k == 'o') a = 0x80;
        if (k == '-') a = corner ? 0 : 0xFF;
        if (k == '+') a = corner ? 1 : 0;
        px[static_cast<size_t>(y * w + x)] = a << 24 | static_cast<std::uint32_t>(x * 3 + y);
      }
  }
  TexelCover Cover() const {
    TexelCover c;
    c.Reset(w, h);
    c.Update(px.data(), w, PixelRect{0, 0, w, h});
    return c;
  }
};

DeviceVertex V(float x, float y, float u, float v, std::uint32_t c = 0xFFFFFFFF) {
  return DeviceVertex{x, y, 0.5f, c, u, v};
}

// Where each pixel centre of a piece reads its texel, by the piece's own
// corners (corner 0 and its edges to 1 and 3, as a GPU interpolates).
bool TexelAt(const DeviceVertex* p, double px, double py, int w, int h, int* tx, int* ty) {
  const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
  const double det = e1x * e2y - e2x * e1y;
  const double s = ((px - p[0].x) * e2y - (py - p[0].y) * e2x) / det;
  const double t = ((py - p[0].y) * e1x - (px - p[0].x) * e1y) / det;
  if (s < 0 || s >= 1 || t < 0 || t >= 1) return false;
  const double u = p[0].u + s * (p[1].u - p[0].u) + t * (p[3].u - p[0].u);
  const double v = p[0].v + s * (p[1].v - p[0].v) + t * (p[3].v - p[0].v);
  *tx = static_cast<int>(std::floor(u * w));
  *ty = static_cast<int>(std::floor(v * h));
  return true;
}

// Checks the pieces of `quad` over `pic` pixel by pixel within `area`
// (x0, y0, x1, y1, in pixels).
void ExpectPiecesCoverAsTheQuad(const Picture& pic, const TexelCover& cover, const DeviceVertex* quad, int x0,
                                int y0, int x1, int y1, const std::string& what) {
  std::vector<DeviceVertex> solid, mixed;
  ASSERT_TRUE(SplitQuadByCover(cover, quad, &solid, &mixed)) << what;
  ASSERT_EQ(solid.size() % 4, 0u);
  ASSERT_EQ(mixed.size() % 4, 0u);
  int wrong = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      int wx, wy;
      const bool inside = TexelAt(quad, cx, cy, pic.w, pic.h, &wx, &wy);
      int hits = 0, hx = -1, hy = -1;
      bool in_solid = false;
      for (auto* list : {&solid, &mixed})
        for (size_t i = 0; i < list->size(); i += 4) {
          int tx, ty;
          if (TexelAt(list->data() + i, cx, cy, pic.w, pic.h, &tx, &ty)) {
            ++hits;
            hx = tx;
            hy = ty;
            in_solid = list == &solid;
          }
        }
      if (!inside) {
        wrong += hits != 0;
        continue;
      }
      const Cover k = cover.At(wx / B, wy / B);
      if (k == Cover::Empty) {
        wrong += hits != 0;
      } else {
        const bool ok = hits == 1 && hx == wx && hy == wy && in_solid == (k == Cover::Solid);
        if (!ok && wrong < 5)
          ADD_FAILURE() << what << ": pixel " << x << "," << y << " hits " << hits << " texel " << hx << ","
                        << hy << " want " << wx << "," << wy;
        wrong += !ok;
      }
    }
  EXPECT_EQ(wrong, 0) << what;
}

TEST(TexelCover, BlocksAreSeeThroughSolidOrMixed) {
  Picture pic("#.o-"
              "+#.."
              "o.##");
  TexelCover c = pic.Cover();
  ASSERT_EQ(c.columns(), 4);
  ASSERT_EQ(c.rows(), 3);
  const Cover want[3][4] = {{Cover::Solid, Cover::Empty, Cover::Mixed, Cover::Mixed},
                            {Cover::Mixed, Cover::Solid, Cover::Empty, Cover::Empty},
                            {Cover::Mixed, Cover::Empty, Cover::Solid, Cover::Solid}};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c.At(k, r), want[r][k]) << k << "," << r;

  // A new picture is see-through; a change is seen in the blocks it touches.
  const int w = 4 * B - 5, h = 3 * B;  // a last column narrower than a block
  std::vector<std::uint32_t> px(static_cast<size_t>(w * h), 0);
  TexelCover fresh;
  fresh.Reset(w, h);
  ASSERT_EQ(fresh.columns(), 4);
  EXPECT_EQ(fresh.At(3, 0), Cover::Empty);
  px[static_cast<size_t>(2 * w + 3 * B + 1)] = 0xFF000000;
  fresh.Update(px.data(), w, PixelRect{3 * B + 1, 2, 1, 1});
  EXPECT_EQ(fresh.At(3, 0), Cover::Mixed);
  EXPECT_EQ(fresh.At(2, 0), Cover::Empty);
  for (std::uint32_t& p : px) p = 0xFF000000;
  fresh.Update(px.data(), w, PixelRect{0, 0, w, h});
  EXPECT_EQ(fresh.At(3, 2), Cover::Solid);  // its texels past the edge do not count
}

TEST(TexelCover, PiecesCoverWhatTheQuadCoversOnce) {
  const Picture pic("#.o-"
                    "##.o"
                    "o.##");
  const TexelCover cover = pic.Cover();
  const float W = static_cast<float>(pic.w), H = static_cast<float>(pic.h);
  // The whole picture at (10, 20), one to one.
  const DeviceVertex plain[4] = {V(10, 20, 0, 0), V(10 + W, 20, 1, 0), V(10 + W, 20 + H, 1, 1),
                                 V(10, 20 + H, 0, 1)};
  ExpectPiecesCoverAsTheQuad(pic, cover, plain, 0, 10, 160, 130, "plain");
  // Mirrored left to right.
  const DeviceVertex mirrored[4] = {V(10, 20, 1, 0), V(10 + W, 20, 0, 0), V(10 + W, 20 + H, 0, 1),
                                    V(10, 20 + H, 1, 1)};
  ExpectPiecesCoverAsTheQuad(pic, cover, mirrored, 0, 10, 160, 130, "mirrored");
  // Turned a quarter: the picture's top runs down the screen's right side.
  const DeviceVertex turned[4] = {V(10 + H, 20, 0, 0), V(10 + H, 20 + W, 1, 0), V(10, 20 + W, 1, 1),
                                  V(10, 20, 0, 1)};
  ExpectPiecesCoverAsTheQuad(pic, cover, turned, 0, 10, 140, 160, "turned");
  // Part of the picture, from mid-block to mid-block, at a far offset.
  const float u0 = 13 / W, u1 = 101 / W, v0 = 9 / H, v1 = 83 / H;
  const DeviceVertex part[4] = {V(300, 400, u0, v0), V(388, 400, u1, v0), V(388, 474, u1, v1),
                                V(300, 474, u0, v1)};
  ExpectPiecesCoverAsTheQuad(pic, cover, part, 290, 390, 400, 480, "part");
  // A see-through colour still leaves the see-through blocks out; whether
  // solid blocks go unblended is the caller's choice: one list for both.
  DeviceVertex faded[4];
  for (int i = 0; i < 4; ++i) faded[i] = plain[i], faded[i].color = 0x80FFFFFF;
  std::vector<DeviceVertex> all;
  ASSERT_TRUE(SplitQuadByCover(cover, faded, &all, &all));
  double area = 0;
  for (size_t i = 0; i < all.size(); i += 4) {
    area += (all[i + 1].x - all[i].x) * (all[i + 3].y - all[i].y);
    EXPECT_EQ(all[i].color, 0x80FFFFFFu);
  }
  EXPECT_EQ(area, 9.0 * B * B);  // the nine blocks that are not see-through
}

TEST(TexelCover, QuadsItCannotCutAreLeftWhole) {
  const Picture pic("####"
                    "####"
                    "####");
  const TexelCover cover = pic.Cover();
  const float W = static_cast<float>(pic.w), H = static_cast<float>(pic.h);
  struct Case {
    const char* name;
    DeviceVertex q[4];
  };
  const Case cases[] = {
      {"corners of two colours", {V(0, 0, 0, 0), V(W, 0, 1, 0), V(W, H, 1, 1), V(0, H, 0, 1, 0xFF00FF00)}},
      {"not a parallelogram", {V(0, 0, 0, 0), V(W, 0, 1, 0), V(W + 9, H, 1, 1), V(0, H, 0, 1)}},
      {"texels past the picture's edge", {V(0, 0, 0, 0), V(W, 0, 1.5f, 0), V(W, H, 1.5f, 1), V(0, H, 0, 1)}},
      {"a block or so", {V(0, 0, 0, 0), V(40, 0, 40 / W, 0), V(40, 40, 40 / W, 40 / H), V(0, 40, 0, 40 / H)}},
  };
  for (const Case& c : cases) {
    std::vector<DeviceVertex> solid, mixed;
    EXPECT_FALSE(SplitQuadByCover(cover, c.q, &solid, &mixed)) << c.name;
    EXPECT_TRUE(solid.empty() && mixed.empty()) << c.name;
  }
  TexelCover none;  // a render target's: nothing known
  std::vector<DeviceVertex> solid, mixed;
  EXPECT_FALSE(SplitQuadByCover(none, cases[0].q, &solid, &mixed));
}

}  // namespace
