// Pixels from the OpenGL device, under the offscreen video driver: the engine
// draws through a real GlDevice and the back buffer is read back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "platform/forwarding_device.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/scripted_window.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/engine_fixture.h"

namespace {

// The engine talks to a ScriptedWindow (so full screen "succeeds" in any
// mode) while the GL device draws on a real SDL window. The display modes can
// be replaced, to try wide-screen shapes the offscreen driver does not have.
class GlOnSdlWindow final : public ForwardingDevice {
 public:
  // The base class is built before the member gl, so all it can take here is the address of a
  // device that does not exist yet.
  explicit GlOnSdlWindow(SdlWindow* w) : ForwardingDevice(&gl), window_(w) {}
  bool GetDesktopMode(VideoMode* m) override {
    // An empty modes list means the real device answers; desktop counts for something once modes
    // has been filled.
    if (modes.empty()) return gl.GetDesktopMode(m);
    *m = desktop;
    return true;
  }
  std::vector<VideoMode> DisplayModes() override { return modes.empty() ? gl.DisplayModes() : modes; }
  // The window the engine passes is dropped, since a ScriptedWindow has no surface for GL to draw
  // on; the real SDL window goes in its place, with the engine's parameters unchanged.
  bool Create(IWindow*, const DeviceParams& p) override { return gl.Create(window_, p); }

  GlDevice gl;
  VideoMode desktop;
  std::vector<VideoMode> modes;

 private:
  // Not owned; it must outlive this device.
  SdlWindow* window_;
};

class GlPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowDesc d;
    d.title = "gl test";
    d.width = 1024;
    d.height = 768;
    // A machine without video skips the test instead of failing it. The platform is set before the
    // engine is created, an order the anisotropic filtering test repeats when it makes its own
    // engines.
    if (!sdl_window.Create(d)) GTEST_SKIP() << "no SDL video";
    Quarn_SetPlatform(PlatformRefs{&clock, &window, &device});
    CreateTestEngine();
  }
  void TearDown() override { ReleaseTestEngine(); }
  // Kept apart from SetUp so that a test can change engine states or the display modes first, as
  // WideScreenBarsStayBlack does.
  void Start() { ASSERT_TRUE(quarn->System_Initiate()) << quarn->System_GetErrorMessage(); }

  // The back buffer after the last scene.
  void Read() {
    // Replaces pixels, width and height together. Call it after Gfx_EndScene and before At; a test
    // that compares two frames has to copy pixels in between.
    ASSERT_TRUE(device.ReadBackBuffer(&pixels, &width, &height));
  }
  // Rows run from the top, each width pixels long: At(5, 7) in a frame 1024 wide is pixels[7 *
  // 1024 + 5], or 7173. Colours are 0xAARRGGBB. The coordinates are not checked, so they must lie
  // inside the last frame read.
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }

  // The corners go round from the top left: top right, bottom right, bottom left. The whole
  // texture is stretched over the rectangle, so it is drawn one to one just when w and h equal the
  // texture's size. A tex of 0 draws the plain vertex colour.
  static Quad Rect(float x, float y, float w, float h, std::uint32_t color, HTEXTURE tex, int blend) {
    Quad q;
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) q.v[i] = Vertex{xs[i], ys[i], 0.5f, color, us[i], vs[i]};
    q.tex = tex;
    q.blend = blend;
    return q;
  }
  HTEXTURE Solid(int w, int h, std::uint32_t argb) {
    HTEXTURE t = quarn->Texture_Create(w, h);
    std::uint32_t* p = quarn->Texture_Lock(t, false);
    // Fills w * h pixels in one run, taking the locked rows to follow each other without padding.
    for (int i = 0; i < w * h; ++i) p[i] = argb;
    quarn->Texture_Unlock(t);
    return t;
  }

  SdlWindow sdl_window;
  FakeClock clock;
  ScriptedWindow window;
  // Holds a pointer to sdl_window, so it is declared after it: members are destroyed in reverse
  // order and the GL device goes before its window.
  GlOnSdlWindow device{&sdl_window};
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
};

// Compares blue, green and red, each within one step, because blending may round either way. Alpha
// is not compared.
void ExpectNear(std::uint32_t got, std::uint32_t want, const std::string& what) {
  for (int shift : {0, 8, 16}) {
    int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
    EXPECT_NEAR(g, w, 1) << what << std::hex << " got " << got << " want " << want;
  }
}

