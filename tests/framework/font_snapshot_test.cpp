// A line of text in a made font, drawn by the real OpenGL backend (SDL's
// offscreen driver) and saved as a screenshot: the glyphs on screen must be
// the font picture's own pixels, one texel per game pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/quarn.h"
#include "framework/bitmap_font.h"
#include "tests/support/sdl_engine_fixture.h"

namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
  if (const char* s = std::getenv("QUARN_SOURCE_DIR")) return s;
  return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

fs::path BinaryDir() {
  if (const char* b = std::getenv("QUARN_BINARY_DIR")) return b;
  return fs::temp_directory_path();
}

std::vector<std::uint8_t> Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Le(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// Grey levels of a 24-bit bottom-up BMP, top row first.
struct Grey {
  int width = 0, height = 0;
  std::vector<int> level;
  int At(int x, int y) const { return level[static_cast<size_t>(y) * width + x]; }
};

bool ReadBmp(const fs::path& p, Grey* out) {
  std::vector<std::uint8_t> b = Slurp(p);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 28, 2) != 24) return false;
  std::uint32_t offset = Le(b, 10, 4);
  out->width = static_cast<int>(Le(b, 18, 4));
  out->height = static_cast<int>(Le(b, 22, 4));
  size_t row = (static_cast<size_t>(out->width) * 3 + 3) & ~size_t{3};
  if (b.size() < offset + row * out->height) return false;
  out->level.resize(static_cast<size_t>(out->width) * out->height);
  for (int y = 0; y < out->height; ++y)
    for (int x = 0; x < out->width; ++x) {
      size_t at = offset + row * (out->height - 1 - y) + static_cast<size_t>(x) * 3;
      out->level[static_cast<size_t>(y) * out->width + x] = (b[at] + b[at + 1] + b[at + 2]) / 3;
    }
  return true;
}

class FontSnapshotTest : public SdlEngineTest {
 protected:
  void SetUp() override {
    // Plain linear filtering: at one texel per pixel it samples texel centres
    // exactly on every driver (software anisotropic filters blur a little).
    StartEngine([] { quarn->System_SetStateBool(QUARN_LINEARFILTER, true); });
  }
};

TEST_F(FontSnapshotTest, TextOnScreenIsTheFontsOwnGlyphs) {
  const fs::path fonts = SourceDir() / "data" / "sample" / "fonts";
  const fs::path fnt = fonts / "FONT_title.fnt", png = fonts / "FONT_title.png";
  CBitmapFont font;
  ASSERT_TRUE(font.Load(fnt.c_str(), png.c_str())) << fnt;
  font.letterSpacing = 0;

  const char* text = "Morvandine 2";
  const int x0 = 100, y0 = 100;
  ASSERT_TRUE(quarn->Gfx_BeginScene());
  quarn->Gfx_Clear(0xFF000000);
  double end = font.Render(x0, y0, text, 0xFFFFFFFF);
  quarn->Gfx_EndScene();
  const fs::path shot = BinaryDir() / "font_snapshot.bmp";
  fs::remove(shot);
  quarn->System_Snapshot(shot.c_str());
  Grey screen;
  ASSERT_TRUE(ReadBmp(shot, &screen)) << shot;
  ASSERT_EQ(screen.width, 1024);
  ASSERT_EQ(screen.height, 768);

  // Ink only inside the text's box, and across most of its width.
  const int height = static_cast<int>(font.GetLineHeight());
  int minX = screen.width, maxX = -1, stray = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      if (screen.At(x, y) < 128) continue;
      bool inside = x >= x0 && x < end && y >= y0 && y < y0 + height;
      if (!inside) {
        ++stray;
        continue;
      }
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  EXPECT_EQ(stray, 0);
  EXPECT_LT(minX - x0, 8);
  EXPECT_GT(maxX - x0, (end - x0) * 0.85);

  // The first glyph, pixel for pixel: the screen shows the picture's alpha.
  std::vector<std::uint8_t> glyphs = Slurp(fnt);
  ASSERT_EQ(glyphs.size(), 2048u);
  size_t rec = static_cast<size_t>(CBitmapFont::GlyphIndex('M')) * 8;
  int gw = static_cast<int>(Le(glyphs, rec + 4, 2)), gh = static_cast<int>(Le(glyphs, rec + 6, 2));
  int gx = static_cast<int>(Le(glyphs, rec, 2)), gy = static_cast<int>(Le(glyphs, rec + 2, 2));
  HTEXTURE t = quarn->Texture_Load(png.c_str(), 0, false);
  ASSERT_NE(t, 0u);
  const std::uint32_t* texels = quarn->Texture_Lock(t, true);
  ASSERT_NE(texels, nullptr);
  const int pitch = quarn->Texture_GetWidth(t, false);
  int off = 0, ink = 0;
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      int alpha = static_cast<int>(texels[static_cast<size_t>(gy + y) * pitch + gx + x] >> 24);
      ink += alpha > 128;
      off += std::abs(screen.At(x0 + x, y0 + y) - alpha) > 12;
    }
  quarn->Texture_Unlock(t);
  quarn->Texture_Free(t);
  EXPECT_GT(ink, 50);
  EXPECT_LE(off, gw * gh / 50) << "of " << gw * gh << " pixels";
  font.Release();
}

}  // namespace
