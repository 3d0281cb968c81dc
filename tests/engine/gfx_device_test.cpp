// The graphics device on the recording backend: display formats, the
// wide-screen mode choice and mapping, resets and the lost-device recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/engine_fixture.h"

namespace {

using PF = PixelFormat;

// Maps a game point through the device's current view and projection to
// back-buffer pixels.
void ToPixels(const RecordingDevice& d, float x, float y, float* px, float* py) {
  Matrix4 m = d.view * d.projection;
  float cx = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
  float cy = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
  float cw = x * m.m[0][3] + y * m.m[1][3] + m.m[3][3];
  cx /= cw;
  cy /= cw;
  *px = (cx + 1) * 0.5f * static_cast<float>(d.params.width);
  *py = (1 - cy) * 0.5f * static_cast<float>(d.params.height);
}

class RecordingHost final : public IEngineHost {
 public:
  struct Mode {
    int w, h;
    bool fullscreen, wide;
  };
  void SetVideoMode(int w, int h, bool fs, bool wide) override { modes.push_back({w, h, fs, wide}); }
  void SaveSettings() override {}
  bool SettingsWantFullscreen() override { return false; }
  bool ProfilesFileExists() override { return true; }
  const char* Translate(const char* t) override { return t; }
  bool CanWorkInWindowedMode() override { return windowed_ok; }
  std::vector<Mode> modes;
  bool windowed_ok = true;
};

class GfxDeviceTest : public EngineTest {
 protected:
  // A fresh engine on fresh fakes, for tables of start-ups.
  void Restart() {
    TearDown();
    device = RecordingDevice();
    window = ScriptedWindow();
    SetUp();
  }
  void FullScreenWide(VideoMode desktop, std::vector<VideoMode> modes) {
    device.desktop = desktop;
    device.modes = std::move(modes);
    quarn->System_SetStateBool(QUARN_WINDOWED, false);
    quarn->System_SetStateBool(QUARN_ALLOWWIDESCREEN, true);
  }
};

TEST_F(GfxDeviceTest, WideScreenChoiceForDesktops) {
  struct Case {
    const char* name;
    VideoMode desktop;
    std::vector<VideoMode> modes;
    int fail_create;  // a failed first creation takes the retry path
    int mode_w, mode_h;
    int margin;
    const char* log_line;
  };
  const VideoMode m1024{1024, 768, 60, PF::X8R8G8B8};
  const Case cases[] = {
      {"1920x1080 desktop", {1920, 1080, 60, PF::X8R8G8B8}, {m1024, {1920, 1080, 60, PF::X8R8G8B8}}, 0, 1920, 1080,
       175, "ky="},
      {"1280x1024 desktop", {1280, 1024, 60, PF::X8R8G8B8}, {m1024, {1280, 1024, 60, PF::X8R8G8B8}}, 0, 1280, 1024,
       -30, "ky="},
      {"1024x768 desktop", {1024, 768, 60, PF::X8R8G8B8}, {m1024}, 0, 1024, 768, -5, "ky="},
      // After a failed creation the desktop mode is not taken directly: the
      // first pass finds the exactly 768 high mode of the closest shape.
      {"retry skips the desktop mode",
       {1920, 1080, 60, PF::X8R8G8B8},
       {m1024, {1280, 800, 60, PF::X8R8G8B8}, {1360, 768, 60, PF::X8R8G8B8}, {1920, 1080, 60, PF::X8R8G8B8}},
       1, 1360, 768, 173, "Use mode: 1360 x 768"},
      // No mode of the desktop's refresh, nothing exactly 768 high of the
      // right shape: the second pass takes the least taller mode of the shape.
      {"second pass",
       {1920, 1080, 60, PF::X8R8G8B8},
       {{1280, 1024, 60, PF::X8R8G8B8}, {1600, 900, 60, PF::X8R8G8B8}, {1920, 1080, 75, PF::X8R8G8B8}},
       0, 1600, 900, 175, "Use mode: 1600 x 900"},
      // Nothing close in shape: the tallest mode.
      {"tallest fall-back",
       {1920, 1080, 60, PF::X8R8G8B8},
       {m1024, {1280, 1024, 60, PF::X8R8G8B8}},
       0, 1280, 1024, -30, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    log.clear();
    FullScreenWide(c.desktop, c.modes);
    device.fail_create = c.fail_create;
    Initiate();
    EXPECT_EQ(device.params.width, c.mode_w);
    EXPECT_EQ(device.params.height, c.mode_h);
    EXPECT_FALSE(device.params.windowed);
    EXPECT_EQ(quarn->Gfx_GetWideScreenMargin(), c.margin);
    if (c.log_line) {
      EXPECT_TRUE(LogHas(c.log_line));
    }
  }
}

TEST_F(GfxDeviceTest, WideScreenMapsWindowToGameAndCentresThePicture) {
  FullScreenWide({1920, 1080, 60, PF::X8R8G8B8}, {{1024, 768, 60, PF::X8R8G8B8}, {1920, 1080, 60, PF::X8R8G8B8}});
  Initiate();
  float x = 240, y = 540;
  quarn->Gfx_WindowToGame(&x, &y);
  EXPECT_NEAR(x, 0.67f, 0.01f);
  EXPECT_NEAR(y, 384.0f, 0.01f);
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  float px, py;
  // The game picture is 1440 pixels wide, shifted by 170 game pixels.
  ToPixels(device, 0, 0, &px, &py);
  EXPECT_NEAR(px, 170 * 1.875f * 0.75f, 0.01f);
  EXPECT_NEAR(py, 0, 0.01f);
  ToPixels(device, 1024, 768, &px, &py);
  EXPECT_NEAR(px, 170 * 1.875f * 0.75f + 1440, 0.01f);
  EXPECT_NEAR(py, 1080, 0.01f);
  quarn->Gfx_EndScene();
  // The mouse may move over the whole display mode.
  window.Push(WindowEvent{WindowEventType::MouseMove, 0, false, false, 1900, 1070, 0});
  quarn->System_SetStateFunc(QUARN_ONFRAME, [] { return true; });
  clock.read_step = 1;
  quarn->System_Start();
  float mx, my;
  quarn->Input_GetMousePos(&mx, &my);
  EXPECT_EQ(mx, 1900);
  EXPECT_EQ(my, 1070);
}

TEST_F(GfxDeviceTest, WindowModeIgnoresWideScreen) {
  device.desktop = {1920, 1080, 60, PF::X8R8G8B8};
  device.modes = {{1920, 1080, 60, PF::X8R8G8B8}};
  quarn->System_SetStateBool(QUARN_ALLOWWIDESCREEN, true);
  Initiate();
  EXPECT_TRUE(device.params.windowed);
  EXPECT_EQ(device.params.width, 1024);
  EXPECT_EQ(device.params.height, 768);
  EXPECT_EQ(quarn->Gfx_GetWideScreenMargin(), 0);
  float x = 240, y = 540;
  quarn->Gfx_WindowToGame(&x, &y);
  EXPECT_EQ(x, 240);
  EXPECT_EQ(y, 540);
  // No half-pixel shift: game pixel corners are back-buffer pixel corners.
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  float px, py;
  ToPixels(device, 3, 5, &px, &py);
  EXPECT_NEAR(px, 3, 1e-3);
  EXPECT_NEAR(py, 5, 1e-3);
  quarn->Gfx_EndScene();
}

TEST_F(GfxDeviceTest, TestWideScreenModeLeavesTheChoiceAlone) {
  FullScreenWide({1920, 1080, 60, PF::X8R8G8B8}, {{1024, 768, 60, PF::X8R8G8B8}, {1920, 1080, 60, PF::X8R8G8B8}});
  Initiate();
  EXPECT_TRUE(quarn->Gfx_TestWideScreenMode(800, 600));
  EXPECT_EQ(quarn->Gfx_GetWideScreenMargin(), 175);
  float x = 240, y = 540;
  quarn->Gfx_WindowToGame(&x, &y);
  EXPECT_NEAR(x, 0.67f, 0.01f);

  Restart();
  device.desktop_known = false;
  quarn->System_SetStateBool(QUARN_WINDOWED, false);
  Initiate();  // full screen goes on without a desktop mode
  EXPECT_TRUE(LogHas("Can't determine desktop video mode"));
  EXPECT_FALSE(quarn->Gfx_TestWideScreenMode(1024, 768));
}

TEST_F(GfxDeviceTest, FullScreenFormatRank) {
  struct Case {
    int bpp;
    std::vector<PF> formats;
    PF expected;
    int reported_bpp;
  };
  const Case cases[] = {
      {32, {PF::R5G6B5, PF::X1R5G5B5, PF::A1R5G5B5, PF::X8R8G8B8, PF::A8R8G8B8}, PF::A8R8G8B8, 32},
      {32, {PF::R5G6B5, PF::X8R8G8B8}, PF::X8R8G8B8, 32},
      {16, {PF::R5G6B5, PF::X1R5G5B5, PF::A1R5G5B5, PF::X8R8G8B8, PF::A8R8G8B8}, PF::A1R5G5B5, 16},
      {16, {PF::R5G6B5, PF::X8R8G8B8}, PF::R5G6B5, 16},
      {32, {PF::R5G6B5, PF::X1R5G5B5}, PF::X1R5G5B5, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bpp);
    Restart();
    device.modes.clear();
    device.modes.push_back({800, 600, 60, PF::A8R8G8B8});
    for (PF f : c.formats) device.modes.push_back({1024, 768, 60, f});
    quarn->System_SetStateBool(QUARN_WINDOWED, false);
    quarn->System_SetStateInt(QUARN_BITSPERPIXEL, c.bpp);
    Initiate();
    EXPECT_FALSE(device.params.windowed);
    EXPECT_EQ(device.params.format, c.expected);
    EXPECT_EQ(quarn->System_GetStateInt(QUARN_BITSPERPIXEL), c.reported_bpp);
  }
}

TEST_F(GfxDeviceTest, FullScreenFailuresFallBackToAWindow) {
  // No mode of the game's size.
  device.modes = {{800, 600, 60, PF::X8R8G8B8}};
  quarn->System_SetStateBool(QUARN_WINDOWED, false);
  Initiate();
  EXPECT_TRUE(LogHas("Can't find appropriate full screen video mode"));
  EXPECT_TRUE(device.params.windowed);
  EXPECT_TRUE(quarn->System_GetStateBool(QUARN_WINDOWED));

  // The device refuses full screen: one retry, then window mode.
  Restart();
  device.fail_fullscreen = true;
  quarn->System_SetStateBool(QUARN_WINDOWED, false);
  Initiate();
  EXPECT_EQ(device.create_calls, 3);
  EXPECT_TRUE(device.params.windowed);
  EXPECT_TRUE(LogHas("Can't create D3D device"));

  // Window mode that cannot be created at all ends System_Initiate.
  Restart();
  device.fail_create = 5;
  EXPECT_FALSE(quarn->System_Initiate());
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't create D3D device");
  EXPECT_EQ(device.create_calls, 2);
}

TEST_F(GfxDeviceTest, LostDeviceSkipsScenesAndAsksTheGameForAReset) {
  RecordingHost host;
  Quarn_SetHost(&host);
  Initiate();
  device.statuses = {DeviceStatus::Lost};
  EXPECT_FALSE(quarn->Gfx_BeginScene());
  EXPECT_TRUE(host.modes.empty());
  device.statuses = {DeviceStatus::NotReset};
  EXPECT_FALSE(quarn->Gfx_BeginScene());
  ASSERT_EQ(host.modes.size(), 1u);
  EXPECT_EQ(host.modes[0].w, 1024);
  EXPECT_EQ(host.modes[0].h, 768);
  EXPECT_FALSE(host.modes[0].fullscreen);
  EXPECT_TRUE(host.modes[0].wide);
  // Drawing calls of the skipped frame do nothing.
  Quad q;
  quarn->Gfx_DrawQuad(&q);
  EXPECT_TRUE(device.draws.empty());
}

bool g_restored_result = true;
int g_restored_calls = 0;

TEST_F(GfxDeviceTest, ResetRecoversInOrderAndKeepsTargets) {
  Initiate();
  HTARGET t = quarn->Target_Create(64, 32, true);
  ASSERT_NE(t, 0u);
  HTEXTURE old_tex = quarn->Target_GetTexture(t);
  g_restored_calls = 0;
  g_restored_result = true;
  quarn->System_SetStateFunc(QUARN_ONDEVICERESTORED, [] {
    ++g_restored_calls;
    return g_restored_result;
  });
  device.calls.clear();
  device.statuses = {DeviceStatus::NotReset, DeviceStatus::NotReset, DeviceStatus::NotReset};
  EXPECT_TRUE(quarn->ResetDevice());
  EXPECT_EQ(g_restored_calls, 1);
  const std::vector<std::string> expected{"ReleaseBuffers", "Reset", "CreateVertexBuffer", "CreateIndexBuffer"};
  EXPECT_EQ(device.calls, expected);
  EXPECT_EQ(device.vertex_buffer_size, 4000);
  // The target keeps its handle and size; its texture is a new one.
  HTEXTURE new_tex = quarn->Target_GetTexture(t);
  EXPECT_NE(new_tex, 0u);
  EXPECT_EQ(device.textures.count(old_tex), 0u);
  EXPECT_EQ(quarn->Texture_GetWidth(new_tex), 64);
  EXPECT_EQ(device.depth_surfaces.size(), 1u);

  // The callback's answer is the recovery's result.
  g_restored_result = false;
  EXPECT_FALSE(quarn->ResetDevice());
}

TEST_F(GfxDeviceTest, RecoveryIsBoundedAndReportsFailure) {
  Initiate();
  // Lost and not resettable at the first question: refused at once.
  device.statuses = {DeviceStatus::Lost};
  device.reset_calls = 0;
  EXPECT_FALSE(quarn->ResetDevice());
  EXPECT_EQ(device.reset_calls, 0);

  // A device that never comes back: the recovery gives up and says so.
  device.statuses.assign(100000, DeviceStatus::NotReset);
  EXPECT_FALSE(quarn->ResetDevice());
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't reset D3D device");
  // Reset again every 21 polls while it stays lost.
  EXPECT_GT(device.reset_calls, 5);
  EXPECT_LT(device.reset_calls, 20);
  // No device objects: scenes refuse until a reset succeeds.
  device.statuses.clear();
  EXPECT_FALSE(quarn->Gfx_BeginScene());
  EXPECT_TRUE(quarn->ResetDevice());
  EXPECT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_EndScene();

  // A failing reset is retried and the result follows it.
  device.fail_reset = 1;
  EXPECT_TRUE(quarn->ResetDevice());
  EXPECT_EQ(device.fail_reset, 0);
}

TEST_F(GfxDeviceTest, ResetDeviceSwitchesModes) {
  RecordingHost host;
  Quarn_SetHost(&host);
  device.desktop = {1920, 1080, 60, PF::X8R8G8B8};
  device.modes = {{1024, 768, 60, PF::X8R8G8B8}, {1920, 1080, 60, PF::X8R8G8B8}};
  quarn->System_SetStateBool(QUARN_ALLOWWIDESCREEN, true);
  Initiate();
  EXPECT_TRUE(device.params.windowed);

  quarn->System_SetStateBool(QUARN_WINDOWED, false);
  EXPECT_TRUE(quarn->ResetDevice());
  EXPECT_FALSE(device.params.windowed);
  EXPECT_EQ(device.params.width, 1920);
  EXPECT_TRUE(window.fullscreen);
  EXPECT_EQ(quarn->Gfx_GetWideScreenMargin(), 175);

  // A game that cannot work in a window forces full screen.
  quarn->System_SetStateBool(QUARN_WINDOWED, true);
  host.windowed_ok = false;
  EXPECT_TRUE(quarn->ResetDevice());
  EXPECT_FALSE(quarn->System_GetStateBool(QUARN_WINDOWED));
  EXPECT_FALSE(device.params.windowed);

  // Window mode without a readable desktop is refused.
  host.windowed_ok = true;
  quarn->System_SetStateBool(QUARN_WINDOWED, true);
  device.desktop_known = false;
  EXPECT_FALSE(quarn->ResetDevice());
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't determine desktop video mode");
}

TEST_F(GfxDeviceTest, FrameRateSignChangeSwitchesVsync) {
  Initiate();
  EXPECT_FALSE(device.params.vsync);
  int resets = device.reset_calls;
  quarn->System_SetStateInt(QUARN_FRAMERATE, -1);
  EXPECT_TRUE(device.params.vsync);
  EXPECT_EQ(device.reset_calls, resets + 1);
  quarn->System_SetStateInt(QUARN_FRAMERATE, -1);  // same sign: nothing to do
  EXPECT_EQ(device.reset_calls, resets + 1);
  quarn->System_SetStateInt(QUARN_FRAMERATE, 60);
  EXPECT_FALSE(device.params.vsync);
  // Inside a scene the state is ignored altogether.
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->System_SetStateInt(QUARN_FRAMERATE, -1);
  EXPECT_EQ(quarn->System_GetStateInt(QUARN_FRAMERATE), 60);
  quarn->Gfx_EndScene();
}

TEST_F(GfxDeviceTest, FilterFollowsLinearFilterAndAnisotropy) {
  struct Case {
    bool linear;
    int max_aniso;
    TextureFilter expected;
  };
  const Case cases[] = {
      {true, 16, {true, 1}}, {false, 16, {false, 4}}, {false, 2, {false, 2}}, {false, 1, {true, 1}}};
  for (const Case& c : cases) {
    Restart();
    device.caps.max_anisotropy = c.max_aniso;
    quarn->System_SetStateBool(QUARN_LINEARFILTER, c.linear);
    Initiate();
    EXPECT_EQ(device.filter, c.expected) << c.linear << " " << c.max_aniso;
  }
  quarn->System_SetStateBool(QUARN_LINEARFILTER, true);
  EXPECT_TRUE(device.filter.linear);
}

TEST_F(GfxDeviceTest, LentDeviceDrawsMeshesAndGetsTheBatchBack) {
  Initiate();
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  Quad q;
  q.tex = quarn->Texture_Create(8, 8);
  quarn->Gfx_DrawQuad(&q);
  IGraphicsDevice* dev = nullptr;
  Matrix4 proj;
  ASSERT_TRUE(quarn->Gfx_LendDevice(&dev, &proj));
  EXPECT_EQ(dev, &device);
  EXPECT_EQ(device.draws.size(), 1u);  // the pending quad went out first
  EXPECT_EQ(proj, device.projection);
  const DeviceVertex verts[3] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {1, 0, 0, 0xFFFFFFFF, 1, 0}, {0, 1, 0, 0xFFFFFFFF, 0, 1}};
  const std::uint16_t idx[3] = {0, 1, 2};
  std::uint32_t mesh = dev->CreateMesh(verts, 3, idx, 3);
  ASSERT_NE(mesh, 0u);
  MeshDraw md;
  md.projection = proj;
  md.alpha = 0.5f;
  dev->DrawMesh(mesh, md);
  PipelineState borrowed;
  borrowed.alpha_blend = false;
  dev->SetPipeline(borrowed);
  quarn->Gfx_RestoreDeviceState();
  EXPECT_TRUE(device.pipeline.alpha_blend);
  EXPECT_EQ(device.textures_bound[0], 0u);
  // The same texture is set again for the next quad.
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  ASSERT_EQ(device.draws.size(), 3u);
  EXPECT_EQ(device.draws[1].kind, RecordingDevice::Draw::Kind::Mesh);
  EXPECT_EQ(device.draws[1].count, 1);
  EXPECT_EQ(device.draws[2].texture0, q.tex);
  dev->FreeMesh(mesh);
}

}  // namespace
