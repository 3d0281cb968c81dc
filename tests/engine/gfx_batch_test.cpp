// The batch on the recording backend: flush rules, primitive counts, blends
// as whole pipeline states, scenes and targets, view transform, clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/engine_fixture.h"

namespace {

using Draw = RecordingDevice::Draw;
using ColorOp = PipelineState::ColorOp;

// The corners run clockwise from the top left, with y growing downwards: (x, 0), (x + 10, 0), (x +
// 10, 10), (x, 10). A test that passes a different x for each quad can later tell the recorded
// draws apart by their first vertex.
Quad MakeQuad(HTEXTURE tex, int blend, float x = 0) {
  Quad q;
  const float xs[4] = {x, x + 10, x + 10, x};
  const float ys[4] = {0, 0, 10, 10};
  for (int i = 0; i < 4; ++i) q.v[i] = Vertex{xs[i], ys[i], 0.5f, 0xFFFFFFFF, 0, 0};
  q.tex = tex;
  q.blend = blend;
  return q;
}

// Multiplies the row vector (x, y, 0, 1) by m. There is no divide by w, so the result holds only
// for affine matrices, which is enough for the 2D views and projections here.
void Apply(const Matrix4& m, float x, float y, float* ox, float* oy) {
  *ox = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
  *oy = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
}

class GfxBatchTest : public EngineTest {
 protected:
  // The engine has to be running before it can hand out textures, so Initiate comes before
  // Texture_Create. The recorded draws are cleared last, so that a test counts only its own.
  void SetUp() override {
    EngineTest::SetUp();
    Initiate();
    a = quarn->Texture_Create(16, 16);
    b = quarn->Texture_Create(16, 16);
    device.draws.clear();
  }
  // Two textures of the same size, so that switching between them changes nothing but the handle.
  HTEXTURE a = 0, b = 0;
};

// A full batch goes out by itself and the rest waits for Gfx_EndScene: 2500 quads give draws of
// 1000, 1000 and, at the end of the scene, 500.
TEST_F(GfxBatchTest, SameStateQuadsFlushWhenFull) {
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  Quad q = MakeQuad(a, BLEND_DEFAULT);
  for (int i = 0; i < 2500; ++i) quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  ASSERT_EQ(device.draws.size(), 3u);
  const int expected[3] = {1000, 1000, 500};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(device.draws[i].count, expected[i]);
    EXPECT_EQ(device.draws[i].primitive, Primitive::Quads);
    EXPECT_EQ(device.draws[i].texture0, a);
  }
  EXPECT_EQ(device.presents, 1);
  // The static index buffer: two triangles per quad.
  ASSERT_EQ(device.indices.size(), 6000u);
  // Quad 7 starts at vertex 7 * 4 = 28 and at index 7 * 6 = 42. Its two triangles are corners 0,
  // 1, 2 and 2, 3, 0, so they share the diagonal from 28 to 30.
  const std::uint16_t q7[6] = {28, 29, 30, 30, 31, 28};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(device.indices[42 + i], q7[i]);
}

TEST_F(GfxBatchTest, TextureAndBlendChangesSplitTheBatch) {
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  for (int i = 0; i < 6; ++i) {
    // The texture alternates, so no quad can join the one before it. The x of i shows that the six
    // draws come out in the order they were submitted.
    Quad q = MakeQuad(i % 2 ? b : a, BLEND_DEFAULT, static_cast<float>(i));
    quarn->Gfx_DrawQuad(&q);
  }
  quarn->Gfx_EndScene();
  ASSERT_EQ(device.draws.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(device.draws[i].count, 1);
    EXPECT_EQ(device.draws[i].texture0, i % 2 ? b : a);
    EXPECT_EQ(device.draws[i].vertices[0].x, static_cast<float>(i));
  }

  device.draws.clear();
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  // Same texture, different blend: the two quads with blend 0 share a draw of count 2, and the
  // change of blend alone starts the next one.
  Quad additive = MakeQuad(a, 0), blended = MakeQuad(a, BLEND_ALPHABLEND);
  quarn->Gfx_DrawQuad(&additive);
  quarn->Gfx_DrawQuad(&additive);
  quarn->Gfx_DrawQuad(&blended);
  quarn->Gfx_EndScene();
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.draws[0].count, 2);
  EXPECT_FALSE(device.draws[0].pipeline.alpha_blend);
  EXPECT_TRUE(device.draws[1].pipeline.alpha_blend);
}