TEST_F(GlPixelTest, OneGamePixelIsOneBackBufferPixel) {
  Start();
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  Quad q = Rect(5, 7, 1, 1, 0xFFFFFFFF, 0, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  Read();
  ASSERT_EQ(width, 1024);
  ASSERT_EQ(height, 768);
  // Counting over the whole frame catches a quad that spills onto a neighbour or is drawn twice in
  // different places; At(5, 7) then tells that the single lit pixel is the right one.
  int lit = 0;
  for (std::uint32_t p : pixels) lit += p != 0xFF000000u;
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(At(5, 7), 0xFFFFFFFFu);

  // A checkerboard drawn 1:1 comes back exactly.
  HTEXTURE t = quarn->Texture_Create(4, 4);
  std::uint32_t* p = quarn->Texture_Lock(t, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) p[y * 4 + x] = ((x + y) & 1) ? 0xFF10E020u : 0xFFC03070u;
  // A checkerboard turned half round looks the same, since (x, y) goes to (3 - x, 3 - y) and the
  // parity of the sum stays. The odd corner would then turn up at (0, 0).
  p[3 * 4 + 3] = 0xFF0000FF;  // marks the bottom-right corner
  quarn->Texture_Unlock(t);
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  Quad c = Rect(10, 20, 4, 4, 0xFFFFFFFF, t, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&c);
  quarn->Gfx_EndScene();
  Read();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint32_t want = ((x + y) & 1) ? 0xFF10E020u : 0xFFC03070u;
      if (x == 3 && y == 3) want = 0xFF0000FF;
      EXPECT_EQ(At(10 + x, 20 + y), want) << x << "," << y;
    }
  // The picture covers columns 10 to 13 and rows 20 to 23, so these are its nearest neighbours on
  // the left and right.
  EXPECT_EQ(At(9, 20), 0xFF000000u);
  EXPECT_EQ(At(14, 23), 0xFF000000u);
}

TEST_F(GlPixelTest, BlendsGiveTheExpectedBytes) {
  Start();
  HTEXTURE white = Solid(2, 2, 0xFFFFFFFF);
  HTEXTURE tint = Solid(2, 2, 0xFF204060);
  HTEXTURE green = Solid(2, 2, 0xFF00FF00);
  struct Case {
    const char* name;
    std::uint32_t background;
    std::uint32_t vertex;
    HTEXTURE tex;
    int blend;
    std::uint32_t expected;
  };
  // Worked per channel, with vertex alpha 0x80 as 128/255. Alpha blend: red 255 * 128/255 = 0x80,
  // blue 255 * 127/255 = 0x7F. Additive: red 0x40 + 0x80 = 0xC0, the rest stays 0x40. Colour add:
  // 0x10 + 0x20 = 0x30, and 0xF0 + 0x20 stops at 0xFF. Modulate: 0x80 * 0x20 / 255 = 0x10. The
  // green texture would show if BLEND_NOTEXTURE were ignored.
  const Case cases[] = {
      {"alpha blend", 0xFF0000FF, 0x80FF0000, white, BLEND_ALPHABLEND, 0xFF80007F},
      {"additive", 0xFF404040, 0x80FF0000, white, 0, 0xFFC04040},
      {"colour add", 0xFF000000, 0xFF102030, tint, BLEND_COLORADD | BLEND_ALPHABLEND, 0xFF306090},
      {"colour add saturates", 0xFF000000, 0xFFF0F0F0, tint, BLEND_COLORADD | BLEND_ALPHABLEND, 0xFFFFFFFF},
      {"vertex colour only", 0xFF000000, 0xFFAA5500, green, BLEND_NOTEXTURE | BLEND_ALPHABLEND, 0xFFAA5500},
      {"untextured", 0xFF000000, 0xFF336699, 0, BLEND_ALPHABLEND, 0xFF336699},
      {"modulate", 0xFF000000, 0xFF808080, tint, BLEND_ALPHABLEND, 0xFF102030},
      {"alpha 0 is not written", 0xFF123456, 0x00FFFFFF, white, 0, 0xFF123456},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(quarn->Gfx_BeginScene());
    quarn->Gfx_Clear(c.background);
    Quad q = Rect(100, 100, 8, 8, c.vertex, c.tex, c.blend);
    quarn->Gfx_DrawQuad(&q);
    quarn->Gfx_EndScene();
    Read();
    ExpectNear(At(103, 104), c.expected, c.name);
    // One pixel left of the quad the background must be exact, as nothing has been blended there.
    EXPECT_EQ(At(99, 104), c.background) << c.name;
  }
}

