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
  }

  // One frame of the kind the engine draws: state, a clear, two quads.
  void Frame(float x = 10, std::uint32_t colour = 0xFFFFFFFF, const std::function<void()>& before_draws = {}) {
    dev.BeginScene();
    dev.SetViewport(PixelRect{0, 0, 1024, 768});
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
  Frame();
  ASSERT_EQ(inner.presents, 1);
  ASSERT_EQ(inner.draws.size(), 1u);
  EXPECT_EQ(inner.draws[0].vertices[1].x, 11.0f);
  EXPECT_EQ(inner.draws[0].texture0, tex);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(inner.presents, 1);
  EXPECT_EQ(inner.draws.size(), 1u);
  EXPECT_EQ(dev.skipped_frames(), 5);
  // The frame after one that moved is compared with the moved one.
  Frame(11);
  Frame(11);
  Frame();
  EXPECT_EQ(inner.presents, 3);
  EXPECT_EQ(inner.draws.size(), 3u);
  EXPECT_EQ(dev.skipped_frames(), 6);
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
  }
  Frame();
  const int presents = inner.presents;
  Frame(10, 0xFEFFFFFF);
  EXPECT_EQ(inner.presents, presents + 1);
  EXPECT_EQ(inner.draws.back().vertices[0].color, 0xFEFFFFFFu);
  EXPECT_EQ(inner.draws.back().pipeline, PipelineState{});
  EXPECT_EQ(inner.clears.back(), 0xFF000000u);
}

TEST_F(Skipper, AChangeToWhatTheFrameReadsDrawsTheNextFrame) {
  std::uint32_t mesh = 0;
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"texture written",
       [&] {
         ASSERT_NE(dev.LockTexture(tex, PixelRect{0, 0, 8, 8}, false), nullptr);
         dev.UnlockTexture(tex);
       }},
      {"texture made", [&] { dev.CreateTexture(4, 4, PixelFormat::A8R8G8B8, false, false); }},
      {"texture freed", [&] { dev.ReleaseTexture(dev.CreateTexture(4, 4, PixelFormat::A8R8G8B8, false, false)); }},
      {"mesh made",
       [&] {
         DeviceVertex v[3];
         const std::uint16_t i[3] = {0, 1, 2};
         mesh = dev.CreateMesh(v, 3, i, 3);
       }},
      {"mesh freed", [&] { dev.FreeMesh(mesh); }},
      {"window lost its pixels", [&] { dev.ScreenLost(); }},
      {"device reset", [&] { ASSERT_TRUE(dev.Reset(DeviceParams{})); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Frame();
    Frame();
    const int presents = inner.presents;
    change();
    Frame();
    EXPECT_EQ(inner.presents, presents + 1);
    Frame();
    EXPECT_EQ(inner.presents, presents + 1);
  }
  // Reading a texture changes nothing.
  Frame();
  const int presents = inner.presents;
  ASSERT_NE(dev.LockTexture(tex, PixelRect{0, 0, 8, 8}, true), nullptr);
  dev.UnlockTexture(tex);
  Frame();
  EXPECT_EQ(inner.presents, presents);
  EXPECT_EQ(inner.screens_lost, 1);
}

TEST_F(Skipper, ATextureWrittenInTheMiddleOfAFrameComesAfterTheDrawsBeforeIt) {
  Frame();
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
  EXPECT_EQ(inner.presents, 2);
  // And the frame after it is drawn too, though its calls were seen.
  Frame();
  Frame();
  EXPECT_EQ(inner.presents, 3);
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
  frame();
  frame();
  frame();
  EXPECT_EQ(inner.presents, 3);
  EXPECT_EQ(dev.skipped_frames(), 0);
}

TEST_F(Skipper, TheBackBufferReadAfterASkippedFrameHoldsTheShownFrame) {
  Frame();
  Frame();
  ASSERT_EQ(dev.skipped_frames(), 1);
  const size_t draws = inner.draws.size();
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(dev.ReadBackBuffer(&px, &w, &h));
  // The shown frame was drawn into the back buffer again, not presented.
  EXPECT_EQ(inner.draws.size(), draws + 1);
  EXPECT_EQ(inner.presents, 1);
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
  EXPECT_EQ(inner.presents, 2);
}

}  // namespace