TEST_F(GfxBatchTest, BlendIsAWholePipelineStateWhateverCameBefore) {
  struct Case {
    int blend;
    ColorOp op;
    bool alpha_blend;
    bool depth_write;
  };
  // Where BLEND_NOTEXTURE and BLEND_COLORADD are both set, VertexOnly is expected: leaving the
  // texture out wins over adding the colour.
  const Case cases[] = {
      {0, ColorOp::Modulate, false, false},
      {BLEND_ALPHABLEND, ColorOp::Modulate, true, false},
      {BLEND_COLORADD | BLEND_ALPHABLEND, ColorOp::Add, true, false},
      {BLEND_ZWRITE, ColorOp::Modulate, false, true},
      {BLEND_NOTEXTURE | BLEND_ALPHABLEND, ColorOp::VertexOnly, true, false},
      {BLEND_NOTEXTURE | BLEND_COLORADD, ColorOp::VertexOnly, false, false},
      {15, ColorOp::VertexOnly, true, true},
  };
  // Runs the 7 * 7 ordered pairs, a blend followed by itself included, so a flag left over from
  // the earlier blend would show up in the later state.
  for (const Case& before : cases) {
    for (const Case& c : cases) {
      device.draws.clear();
      ASSERT_TRUE(quarn->Gfx_BeginScene());
      Quad q0 = MakeQuad(a, before.blend), q1 = MakeQuad(a, c.blend);
      quarn->Gfx_DrawQuad(&q0);
      quarn->Gfx_DrawQuad(&q1);
      quarn->Gfx_EndScene();
      // A pair of equal blends is merged into one draw and a pair of different ones gives two, so
      // the state to check is in the last draw, not at a fixed index.
      const PipelineState& p = device.draws.back().pipeline;
      SCOPED_TRACE(testing::Message() << before.blend << " then " << c.blend);
      EXPECT_EQ(p.color_op, c.op);
      EXPECT_EQ(p.alpha_blend, c.alpha_blend);
      EXPECT_EQ(p.depth_write, c.depth_write);
      EXPECT_TRUE(p.alpha_test);
      EXPECT_FALSE(p.dual_texture);
    }
  }
}

TEST_F(GfxBatchTest, NothingIsDrawnOutsideAScene) {
  Quad q = MakeQuad(a, BLEND_DEFAULT);
  Triangle t;
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_DrawTriangle(&t);
  quarn->Gfx_DrawLine(0, 0, 5, 5);
  DualQuad d;
  quarn->Gfx_DrawDualTextureQuad(&d);
  // An odd starting value: a refused Gfx_OpenBatch must return null and also leave the caller's
  // max untouched.
  int max = -7;
  EXPECT_EQ(quarn->Gfx_OpenBatch(PRIM_QUADS, a, 2, &max), nullptr);
  EXPECT_EQ(max, -7);
  // Closing a batch that was never opened, and then ending a scene that was never begun, must
  // neither draw nor present.
  quarn->Gfx_CloseBatch(3);
  quarn->Gfx_EndScene();
  EXPECT_TRUE(device.draws.empty());
  EXPECT_EQ(device.presents, 0);
}