TEST_F(GlPixelTest, CrossFadeQuadAndLines) {
  Start();
  HTEXTURE red = Solid(2, 2, 0xFFFF0000);
  HTEXTURE blue = Solid(2, 2, 0xFF0000FF);
  struct Case {
    std::uint32_t alpha;
    std::uint32_t expected;
  };
  // The vertex alpha is the share of tex2: 0 shows red, 255 blue, and 128 leaves red 127 (0x7F)
  // beside blue 128 (0x80).
  for (Case c : {Case{0, 0xFFFF0000}, Case{255, 0xFF0000FF}, Case{128, 0xFF7F0080}}) {
    DualQuad d;
    const float xs[4] = {50, 60, 60, 50}, ys[4] = {50, 50, 60, 60};
    for (int i = 0; i < 4; ++i) d.v[i] = DualVertex{xs[i], ys[i], 0.5f, (c.alpha << 24) | 0xFFFFFF, 0, 0, 0, 0};
    d.tex1 = red;
    d.tex2 = blue;
    ASSERT_TRUE(quarn->Gfx_BeginScene());
    quarn->Gfx_Clear(0xFF000000);
    quarn->Gfx_DrawDualTextureQuad(&d);
    // Row 300 spans 300 to 301, so y = 300.5 runs through its pixel centres and the line falls on
    // that row without a rounding choice.
    quarn->Gfx_DrawLine(200, 300.5f, 210, 300.5f, 0xFF00FF00);
    quarn->Gfx_EndScene();
    Read();
    ExpectNear(At(55, 55), c.expected, "cross fade");
    EXPECT_EQ(At(205, 300), 0xFF00FF00u);
    EXPECT_EQ(At(205, 302), 0xFF000000u);
  }
}

