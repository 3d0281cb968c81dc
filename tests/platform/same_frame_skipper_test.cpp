// The device that leaves out frames repeating the one on the screen: what
// reaches the device behind it, and when.
#include "platform/same_frame_skipper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/recording_device.h"

namespace {

struct Skipper : ::testing::Test {
  RecordingDevice inner;
  SameFrameSkipper dev{&inner};
  std::uint32_t tex = 0;

  void SetUp() override {
    DeviceParams p;
    ASSERT_TRUE(dev.Create(nullptr, p));
    ASSERT_TRUE(dev.CreateVertexBuffer(64));
    tex = dev.CreateTexture(8, 8, PixelFormat::A8R8G8B8, false, false);
    ASSERT_NE(tex, 0u);
    // The first frame leaves the state every later one starts from.
    Frame();
    Frame();
    ASSERT_EQ(inner.presents, 2);
  }

  // Game pixels to clip space, as the engine's projection maps them.
  static Matrix4 Pixels() {
    Matrix4 m;
    m.m[0][0] = 2.0f / 1024;
    m.m[1][1] = -2.0f / 768;
    m.m[3][0] = -1;
    m.m[3][1] = 1;
    return m;
  }

  // One frame of the kind the engine draws: state, a clear, two quads.
  void Frame(float x = 10, std::uint32_t colour = 0xFFFFFFFF, const std::function<void()>& before_draws = {}) {
    dev.BeginScene();
    dev.SetViewport(PixelRect{0, 0, 1024, 768});
    dev.SetTransforms(Matrix4{}, Pixels());
    dev.SetPipeline(PipelineState{});
    dev.SetFilter(TextureFilter{});
    dev.SetTexture(0, tex);
    dev.Clear(0xFF000000, false);
    if (before_draws) before_draws();
    DeviceVertex q[8];
    for (int i = 0; i < 8; ++i) q[i] = DeviceVertex{x + i, 20.0f + i, 0, colour, 0.5f, 0.25f};
    dev.DrawPrimitives(Primitive::Quads, q, 2);
    dev.EndScene();
    dev.Present();
  }
};

TEST_F(Skipper, ARepeatedFrameIsNeitherDrawnNorPresentedAgain) {
  ASSERT_EQ(inner.draws.size(), 2u);
  EXPECT_EQ(inner.draws[1].vertices[1].x, 11.0f);
  EXPECT_EQ(inner.draws[1].texture0, tex);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(inner.presents, 2);
  EXPECT_EQ(inner.draws.size(), 2u);
  EXPECT_EQ(dev.skipped_frames(), 5);
  // The frame after one that moved is compared with the moved one.
  Frame(11);
  Frame(11);
  Frame();
  EXPECT_EQ(inner.presents, 4);
  EXPECT_EQ(inner.draws.size(), 4u);
  EXPECT_EQ(dev.skipped_frames(), 6);
}

TEST_F(Skipper, AFrameThatStartsFromAnotherStateIsDrawnThoughItsCallsRepeat) {
  const std::uint32_t other = dev.CreateTexture(8, 8, PixelFormat::A8R8G8B8, false, false);
  Frame();
  // Left bound at the end of the frame: the next one starts with it.
  auto leaves_other_bound = [&] {
    Frame();
    dev.SetTexture(0, other);
  };
  leaves_other_bound();
  const int presents = inner.presents;
  leaves_other_bound();
  EXPECT_EQ(inner.presents, presents + 1);
  leaves_other_bound();
  EXPECT_EQ(inner.presents, presents + 1);
}

TEST_F(Skipper, AFrameWhoseDrawsMovedIsDrawnAgainOnlyWhereTheyWereAndAreNow) {
  Frame(100);
  ASSERT_TRUE(inner.keeps_screen);
  const size_t draws = inner.draws.size();
  Frame(300);
  ASSERT_EQ(inner.draws.size(), draws + 1);
  // The quads ran from 100 to 108 and now from 300 to 308, 20 to 28 down.
  const PixelRect r = inner.draws.back().scissor;
  EXPECT_LE(r.x, 100);
  EXPECT_GE(r.x + r.width, 308);
  EXPECT_LE(r.y, 20);
  EXPECT_GE(r.y + r.height, 28);
  EXPECT_LE(r.width, 214);
  EXPECT_LE(r.height, 14);
  EXPECT_EQ(inner.scissor, PixelRect{}) << "the limit is lifted before Present";
  EXPECT_EQ(dev.partial_frames(), 2);
  // What moves off the screen needs nothing drawn where nothing shows.
  const int presents = inner.presents;
  Frame(-5000);
  Frame(-6000);
  EXPECT_EQ(inner.presents, presents + 1);
  // ... and the back buffer read then holds the frame as it now is.
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(dev.ReadBackBuffer(&px, &w, &h));
  EXPECT_EQ(inner.draws.back().vertices[0].x, -6000.0f);
  EXPECT_EQ(inner.draws.back().scissor, PixelRect{});
}

TEST(SkipperWithoutAKeptScreen, DrawsEveryChangedFrameWhole) {
  struct Forgetful final : ForwardingDevice {
    using ForwardingDevice::ForwardingDevice;
    bool KeepScreen() override { return false; }
  };
  RecordingDevice inner;
  Forgetful forgetful{&inner};
  SameFrameSkipper dev{&forgetful};
  ASSERT_TRUE(dev.Create(nullptr, DeviceParams{}));
  for (float x : {10.0f, 10.0f, 10.0f, 20.0f}) {
    dev.BeginScene();
    DeviceVertex q[4];
    for (DeviceVertex& v : q) v = DeviceVertex{x, 0, 0, 0xFFFFFFFF, 0, 0};
    dev.DrawPrimitives(Primitive::Quads, q, 1);
    dev.EndScene();
    dev.Present();
  }
  EXPECT_EQ(inner.presents, 2);
  EXPECT_EQ(inner.draws.back().scissor, PixelRect{});
  EXPECT_EQ(dev.partial_frames(), 0);
}

TEST_F(Skipper, AMoveUnderAPerspectiveProjectionRedrawsTheWholeFrame) {
  Matrix4 perspective = Pixels();
  perspective.m[2][3] = 1;  // w grows with depth
  auto frame = [&](float x) {
    dev.BeginScene();
    dev.SetTransforms(Matrix4{}, perspective);
    DeviceVertex q[4];
    for (DeviceVertex& v : q) v = DeviceVertex{x, 0, 0.5f, 0xFFFFFFFF, 0, 0};
    dev.DrawPrimitives(Primitive::Quads, q, 1);
    dev.EndScene();
    dev.Present();
  };
  frame(10);
  frame(10);
  const int presents = inner.presents;
  frame(20);
  EXPECT_EQ(inner.presents, presents + 1);
  EXPECT_EQ(inner.draws.back().scissor, PixelRect{});
}

TEST_F(Skipper, AFrameThatDiffersInAnyCallIsDrawnInFull) {
  const std::uint32_t other = dev.CreateTexture(8, 8, PixelFormat::A8R8G8B8, false, false);
  PipelineState additive;
  additive.alpha_blend = false;
  Matrix4 moved;
  moved.m[3][0] = 1;
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"viewport", [&] { dev.SetViewport(PixelRect{0, 0, 800, 600}); }},
      {"pipeline", [&] { dev.SetPipeline(additive); }},
      {"filter", [&] { dev.SetFilter(TextureFilter{false, 4}); }},
      {"texture", [&] { dev.SetTexture(0, other); }},
      {"clear", [&] { dev.Clear(0xFF000001, false); }},
      {"transforms", [&] { dev.SetTransforms(moved, Matrix4{}); }},
      {"screen target", [&] { dev.SetRenderTarget(0, 0); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Frame();
    const int presents = inner.presents;
    const size_t draws = inner.draws.size();
    Frame(10, 0xFFFFFFFF, change);
    EXPECT_EQ(inner.presents, presents + 1);
    ASSERT_EQ(inner.draws.size(), draws + 1);
    EXPECT_EQ(inner.draws.back().scissor, PixelRect{});
  }
  Frame();
  Frame();
  const int presents = inner.presents;
  Frame(10, 0xFEFFFFFF);
  EXPECT_EQ(inner.presents, presents + 1);
  EXPECT_EQ(inner.draws.back().vertices[0].color, 0xFEFFFFFFu);
  EXPECT_GT(inner.draws.back().scissor.width, 0);
  EXPECT_EQ(inner.draws.back().pipeline, PipelineState{});
  EXPECT_EQ(inner.clears.back(), 0xFF000000u);
}

TEST_F(Skipper, AChangeToWhatTheFramesReadDrawsTheNextFrameAndNoOtherChangeDoes) {
  DeviceVertex v[3];
  const std::uint16_t i[3] = {0, 1, 2};
  const std::uint32_t mesh = dev.CreateMesh(v, 3, i, 3);
  const std::uint32_t unread = dev.CreateTexture(4, 4, PixelFormat::A8R8G8B8, false, false);
  const std::uint32_t unread_mesh = dev.CreateMesh(v, 3, i, 3);
  auto draws_mesh = [&] { dev.DrawMesh(mesh, MeshDraw{}); };
  struct Case {
    std::string what;
    std::function<void()> change;
    bool redraws;
  };
  const std::vector<Case> cases = {
      {"texture read written",
       [&] {
         ASSERT_NE(dev.LockTexture(tex, PixelRect{0, 0, 8, 8}, false), nullptr);
         dev.UnlockTexture(tex);
       },
       true},
      {"mesh drawn freed", [&] { dev.FreeMesh(mesh); }, true},
      {"window lost its pixels", [&] { dev.ScreenLost(); }, true},
      {"device reset", [&] { ASSERT_TRUE(dev.Reset(DeviceParams{})); }, true},
      {"texture read only", [&] {
         ASSERT_NE(dev.LockTexture(tex, PixelRect{0, 0, 8, 8}, true), nullptr);
         dev.UnlockTexture(tex);
       },
       false},
      {"texture made", [&] { dev.CreateTexture(4, 4, PixelFormat::A8R8G8B8, false, false); }, false},
      {"texture no frame reads written",
       [&] {
         ASSERT_NE(dev.LockTexture(unread, PixelRect{0, 0, 4, 4}, false), nullptr);
         dev.UnlockTexture(unread);
       },
       false},
      {"texture no frame reads freed", [&] { dev.ReleaseTexture(unread); }, false},
      {"mesh made", [&] { dev.CreateMesh(v, 3, i, 3); }, false},
      {"mesh no frame draws freed", [&] { dev.FreeMesh(unread_mesh); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame(10, 0xFFFFFFFF, draws_mesh);
    Frame(10, 0xFFFFFFFF, draws_mesh);
    const int presents = inner.presents;
    c.change();
    Frame(10, 0xFFFFFFFF, draws_mesh);
    EXPECT_EQ(inner.presents, presents + (c.redraws ? 1 : 0));
    Frame(10, 0xFFFFFFFF, draws_mesh);
    EXPECT_EQ(inner.presents, presents + (c.redraws ? 1 : 0));
  }
  EXPECT_EQ(inner.screens_lost, 1);
}

TEST_F(Skipper, ATextureWrittenInTheMiddleOfAFrameComesAfterTheDrawsBeforeIt) {
  const int presents = inner.presents;
  const size_t draws = inner.draws.size();
  int uploads_at_first_draw = -1;
  dev.BeginScene();
  dev.SetTexture(0, tex);
  DeviceVertex q[4];
  dev.DrawPrimitives(Primitive::Quads, q, 1);
  // The held-back draw reaches the device before the write does.
  std::uint32_t* px = dev.LockTexture(tex, PixelRect{0, 0, 8, 8}, false);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(inner.draws.size(), draws + 1);
  uploads_at_first_draw = inner.textures[tex].uploads;
  px[0] = 0xFF00FF00;
  dev.UnlockTexture(tex);
  dev.DrawPrimitives(Primitive::Quads, q, 1);
  // The rest of the frame goes straight through.
  EXPECT_EQ(inner.draws.size(), draws + 2);
  EXPECT_EQ(inner.textures[tex].uploads, uploads_at_first_draw + 1);
  dev.EndScene();
  dev.Present();
  EXPECT_EQ(inner.presents, presents + 1);
  // And the frame after it is drawn too, though its calls were seen.
  Frame();
  Frame();
  EXPECT_EQ(inner.presents, presents + 2);
}

TEST_F(Skipper, FramesThatDrawIntoARenderTargetAreAlwaysDrawn) {
  const std::uint32_t target = dev.CreateTexture(16, 16, PixelFormat::A8R8G8B8, true, false);
  auto frame = [&] {
    ASSERT_TRUE(dev.SetRenderTarget(target, 0));
    dev.BeginScene();
    dev.Clear(0xFF102030, false);
    dev.EndScene();
    ASSERT_TRUE(dev.SetRenderTarget(0, 0));
    Frame();
  };
  const int presents = inner.presents;
  frame();
  frame();
  frame();
  EXPECT_EQ(inner.presents, presents + 3);
  EXPECT_EQ(dev.skipped_frames(), 0);
}

TEST_F(Skipper, TheBackBufferReadAfterASkippedFrameHoldsTheShownFrame) {
  const int presents = inner.presents;
  Frame();
  ASSERT_EQ(dev.skipped_frames(), 1);
  const size_t draws = inner.draws.size();
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(dev.ReadBackBuffer(&px, &w, &h));
  // The shown frame was drawn into the back buffer again, not presented.
  EXPECT_EQ(inner.draws.size(), draws + 1);
  EXPECT_EQ(inner.presents, presents);
  EXPECT_EQ(inner.calls.back(), "EndScene");
  // A second read has nothing more to draw.
  ASSERT_TRUE(dev.ReadBackBuffer(&px, &w, &h));
  EXPECT_EQ(inner.draws.size(), draws + 1);
  // Read in the middle of a frame: what the frame has drawn so far.
  dev.BeginScene();
  DeviceVertex q[4];
  dev.DrawPrimitives(Primitive::Quads, q, 1);
  ASSERT_TRUE(dev.ReadBackBuffer(&px, &w, &h));
  EXPECT_EQ(inner.draws.size(), draws + 2);
  dev.EndScene();
  dev.Present();
  EXPECT_EQ(inner.presents, presents + 1);
}

}  // namespace