TEST_F(GfxBatchTest, LinesTrianglesAndOpenBatch) {
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_DrawLine(1, 2, 3, 4, 0xFF00FF00, 0.25f);
  Triangle t;
  t.tex = b;
  t.blend = BLEND_COLORADD;
  quarn->Gfx_DrawTriangle(&t);
  quarn->Gfx_DrawTriangle(&t);
  struct Case {
    int type;
    int max;
  };
  // The limits are one buffer of 4000 vertices divided by the corners of a primitive: 4000 / 2 =
  // 2000 lines, 4000 / 3 = 1333 triangles with one vertex left over, 4000 / 4 = 1000 quads.
  for (Case c : {Case{PRIM_LINES, 2000}, Case{PRIM_TRIPLES, 1333}, Case{PRIM_QUADS, 1000}}) {
    int max = 0;
    Vertex* v = quarn->Gfx_OpenBatch(c.type, a, BLEND_DEFAULT, &max);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(max, c.max);
    // Marks the memory handed out, to prove below that the caller's own vertices are what gets
    // drawn.
    v[0].x = 77;
    quarn->Gfx_CloseBatch(c.max + 500);  // more than fits: clamped
  }
  int max = 0;
  EXPECT_EQ(quarn->Gfx_OpenBatch(5, a, BLEND_DEFAULT, &max), nullptr);
  EXPECT_EQ(quarn->Gfx_OpenBatch(0, a, BLEND_DEFAULT, &max), nullptr);
  quarn->Gfx_EndScene();
  // One draw for the line, one for the two triangles together, and one for each of the three
  // opened batches. The two refused types add none.
  ASSERT_EQ(device.draws.size(), 5u);
  const Draw& line = device.draws[0];
  EXPECT_EQ(line.primitive, Primitive::Lines);
  EXPECT_EQ(line.texture0, 0u);
  EXPECT_TRUE(line.pipeline.alpha_blend);
  EXPECT_EQ(line.vertices[1].x, 3);
  EXPECT_EQ(line.vertices[1].color, 0xFF00FF00u);
  EXPECT_EQ(line.vertices[1].z, 0.25f);
  EXPECT_EQ(device.draws[1].primitive, Primitive::Triangles);
  EXPECT_EQ(device.draws[1].count, 2);
  EXPECT_EQ(device.draws[1].pipeline.color_op, ColorOp::Add);
  const int counts[3] = {2000, 1333, 1000};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(device.draws[2 + i].count, counts[i]);
    EXPECT_EQ(device.draws[2 + i].vertices[0].x, 77);
  }
}

