// Texture regions: whole pictures, horizontal clipping, colour and blend, hot spots, rotation, part draws, ClearRect.
#include "framework/texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/fake_quarn.h"

namespace {

// Draws texture regions through a fake engine that records each quad, then checks the corners,
// texture coordinates, colour and blend of what was recorded. Corners run top-left, top-right,
// bottom-right, bottom-left. Quads pile up until a test clears the list, so later checks index
// into it by draw order. The game space is 1024 wide, and only draws with neither rotation nor hot
// spot are cut to it.
class TextureTest : public ::testing::Test {
 protected:
  FakeQuarnScope fq;
  // A 100x50 picture on a 128x64 surface.
  CTexture* Picture() {
    fq->AddTexture("pic.png", 100, 50, 128, 64);
    // The fixture owns the region; a second call would destroy the one returned before.
    picture_ = std::make_unique<CTexture>(fq->Texture_Load("pic.png", 0, false));
    return picture_.get();
  }
  // Declared after the fake engine, so the region is destroyed while the engine still exists.
  std::unique_ptr<CTexture> picture_;
};

void ExpectCorner(const Vertex& v, float x, float y, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-3f) << what;
  EXPECT_NEAR(v.y, y, 1e-3f) << what;
}

TEST_F(TextureTest, WholePictureCoversTheSourcePartOfTheSurface) {
  CTexture* t = Picture();
  double w = 0, h = 0;
  t->GetSize(&w, &h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(t->x, -1);
  EXPECT_EQ(t->y, -1);
  // The texture coordinates stop where the picture ends, at 100/128 = 0.78125, so the unused rest
  // of the surface is not drawn.
  EXPECT_FLOAT_EQ(t->u1, 100.0f / 128.0f);
  EXPECT_FLOAT_EQ(t->v1, 50.0f / 64.0f);
  EXPECT_EQ(t->u0, 0);
  EXPECT_EQ(t->rotateAboutCentre, 1);
  EXPECT_EQ(t->hasHotSpot, 0);
}

TEST_F(TextureTest, UnrotatedDrawClipsHorizontallyWithUInProportion) {
  // Region 100 wide, u 0.2 .. 0.6.
  CTexture t(7, 0, 0, 100, 40, 0.2f, 0.1f, 0.6f, 0.5f);
  // In the last case the width is 1100, from -10 to 1090. Cutting 10 on the left moves u to 0.2 +
  // 0.4 * 10/1100 = 0.20364; cutting 66 on the right moves it to 0.6 - 0.4 * 66/1100 = 0.576.
  struct Case { double x, scale; float left, right, uLeft, uRight; } cases[] = {
      {10, 1, 10, 110, 0.2f, 0.6f},         // inside: untouched
      {-50, 1, 0, 50, 0.4f, 0.6f},          // right half, u from the middle
      {974, 1, 974, 1024, 0.2f, 0.4f},      // ends exactly at 1024
      {-100, 2, 0, 100, 0.4f, 0.6f},        // scaled: W = 200
      {-10, 11, 0, 1024, 0.2036364f, 0.5759999f},  // both edges cut
  };
  for (const auto& c : cases) {
    fq->quads.clear();
    t.Render(c.x, 30, 1, c.scale);
    ASSERT_EQ(fq->quads.size(), 1u) << c.x;
    const Quad& q = fq->quads[0];
    ExpectCorner(q.v[0], c.left, 30, "top-left");
    ExpectCorner(q.v[1], c.right, 30, "top-right");
    ExpectCorner(q.v[2], c.right, static_cast<float>(30 + 40 * c.scale), "bottom-right");
    ExpectCorner(q.v[3], c.left, static_cast<float>(30 + 40 * c.scale), "bottom-left");
    EXPECT_NEAR(q.v[0].tx, c.uLeft, 1e-5f) << c.x;
    EXPECT_NEAR(q.v[3].tx, c.uLeft, 1e-5f) << c.x;
    EXPECT_NEAR(q.v[1].tx, c.uRight, 1e-5f) << c.x;
    EXPECT_NEAR(q.v[2].tx, c.uRight, 1e-5f) << c.x;
    EXPECT_FLOAT_EQ(q.v[0].ty, 0.1f);
    EXPECT_FLOAT_EQ(q.v[2].ty, 0.5f);
    EXPECT_EQ(q.tex, 7u);
  }
  // Wholly outside the game space: nothing, not a flipped quad.
  fq->quads.clear();
  // At -100 the right edge lies exactly on 0, and at 1024 the left edge lies on the border; merely
  // touching the game space counts as outside.
  for (double x : {-100.0, -150.0, 1024.0, 2000.0}) t.Render(x, 0);
  EXPECT_TRUE(fq->quads.empty());
  // No vertical clipping.
  t.Render(0, -30);
  ASSERT_EQ(fq->quads.size(), 1u);
  EXPECT_FLOAT_EQ(fq->quads[0].v[0].y, -30);
}

TEST_F(TextureTest, ColourAndBlendOfEveryDraw) {
  CTexture t(3, 0, 0, 10, 10, 0, 0, 1, 1);
  // Alpha is held to the range 0 to 1 before it becomes the top byte. Both 0.001 and -1 end as a
  // zero byte and yet still produce a quad; only exactly 0 skips the draw.
  struct Case { double alpha; std::uint32_t col; } cases[] = {
      {1.0, 0xFFFFFFFF}, {0.5, 0x80FFFFFF}, {0.001, 0x00FFFFFF}, {2.0, 0xFFFFFFFF}, {-1.0, 0x00FFFFFF}};
  for (const auto& c : cases) {
    fq->quads.clear();
    t.Render(0, 0, c.alpha, 1, 0, false);
    t.Render(0, 0, c.alpha, 1, 0.5, true);
    matrix3f m;
    t.RenderTransformed(m.Translate(1, 1), c.alpha, true);
    t.RenderPart(0, 0, c.alpha, 0, 1, 0, 1);
    ASSERT_EQ(fq->quads.size(), 4u);
    // In the order of the four draws above: passing true as the last argument gives blend 0 in
    // place of BLEND_ALPHABLEND, and RenderPart takes no such argument.
    const int blends[] = {BLEND_ALPHABLEND, 0, 0, BLEND_ALPHABLEND};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(fq->quads[i].blend, blends[i]) << i;
      for (const Vertex& v : fq->quads[i].v) {
        EXPECT_EQ(v.col, c.col) << c.alpha;
        EXPECT_EQ(v.z, 0);
      }
    }
  }
  // Alpha exactly 0 draws nothing, whatever the operation.
  fq->quads.clear();
  // From here Render goes by way of the hot spot, so the zero-alpha rule is checked there as well.
  t.SetHotSpot(0.5, 0.5);
  t.Render(0, 0, 0.0);
  matrix3f m;
  t.RenderTransformed(m.Scale(1, 1), 0.0);
  t.RenderPart(0, 0, 0.0, 0, 1, 0, 1);
  EXPECT_TRUE(fq->quads.empty());
}