TEST_F(GlPixelTest, RenderTargetDrawnOntoTheScreen) {
  Start();
  HTARGET target = quarn->Target_Create(64, 32, true);
  ASSERT_NE(target, 0u) << quarn->System_GetErrorMessage();
  // The target gets a scene of its own, ended before the screen's scene begins; its texture is
  // then drawn like any other.
  ASSERT_TRUE(quarn->Gfx_BeginScene(target));
  quarn->Gfx_Clear(0xFFFF0000);
  Quad mark = Rect(0, 0, 8, 4, 0xFF00FF00, 0, BLEND_DEFAULT);  // top-left corner of the target
  quarn->Gfx_DrawQuad(&mark);
  quarn->Gfx_EndScene();

  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  Quad q = Rect(100, 200, 64, 32, 0xFFFFFFFF, quarn->Target_GetTexture(target), BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  Read();
  // GL counts rows from the bottom, so a target drawn without allowing for that would be upside
  // down, with the mark on rows 228 to 231. The 8x4 mark has its last pixel at (107, 203), and the
  // next column and row are red again.
  EXPECT_EQ(At(101, 201), 0xFF00FF00u);   // the mark stays at the top left
  EXPECT_EQ(At(107, 203), 0xFF00FF00u);
  EXPECT_EQ(At(108, 201), 0xFFFF0000u);
  EXPECT_EQ(At(101, 204), 0xFFFF0000u);
  EXPECT_EQ(At(163, 231), 0xFFFF0000u);
  EXPECT_EQ(At(164, 231), 0xFF000000u);
  EXPECT_EQ(At(99, 200), 0xFF000000u);
}

TEST_F(GlPixelTest, ClipRectCutsDrawing) {
  Start();
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  // The last two arguments are a width and a height: columns 10 to 29 and rows 10 to 14 stay open.
  quarn->Gfx_SetClipRect(10, 10, 20, 5);
  Quad q = Rect(0, 0, 100, 100, 0xFFFFFFFF, 0, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  // Without arguments the clip is lifted; the dot at (500, 500), far outside the old rectangle,
  // proves it.
  quarn->Gfx_SetClipRect();
  Quad dot = Rect(500, 500, 1, 1, 0xFFFFFFFF, 0, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&dot);
  quarn->Gfx_EndScene();
  Read();
  EXPECT_EQ(At(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(At(29, 14), 0xFFFFFFFFu);
  EXPECT_EQ(At(30, 14), 0xFF000000u);
  EXPECT_EQ(At(29, 15), 0xFF000000u);
  EXPECT_EQ(At(9, 12), 0xFF000000u);
  EXPECT_EQ(At(500, 500), 0xFFFFFFFFu);
}

TEST_F(GlPixelTest, WideScreenBarsStayBlack) {
  // Filling modes makes GlOnSdlWindow report this desktop instead of the driver's. Both must be in
  // place before Start, like the two states below.
  device.desktop = {1920, 1080, 60, PixelFormat::X8R8G8B8};
  device.modes = {{1024, 768, 60, PixelFormat::X8R8G8B8}, {1920, 1080, 60, PixelFormat::X8R8G8B8}};
  quarn->System_SetStateBool(QUARN_WINDOWED, false);
  quarn->System_SetStateBool(QUARN_ALLOWWIDESCREEN, true);
  Start();
  ASSERT_EQ(quarn->Gfx_GetWideScreenMargin(), 175);
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  Quad q = Rect(0, 0, 1024, 768, 0xFFFFFFFF, 0, BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  Read();
  // SetUp made the SDL window 1024x768, yet the back buffer must have the size of the chosen mode.
  ASSERT_EQ(width, 1920);
  ASSERT_EQ(height, 1080);
  // The picture spans 239.06 .. 1679.06: 1440 pixels between two bars.
  for (int y : {0, 540, 1079}) {
    // The height sets the scale: 1080 / 768 = 1.40625, and 1024 times that is 1440. A pixel is lit
    // when its centre is inside: 239.5 lies past 239.06 while 238.5 does not, and 1678.5 lies
    // before 1679.06 while 1679.5 does not.
    EXPECT_EQ(At(0, y), 0xFF000000u);
    EXPECT_EQ(At(238, y), 0xFF000000u);
    EXPECT_EQ(At(239, y), 0xFFFFFFFFu);
    EXPECT_EQ(At(1678, y), 0xFFFFFFFFu);
    EXPECT_EQ(At(1679, y), 0xFF000000u);
    EXPECT_EQ(At(1919, y), 0xFF000000u);
  }
}

TEST_F(GlPixelTest, MeshesDrawThroughTheLentDevice) {
  Start();
  HTEXTURE white = Solid(2, 2, 0xFFFFFFFF);
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  IGraphicsDevice* dev = nullptr;
  Matrix4 proj;
  // Lends the engine's device in the middle of a scene, with the projection the engine draws by,
  // so the mesh lands in the same pixel coordinates as quads do.
  ASSERT_TRUE(quarn->Gfx_LendDevice(&dev, &proj));
  // A 10x10 square around the origin, placed by the world matrix at (300, 200).
  const DeviceVertex v[4] = {{-5, -5, 0.5f, 0xFF0000FF, 0, 0},
                             {5, -5, 0.5f, 0xFF0000FF, 1, 0},
                             {5, 5, 0.5f, 0xFF0000FF, 1, 1},
                             {-5, 5, 0.5f, 0xFF0000FF, 0, 1}};
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  const std::uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
  std::uint32_t mesh = dev->CreateMesh(v, 4, idx, 6);
  ASSERT_NE(mesh, 0u);
  MeshDraw md;
  md.texture = white;
  // The translation sits in the fourth row of the matrix, so vertices are treated as row vectors.
  md.world.m[3][0] = 300;
  md.world.m[3][1] = 200;
  md.projection = proj;
  // White at half alpha over black gives 0x80 in each channel. The vertices are blue, so their
  // colour leaking in would upset that equal grey.
  md.alpha = 0.5f;
  dev->DrawMesh(mesh, md);
  // Called after the mesh and before the scene ends, so the engine finishes the scene with its own
  // device state in place of what DrawMesh left.
  quarn->Gfx_RestoreDeviceState();
  quarn->Gfx_EndScene();
  Read();
  // Colour from the texture alone, alpha halved.
  ExpectNear(At(300, 200), 0xFF808080, "mesh");
  // The square covers columns 295 to 304; these are the first ones outside it.
  EXPECT_EQ(At(294, 200), 0xFF000000u);
  EXPECT_EQ(At(305, 200), 0xFF000000u);
  // The mesh was made directly on the device, so the test frees it itself.
  dev->FreeMesh(mesh);
}

// Draws a test card and saves it with System_Snapshot beside the test
// programs ("testcard.bmp", to be looked at); the file must hold the back
// buffer's pixels.
TEST_F(GlPixelTest, TestCardSnapshotHoldsTheBackBuffer) {
  Start();
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  const std::uint32_t bars[8] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                 0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
  for (int i = 0; i < 8; ++i) {
    Quad q = Rect(static_cast<float>(i * 128), 0, 128, 512, bars[i], 0, BLEND_DEFAULT);
    quarn->Gfx_DrawQuad(&q);
  }
  for (int i = 0; i < 32; ++i) {
    // Grey steps from 0 at i = 0 to 255 at i = 31. Column 300 falls in step 9: 9 * 255 / 31 = 74.
    const std::uint32_t g = static_cast<std::uint32_t>(i * 255 / 31);
    Quad q = Rect(static_cast<float>(i * 32), 512, 32, 128, 0xFF000000 | g << 16 | g << 8 | g, 0, BLEND_DEFAULT);
    quarn->Gfx_DrawQuad(&q);
  }
  // The half puts each line on the pixel centres of column x, leaving column x + 1 black. No
  // colour is given, and the check at (64, 700) expects white. The line at x = 1024 falls just
  // outside the frame.
  for (int x = 0; x <= 1024; x += 64) quarn->Gfx_DrawLine(static_cast<float>(x) + 0.5f, 640, static_cast<float>(x) + 0.5f, 768);
  quarn->Gfx_EndScene();
  Read();
  const char* dir = std::getenv("QUARN_BINARY_DIR");
  const std::string path = std::string(dir ? dir : testing::TempDir().c_str()) + "/testcard.bmp";
  quarn->System_Snapshot(path.c_str());
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  // A BMP file and info header take 14 + 40 = 54 bytes, followed by 3 bytes a pixel. Rows are
  // padded to a multiple of 4 bytes, but 1024 * 3 = 3072 already is one, so no padding enters the
  // sum.
  std::vector<std::uint8_t> b(54 + 1024 * 768 * 3);
  const size_t got = std::fread(b.data(), 1, b.size(), f);
  std::fclose(f);
  ASSERT_EQ(got, b.size());
  // One point in the white bar, one in the red (700 / 128 = 5), one in the grey steps, one on a
  // line and one right beside it.
  for (auto [x, y] : {std::pair{5, 5}, std::pair{700, 100}, std::pair{300, 600}, std::pair{64, 700}, std::pair{65, 700}}) {
    // BMP stores the bottom row first, so screen row y is file row 767 - y, and each pixel is
    // blue, green, red. The file has no alpha; 0xFF is put in to match the back buffer.
    const size_t off = 54 + (static_cast<size_t>(767 - y) * 1024 + static_cast<size_t>(x)) * 3;
    const std::uint32_t bmp = 0xFF000000u | std::uint32_t{b[off + 2]} << 16 | std::uint32_t{b[off + 1]} << 8 | b[off];
    EXPECT_EQ(bmp, At(x, y)) << x << "," << y;
  }
  EXPECT_EQ(At(700, 100), 0xFFFF0000u);
  EXPECT_EQ(At(64, 700), 0xFFFFFFFFu);
  EXPECT_EQ(At(65, 700), 0xFF000000u);
}

// Forty full batches in one scene run the streaming vertex buffer round more
// than once; every 1x1 quad must land with its own colour. A texture freed
// and made again (GL hands out the same name) must be drawn as the new one.
TEST_F(GlPixelTest, ManyBatchesAndRemadeTexturesDrawWhatWasAsked) {
  Start();
  constexpr int kQuads = 40 * 1000;
  // Multiplying by a large odd number, wrapping at 32 bits, scatters the colours, so neighbouring
  // quads hardly ever match and a misplaced one is noticed.
  auto colour = [](int i) { return 0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u) >> 8 & 0xFFFFFF); };
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  for (int i = 0; i < kQuads; ++i) {
    // Quads fill the frame row by row, one pixel each and none overlapping: 40000 of them take 39
    // full rows and 64 pixels of row 39.
    Quad q = Rect(static_cast<float>(i % 1024), static_cast<float>(i / 1024), 1, 1, colour(i), 0, BLEND_DEFAULT);
    quarn->Gfx_DrawQuad(&q);
  }
  quarn->Gfx_EndScene();
  Read();
  int wrong = 0;
  for (int i = 0; i < kQuads; ++i) wrong += At(i % 1024, i / 1024) != colour(i);
  EXPECT_EQ(wrong, 0);

  for (std::uint32_t argb : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
    HTEXTURE t = Solid(2, 2, argb);
    ASSERT_TRUE(quarn->Gfx_BeginScene());
    quarn->Gfx_Clear(0xFF000000);
    Quad q = Rect(300, 300, 8, 8, 0xFFFFFFFF, t, BLEND_DEFAULT);
    quarn->Gfx_DrawQuad(&q);
    quarn->Gfx_EndScene();
    Read();
    EXPECT_EQ(At(304, 304), argb);
    // Freed before the next pass makes its texture, which is what lets GL hand out the same name
    // again.
    quarn->Texture_Free(t);
  }
}

// A large picture drawn one to one goes in pieces by what its blocks hold
// (see-through ones left out, solid ones unblended): every byte on the
// screen and in a render target must come out as when each picture is drawn
// whole, in every blend, mirrored, faded, tinted, batched and overlapping.
TEST_F(GlPixelTest, PicturesDrawnInPiecesLookAsDrawnWhole) {
  Start();
  constexpr int W = 160, H = 100;
  // Repeatable noise of 24 bits, so a texel drawn one place off gives a different colour.
  auto hash = [](int x, int y) {
    return ((static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u) * 2654435761u) >> 8;
  };
  HTEXTURE pic = quarn->Texture_Create(W, H);
  std::uint32_t* p = quarn->Texture_Lock(pic, false);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      std::uint32_t a = 0;
      // Picks the kind of each 32x32 block. Along the top row the five blocks come out as kinds 0,
      // 2, 4, 1 and 3, so each kind occurs. The height of 100 leaves a last row of blocks just 4
      // texels high, to try the cut at the edge.
      switch ((x / 32 * 7 + y / 32 * 3) % 5) {
        case 0: a = 0; break;
        case 1: a = 0xFF; break;
        case 2: a = static_cast<std::uint32_t>(x * 5 + y * 3) & 0xFF; break;
        case 3: a = (x % 32 == 9 && y % 32 == 4) ? 0 : 0xFF; break;   // solid but for one texel
        case 4: a = (x % 32 == 20 && y % 32 == 11) ? 0xC0 : 0; break;  // one texel seen
      }
      // See-through texels get noise colours as well, so one drawn by mistake does not pass as
      // black.
      p[y * W + x] = a << 24 | (hash(x, y) & 0xFFFFFF);
    }
  quarn->Texture_Unlock(pic);
  // Opaque noise to lay under the pictures, so an error in blending or a block wrongly left out
  // changes the result.
  HTEXTURE under = quarn->Texture_Create(128, 128);
  p = quarn->Texture_Lock(under, false);
  for (int i = 0; i < 128 * 128; ++i) p[i] = 0xFF000000u | hash(i, 7);
  quarn->Texture_Unlock(under);
  HTARGET target = quarn->Target_Create(256, 128, false);
  ASSERT_NE(target, 0u);

  auto picture = [&](float x, float y, std::uint32_t colour, int blend, bool mirrored) {
    Quad q = Rect(x, y, W, H, colour, pic, blend);
    // Swapping 0 and 1 in tx turns the picture left to right while its corners stay in place.
    if (mirrored)
      for (Vertex& v : q.v) v.tx = 1 - v.tx;
    quarn->Gfx_DrawQuad(&q);
  };
  auto frame = [&]() {
    // The target is never read back by itself; its pixels are judged through the quad t drawn on
    // the screen at the end.
    ASSERT_TRUE(quarn->Gfx_BeginScene(target));
    quarn->Gfx_Clear(0x40102030);
    picture(30, 10, 0xFFFFFFFF, BLEND_DEFAULT, false);
    picture(60, 20, 0xC0FFFFFF, BLEND_DEFAULT, true);
    quarn->Gfx_EndScene();
    ASSERT_TRUE(quarn->Gfx_BeginScene());
    quarn->Gfx_Clear(0xFF203040);
    // Six by three tiles cover 768x384, which reaches under all the pictures drawn below.
    for (int ty = 0; ty < 3; ++ty)
      for (int tx = 0; tx < 6; ++tx) {
        Quad q = Rect(tx * 128.0f, ty * 128.0f, 128, 128, 0xFFFFFFFF, under, BLEND_DEFAULT);
        quarn->Gfx_DrawQuad(&q);
      }
    // One batch, overlapping, with quads too small to cut before and after.
    auto small = [&](float x, float y) {
      Quad q = Rect(x, y, 40, 40, 0xFFFFFFFF, pic, BLEND_DEFAULT);
      // Scales the coordinates with the size, to 0.25 across and 0.4 down, so the quad shows the
      // top left 40x40 texels still one to one.
      for (Vertex& v : q.v) v.tx *= 40.0f / W, v.ty *= 40.0f / H;
      quarn->Gfx_DrawQuad(&q);
    };
    small(50, 30);
    picture(10, 10, 0xFFFFFFFF, BLEND_DEFAULT, false);
    small(140, 60);
    picture(70, 40, 0xFFFFFFFF, BLEND_DEFAULT, true);
    picture(130, 70, 0x80FFFFFF, BLEND_DEFAULT, false);
    picture(400, 10, 0xFFFFFFFF, 0, false);  // added
    picture(600, 10, 0xFF80C0FF, BLEND_DEFAULT, false);
    picture(400, 150, 0xFF102030, BLEND_COLORADD | BLEND_ALPHABLEND, true);
    picture(600, 150, 0xFF30A050, BLEND_NOTEXTURE | BLEND_ALPHABLEND, false);
    Quad t = Rect(100, 300, 256, 128, 0xFFFFFFFF, quarn->Target_GetTexture(target), BLEND_DEFAULT);
    quarn->Gfx_DrawQuad(&t);
    quarn->Gfx_EndScene();
    Read();
  };
  // The first run, with splitting off, is the reference. Its pixels are copied because the second
  // frame's Read overwrites them.
  device.gl.set_split_by_cover(false);
  const long calls0 = device.gl.draw_calls();
  frame();
  const long whole_calls = device.gl.draw_calls() - calls0;
  const std::vector<std::uint32_t> whole = pixels;
  device.gl.set_split_by_cover(true);
  const long calls1 = device.gl.draw_calls();
  frame();
  // Equal pixels would prove nothing if no picture had been split; more draw calls for the same
  // scene show that some were.
  EXPECT_GT(device.gl.draw_calls() - calls1, whole_calls) << "no picture was drawn in pieces";
  ASSERT_EQ(pixels.size(), whole.size());
  int wrong = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Counts each differing pixel but describes the first five, so a broken frame does not flood
    // the log.
    if (pixels[i] != whole[i] && wrong++ < 5)
      ADD_FAILURE() << "pixel " << i % 1024 << "," << i / 1024 << std::hex << " in pieces " << pixels[i]
                    << " whole " << whole[i];
  }
  EXPECT_EQ(wrong, 0);
}

// A fully transparent quad that writes depth is kept out of the depth buffer
// by the alpha test, so what is drawn behind it afterwards still shows.
TEST_F(GlPixelTest, TransparentPixelsWriteNoDepth) {
  Start();
  HTARGET target = quarn->Target_Create(32, 32, true);
  ASSERT_NE(target, 0u);
  ASSERT_TRUE(quarn->Gfx_BeginScene(target));
  quarn->Gfx_Clear(0xFFFF0000);
  // A smaller z is nearer: the glass at 0.2 is in front of the green quad at 0.5 and behind the
  // solid one at 0.1. Had the glass written depth, the green would be rejected there and the red
  // clear colour would remain.
  Quad glass = Rect(0, 0, 16, 32, 0x00FFFFFF, 0, BLEND_ALPHABLEND | BLEND_ZWRITE);
  for (Vertex& v : glass.v) v.z = 0.2f;
  quarn->Gfx_DrawQuad(&glass);
  // Overlaps the glass in columns 8 to 15 and goes on alone to column 23. From column 24 on, the
  // green quad meets no other.
  Quad solid = Rect(8, 0, 16, 32, 0xFFFFFFFF, 0, BLEND_ALPHABLEND | BLEND_ZWRITE);
  for (Vertex& v : solid.v) v.z = 0.1f;
  quarn->Gfx_DrawQuad(&solid);
  Quad behind = Rect(0, 0, 32, 32, 0xFF00FF00, 0, BLEND_ALPHABLEND);
  for (Vertex& v : behind.v) v.z = 0.5f;
  quarn->Gfx_DrawQuad(&behind);
  quarn->Gfx_EndScene();

  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  Quad q = Rect(100, 100, 32, 32, 0xFFFFFFFF, quarn->Target_GetTexture(target), BLEND_DEFAULT);
  quarn->Gfx_DrawQuad(&q);
  quarn->Gfx_EndScene();
  Read();
  EXPECT_EQ(At(102, 110), 0xFF00FF00u);  // under the transparent quad only
  EXPECT_EQ(At(110, 110), 0xFFFFFFFFu);  // the solid quad's depth holds
  EXPECT_EQ(At(128, 110), 0xFF00FF00u);
}

// With anisotropic filtering asked for (the game's setting), a picture drawn
// one to one, or scaled alike both ways, comes out as with linear filtering:
// anisotropy has nothing to add there. Stretched one way it may differ.
TEST_F(GlPixelTest, AnisotropicFilteringKeepsEvenlyScaledPicturesSharp) {
  std::vector<std::uint32_t> shots[2][3];
  for (int linear = 0; linear < 2; ++linear) {
    // Each pass swaps the engine from SetUp, or from the pass before, for a new one, so that the
    // filter state is set before Start.
    ReleaseTestEngine();
    Quarn_SetPlatform(PlatformRefs{&clock, &window, &device});
    CreateTestEngine();
    quarn->System_SetStateBool(QUARN_LINEARFILTER, linear != 0);
    Start();
    HTEXTURE noise = quarn->Texture_Create(64, 64);
    std::uint32_t* p = quarn->Texture_Lock(noise, false);
    // A fixed seed makes both passes draw the same noise, and lets the texels be worked out again
    // below instead of stored.
    std::uint32_t s = 1;
    for (int i = 0; i < 64 * 64; ++i) {
      s = s * 1103515245u + 12345u;
      p[i] = 0xFF000000u | (s >> 8);
    }
    quarn->Texture_Unlock(noise);
    const float scales[3] = {1, 0.5f, 1.5f};
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(quarn->Gfx_BeginScene());
      quarn->Gfx_Clear(0xFF000000);
      // Width and height share one scale, giving 64, 32 and 96 pixels, so the picture is never
      // stretched one way.
      Quad q = Rect(100, 100, 64 * scales[k], 64 * scales[k], 0xFFFFFFFF, noise, BLEND_DEFAULT);
      quarn->Gfx_DrawQuad(&q);
      quarn->Gfx_EndScene();
      Read();
      shots[linear][k] = pixels;
    }
    if (linear) {
      // One to one, the texels themselves.
      s = 1;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          s = s * 1103515245u + 12345u;
          ASSERT_EQ(shots[1][0][static_cast<size_t>((100 + y) * width + 100 + x)], 0xFF000000u | (s >> 8));
        }
    }
  }
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(shots[0][k] == shots[1][k]) << "scale " << k;
}