TEST_F(GfxBatchTest, DualQuadBreaksTheBatchAndClearsTextures) {
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  Quad q = MakeQuad(a, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  DualQuad d;
  d.tex1 = a;
  d.tex2 = b;
  // Values unlike those of the other corners, so the checks below notice if the second texture
  // coordinates or the colours are lost or land on the wrong corner.
  d.v[2].tx2 = 0.75f;
  d.v[1].col = 0x80FFFFFF;
  d.blend = BLEND_COLORADD | BLEND_ALPHABLEND;
  quarn->Gfx_DrawDualTextureQuad(&d);
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  // The two ordinary quads have the same state and would merge if they were neighbours; the dual
  // quad between them keeps them apart and in order.
  ASSERT_EQ(device.draws.size(), 3u);
  const Draw& dual = device.draws[1];
  EXPECT_EQ(dual.kind, Draw::Kind::Dual);
  EXPECT_EQ(dual.texture0, a);
  EXPECT_EQ(dual.texture1, b);
  EXPECT_TRUE(dual.pipeline.dual_texture);
  EXPECT_TRUE(dual.pipeline.alpha_blend);
  EXPECT_FALSE(dual.pipeline.depth_write);
  EXPECT_EQ(dual.dual_vertices[2].u2, 0.75f);
  EXPECT_EQ(dual.dual_vertices[1].color, 0x80FFFFFFu);
  // After it: texture set again, stage 1 empty, the ordinary quad's blend.
  const Draw& after = device.draws[2];
  EXPECT_EQ(after.texture0, a);
  EXPECT_EQ(after.texture1, 0u);
  EXPECT_FALSE(after.pipeline.dual_texture);
  EXPECT_EQ(after.pipeline.color_op, ColorOp::Modulate);
}

TEST_F(GfxBatchTest, SecondBeginSceneFailsAndKeepsTheOpenScene) {
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  Quad q = MakeQuad(a, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  EXPECT_FALSE(quarn->Gfx_BeginScene());
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Gfx_BeginScene: Scene is already being rendered");
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  ASSERT_EQ(device.draws.size(), 1u);
  // One draw of two quads: the refused call neither flushed the pending quad nor closed the scene.
  EXPECT_EQ(device.draws[0].count, 2);
}

TEST_F(GfxBatchTest, ViewTransformMapsPoints) {
  struct Case {
    float x, y, dx, dy, rot, h, v;
  };
  // In the first case only the shift acts: (0, 0) goes to (100 + 10 - 100, 50 - 20 - 50) = (10,
  // -20). In the second, which has no shift, the pivot (100, 50) stays where it is while other
  // points scale and turn around it.
  const Case cases[] = {
      {100, 50, 10, -20, 0, 1, 1}, {100, 50, 0, 0, 0.5f, 2, 0.5f}, {-3, 7, 1, 1, -1.25f, 1, 3}, {0, 0, 5, 5, 3.1f, 1, 1}};
  const float pts[3][2] = {{0, 0}, {100, 50}, {512, 300}};
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  for (const Case& c : cases) {
    quarn->Gfx_SetViewTransform(c.x, c.y, c.dx, c.dy, c.rot, c.h, c.v);
    for (const auto& p : pts) {
      float ox, oy;
      Apply(device.view, p[0], p[1], &ox, &oy);
      // The expected order is: take the offset from the pivot (x, y), scale it by h and v, rotate
      // it, then add the pivot and the shift back. Scaling after the rotation would give other
      // results whenever h and v differ.
      const float ex = c.x + c.dx + (p[0] - c.x) * c.h * std::cos(c.rot) + (p[1] - c.y) * c.v * std::sin(c.rot);
      const float ey = c.y + c.dy - (p[0] - c.x) * c.h * std::sin(c.rot) + (p[1] - c.y) * c.v * std::cos(c.rot);
      EXPECT_NEAR(ox, ex, 1e-3f);
      EXPECT_NEAR(oy, ey, 1e-3f);
    }
  }
  // A vertical scale of 0 restores the identity whatever else is given.
  quarn->Gfx_SetViewTransform(10, 20, 30, 40, 1, 2, 0);
  EXPECT_EQ(device.view, Matrix4::Identity());
  // The pending batch goes out under the old view.
  Quad q = MakeQuad(a, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_SetViewTransform(0, 0, 5, 0, 0, 1, 1);
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  // Both quads share texture and blend, so it is the view change alone that splits them.
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.draws[0].view, Matrix4::Identity());
  EXPECT_EQ(device.draws[1].view.m[3][0], 5);
}

TEST_F(GfxBatchTest, ClipRectIsCutToTheTarget) {
  struct Case {
    int x, y, w, h;
    PixelRect expected;
  };
  // Cutting moves the near edge and shortens the size with it: x = -10 with width 100 becomes x =
  // 0 with width 90. At the far side 1024 - 1000 leaves 24 and 768 - 700 leaves 68.
  const Case cases[] = {
      {10, 20, 100, 50, {10, 20, 100, 50}},
      {-10, 20, 100, 50, {0, 20, 90, 50}},
      {1000, 700, 100, 100, {1000, 700, 24, 68}},
      {0, -5, 2000, 10, {0, 0, 1024, 5}},
  };
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  for (const Case& c : cases) {
    quarn->Gfx_SetClipRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(device.viewport, c.expected);
    // The rectangle's corners land on the viewport's edges.
    const PixelRect& r = c.expected;
    float ox, oy;
    // View and projection together must follow the cut rectangle, not the requested one; otherwise
    // the picture would shift or stretch inside the smaller viewport. Clip space has y upwards, so
    // the top left corner is (-1, 1).
    Matrix4 m = device.view * device.projection;
    Apply(m, static_cast<float>(r.x), static_cast<float>(r.y), &ox, &oy);
    EXPECT_NEAR(ox, -1, 1e-5);
    EXPECT_NEAR(oy, 1, 1e-5);
    Apply(m, static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height), &ox, &oy);
    EXPECT_NEAR(ox, 1, 1e-5);
    EXPECT_NEAR(oy, -1, 1e-5);
  }
  quarn->Gfx_SetClipRect();
  EXPECT_EQ(device.viewport, (PixelRect{0, 0, 1024, 768}));
  quarn->Gfx_EndScene();
}

TEST_F(GfxBatchTest, RenderTargetScenes) {
  HTARGET t = quarn->Target_Create(128, 64, false);
  ASSERT_NE(t, 0u);
  HTEXTURE tt = quarn->Target_GetTexture(t);
  ASSERT_TRUE(quarn->Gfx_BeginScene(t));
  quarn->Gfx_Clear(0x11223344);
  Quad q = MakeQuad(a, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  // A clip rectangle is cut to the target, not the screen.
  quarn->Gfx_SetClipRect(100, 0, 100, 100);
  // The target is 128 by 64, so 128 - 100 leaves a width of 28, and the height of 100 is cut to
  // 64.
  EXPECT_EQ(device.viewport, (PixelRect{100, 0, 28, 64}));
  quarn->Gfx_SetClipRect();
  quarn->Gfx_EndScene();
  EXPECT_EQ(device.presents, 0);
  ASSERT_EQ(device.draws.size(), 1u);
  // The device knows the target by its texture handle, not by the HTARGET the game holds.
  EXPECT_EQ(device.draws[0].target, tt);
  EXPECT_FALSE(device.clear_depths.back());
  // The target's projection spans its own size.
  float ox, oy;
  Apply(device.draws[0].projection, 128, 64, &ox, &oy);
  EXPECT_NEAR(ox, 1, 1e-5);
  EXPECT_NEAR(oy, -1, 1e-5);

  // The target's scene has ended, so its texture can now serve as a source. Only this scene, on
  // the screen, adds a present.
  ASSERT_TRUE(quarn->Gfx_BeginScene(0));
  Quad from_target = MakeQuad(tt, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&from_target);
  quarn->Gfx_EndScene();
  EXPECT_EQ(device.presents, 1);
  EXPECT_EQ(device.draws.back().target, 0u);
  EXPECT_EQ(device.draws.back().texture0, tt);

  // An unknown target is refused.
  EXPECT_FALSE(quarn->Gfx_BeginScene(999));
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Gfx_BeginScene: Can't set render target");
}

TEST_F(GfxBatchTest, DepthFollowsTheSurface) {
  // The fixture has already started an engine without a depth buffer. It is torn down, and the
  // base SetUp is called directly, because GfxBatchTest::SetUp would run Initiate before the depth
  // state could be set.
  TearDown();
  device = RecordingDevice();
  EngineTest::SetUp();
  quarn->System_SetStateBool(QUARN_DEPTHBUFFER, true);
  Initiate();
  HTARGET with = quarn->Target_Create(32, 32, true);
  HTARGET without = quarn->Target_Create(32, 32, false);
  struct Case {
    HTARGET target;
    bool depth;
  };
  // The screen comes first and again last, after a target without depth, to show that depth
  // testing is switched back on and not left as the previous surface had it.
  for (Case c : {Case{0, true}, Case{with, true}, Case{without, false}, Case{0, true}}) {
    device.draws.clear();
    ASSERT_TRUE(quarn->Gfx_BeginScene(c.target));
    quarn->Gfx_Clear(0);
    // Untextured, because a and b were created by the engine that was torn down above.
    Quad q = MakeQuad(0, BLEND_DEFAULT);
    quarn->Gfx_DrawQuad(&q);
    quarn->Gfx_EndScene();
    EXPECT_EQ(device.clear_depths.back(), c.depth) << c.target;
    EXPECT_EQ(device.draws[0].pipeline.depth_test, c.depth) << c.target;
  }
}

}  // namespace