TEST_F(TextureTest, HotSpotIsThePivotOfScaleAndRotation) {
  CTexture t(1, 0, 0, 100, 40, 0, 0, 1, 1);
  t.SetHotSpot(0.5, 0.35);
  // Angle 0: top-left at (x, y), scaled.
  t.Render(200, 100, 1, 2, 0);
  ASSERT_EQ(fq->quads.size(), 1u);
  ExpectCorner(fq->quads[0].v[0], 200, 100, "top-left");
  ExpectCorner(fq->quads[0].v[2], 400, 180, "bottom-right");
  // Half a turn about (200 + 0.5*100*2, 100 + 0.35*40*2) = (300, 128).
  t.Render(200, 100, 1, 2, std::numbers::pi);
  ASSERT_EQ(fq->quads.size(), 2u);
  const Quad& q = fq->quads[1];
  // Half a turn mirrors each corner through the pivot: (200, 100) becomes (2*300 - 200, 2*128 -
  // 100) = (400, 156).
  ExpectCorner(q.v[0], 400, 156, "top-left turned");
  ExpectCorner(q.v[2], 200, 76, "bottom-right turned");
  // Never clipped, even across the edge of the game space.
  fq->quads.clear();
  t.Render(-80, 0, 1, 1, 0);
  ASSERT_EQ(fq->quads.size(), 1u);
  ExpectCorner(fq->quads[0].v[0], -80, 0, "hot-spot draws are not clipped");
}

TEST_F(TextureTest, RotationWithoutHotSpotTurnsAboutCentreOrCorner) {
  CTexture t(1, 0, 0, 100, 40, 0, 0, 1, 1);
  // With y pointing down, a quarter turn takes an offset (dx, dy) from the pivot to (-dy, dx). The
  // top-left corner is (-50, -20) from the centre, so it lands at (30 + 20, 30 - 50) = (50, -20).
  const double a = std::numbers::pi / 2;
  t.Render(-20, 10, 1, 1, a);  // about the centre (30, 30); never clipped
  ASSERT_EQ(fq->quads.size(), 1u);
  ExpectCorner(fq->quads[0].v[0], 50, -20, "centre: top-left");
  ExpectCorner(fq->quads[0].v[1], 50, 80, "centre: top-right");
  ExpectCorner(fq->quads[0].v[2], 10, 80, "centre: bottom-right");
  ExpectCorner(fq->quads[0].v[3], 10, -20, "centre: bottom-left");
  t.rotateAboutCentre = 0;
  t.Render(200, 10, 1, 2, a);  // about (200, 10), W = 200, H = 80
  ASSERT_EQ(fq->quads.size(), 2u);
  ExpectCorner(fq->quads[1].v[0], 200, 10, "corner: top-left");
  ExpectCorner(fq->quads[1].v[1], 200, 210, "corner: top-right");
  ExpectCorner(fq->quads[1].v[2], 120, 210, "corner: bottom-right");
  ExpectCorner(fq->quads[1].v[3], 120, 10, "corner: bottom-left");
  // Texture coordinates stay with their corners, so the picture turns with the quad.
  EXPECT_EQ(fq->quads[1].v[1].tx, 1);
  EXPECT_EQ(fq->quads[1].v[3].ty, 1);
}