// The window changing size under the device: frames go on into a back
// buffer of the asked size (scaled onto the window), and straight into the
// window again once it has that size back; every frame reads back whole.
TEST_F(GlPixelTest, AWindowThatChangesSizeIsFollowed) {
  Start();
  auto frame = [&](std::uint32_t colour) {
    ASSERT_TRUE(quarn->Gfx_BeginScene());
    quarn->Gfx_Clear(0xFF000000);
    // Reaches the last pixel, (1023, 767). A frame drawn straight into an 800x600 window would
    // lose this corner.
    Quad q = Rect(1000, 700, 24, 68, colour, 0, BLEND_DEFAULT);  // the far corner
    quarn->Gfx_DrawQuad(&q);
    Quad dot = Rect(3, 4, 1, 1, colour, 0, BLEND_DEFAULT);
    quarn->Gfx_DrawQuad(&dot);
    quarn->Gfx_EndScene();
  };
  // The starting size, a shrink, the same small size again, then back to full size and a second
  // time at it, so both changes and both steady states are tried. A new colour each time tells a
  // stale frame from a fresh one.
  const struct {
    int w, h;
    std::uint32_t colour;
  } steps[] = {{1024, 768, 0xFFFF0000}, {800, 600, 0xFF00FF00}, {800, 600, 0xFF0000FF}, {1024, 768, 0xFFFFFF00},
               {1024, 768, 0xFF00FFFF}};
  for (const auto& s : steps) {
    // Resizes the real window behind the engine's back, as the engine knows nothing but the
    // ScriptedWindow.
    SDL_SetWindowSize(sdl_window.sdl_window(), s.w, s.h);
    frame(s.colour);  // the present notices the size
    frame(s.colour);
    Read();
    // The size read back stays the one the engine asked for, whatever the window has. The sharp
    // edges at 999 and 4 show that the pixels were taken before any scaling onto the window.
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    EXPECT_EQ(At(1023, 767), s.colour) << s.w;
    EXPECT_EQ(At(1000, 700), s.colour) << s.w;
    EXPECT_EQ(At(999, 700), 0xFF000000u) << s.w;
    EXPECT_EQ(At(3, 4), s.colour) << s.w;
    EXPECT_EQ(At(4, 4), 0xFF000000u) << s.w;
  }
}

TEST(GlDevice, DisplayModesAreSortedAndTheDesktopIsKnown) {
  SdlWindow w;
  GlDevice gl;
  VideoMode desktop;
  // Neither the window nor the device has been created: the modes must be known before that.
  ASSERT_TRUE(gl.GetDesktopMode(&desktop));
  EXPECT_GT(desktop.width, 0);
  EXPECT_NE(desktop.format, PixelFormat::Unknown);
  std::vector<VideoMode> modes = gl.DisplayModes();
  ASSERT_FALSE(modes.empty());
  // Ordered by width, then height, then refresh rate: 1024x768 at 60 comes before the same size at
  // 75, and both before 1280x720. Equal neighbours are allowed.
  for (size_t i = 1; i < modes.size(); ++i) {
    const VideoMode& a = modes[i - 1];
    const VideoMode& b = modes[i];
    EXPECT_TRUE(a.width < b.width || (a.width == b.width && a.height < b.height) ||
                (a.width == b.width && a.height == b.height && a.refresh <= b.refresh));
  }
}

}  // namespace