TEST_F(TextureTest, RenderTransformedAndRenderPart) {
  CTexture t(1, 0, 0, 100, 40, 0.2f, 0.0f, 0.6f, 0.8f);
  matrix3f s, m;
  s.Scale(2, 2);
  m.Translate(10, 5);
  // Scales first, then moves: the far corner is (100*2 + 10, 40*2 + 5) = (210, 85). The other
  // order would double the offset as well. The result goes into a matrix that is also an operand.
  m.Multiply(s, m);
  t.RenderTransformed(m);
  ASSERT_EQ(fq->quads.size(), 1u);
  ExpectCorner(fq->quads[0].v[0], 10, 5, "transformed top-left");
  ExpectCorner(fq->quads[0].v[2], 210, 85, "transformed bottom-right");
  EXPECT_FLOAT_EQ(fq->quads[0].v[2].tx, 0.6f);

  // After alpha come the left, right, top and bottom limits as fractions of the region.
  t.RenderPart(50, 60, 1, 0, 0.5, 0, 1);  // the left half in place
  t.RenderPart(50, 60, 1, 0.25, 1, 0.5, 1);
  ASSERT_EQ(fq->quads.size(), 3u);
  const Quad& l = fq->quads[1];
  ExpectCorner(l.v[0], 50, 60, "left half top-left");
  ExpectCorner(l.v[2], 100, 100, "left half bottom-right");
  EXPECT_FLOAT_EQ(l.v[0].tx, 0.2f);
  EXPECT_FLOAT_EQ(l.v[1].tx, 0.4f);
  EXPECT_FLOAT_EQ(l.v[2].ty, 0.8f);
  const Quad& p = fq->quads[2];
  // The part keeps its place within the whole: 50 + 0.25*100 = 75 and 60 + 0.5*40 = 80. Its u
  // starts at 0.2 + 0.25*0.4 = 0.3 and its v at 0.5*0.8 = 0.4.
  ExpectCorner(p.v[0], 75, 80, "part top-left");
  EXPECT_FLOAT_EQ(p.v[0].tx, 0.3f);
  EXPECT_FLOAT_EQ(p.v[0].ty, 0.4f);
}

TEST_F(TextureTest, ClearRectUsesTheSurfaceRowsAndClamps) {
  HTEXTURE h = fq->Texture_Create(8, 4);
  auto& px = fq->textures[h].pixels;
  // One 32-bit value for each of the 8 * 4 pixels, all set so that cleared ones stand out.
  px.assign(32, 0xFFFFFFFF);
  CTexture t(h);
  t.ClearRect(2, 1, 4, 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // The right and bottom limits are exclusive: columns 2 and 3 of rows 1 and 2 are cleared.
      bool cleared = x >= 2 && x < 4 && y >= 1 && y < 3;
      EXPECT_EQ(px[y * 8 + x], cleared ? 0u : 0xFFFFFFFFu) << x << "," << y;
    }
  px.assign(32, 0xFFFFFFFF);
  t.ClearRect(-5, -5, 1024, 768);  // far past the 8x4 surface
  for (auto p : px) EXPECT_EQ(p, 0u);
  EXPECT_EQ(px.size(), 32u);
  // A texture that cannot be locked: nothing happens.
  CTexture gone(999, 0, 0, 8, 8, 0, 0, 1, 1);
  gone.ClearRect(0, 0, 8, 8);
}

TEST_F(TextureTest, NullRegionHelpersDrawNothing) {
  CTexture* none = nullptr;
  TexRender(none, 0, 0);
  matrix3f m;
  TexRenderTransformed(none, m.Scale(1, 1));
  TexRenderPart(none, 0, 0, 1, 0, 1, 0, 1);
  TexSetHotSpot(none, 0.5, 0.5);
  TexClearRect(none, 0, 0, 1, 1);
  // TexGetSize must write zeros over these for a null region, not leave them as they were.
  double w = 5, h = 5;
  TexGetSize(none, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(fq->quads.empty());
  CTexture* t = Picture();
  // The same helper does draw a real region, so the empty list above comes from the null pointer.
  TexRender(t, 0, 0);
  EXPECT_EQ(fq->quads.size(), 1u);
}

}  // namespace
