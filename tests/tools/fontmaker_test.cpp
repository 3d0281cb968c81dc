// The font maker against the game's font reader: what it writes, the resource
// cache and CBitmapFont load and measure.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/bitmap_font.h"
#include "framework/resource_manager.h"
#include "tests/support/fake_quarn.h"
#include "tests/support/test_files.h"
#include "tests/tools/built_tool.h"

namespace fs = std::filesystem;

namespace {

// Runs the built font maker as a separate process and checks its results from the game's side. One
// test makes a font from a real typeface, then feeds the glyph table, the picture's size and the
// XML line printed on standard output to the resource manager through a fake engine, and checks
// loading, measuring and drawing. The other expects a nonzero exit for bad arguments. Both work in
// the fixture's scratch folder, which must exist before the tool is run.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Tool() { return BuiltTool("fontmaker", "quarn_fontmaker"); }

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Rows are packed without gaps, four bytes a pixel with alpha last: at width 256, pixel (2, 1)
  // has its alpha at (256 + 2) * 4 + 3 = 1035. x and y must lie inside the picture.
  int Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

bool ReadPng(const fs::path& p, Picture* out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, p.c_str())) return false;
  // Set between the two libpng calls, because both the buffer size and the final read go by this
  // format, whatever the file itself stores.
  img.format = PNG_FORMAT_RGBA;
  out->width = static_cast<int>(img.width);
  out->height = static_cast<int>(img.height);
  out->rgba.resize(PNG_IMAGE_SIZE(img));
  return png_image_finish_read(&img, nullptr, out->rgba.data(), 0, nullptr) != 0;
}

class FontMakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchFolder("fontmaker_");
    // A fatal failure here skips the test body; otherwise a missing tool would look like a
    // refusal, since the shell also exits nonzero.
    ASSERT_TRUE(fs::exists(Tool())) << Tool();
  }
  void TearDown() override { fs::remove_all(dir); }
  // The arguments reach the shell as they are, so callers quote their paths. Returns the exit
  // code, or -1 when the command did not exit normally.
  int Run(const std::string& args, std::string* out = nullptr) {
    std::string cmd = "'" + Tool() + "' " + args + " >'" + (dir / "out.txt").string() + "' 2>/dev/null";
    int status = std::system(cmd.c_str());
    if (out) *out = ReadFile(dir / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(FontMakerTest, MadeFontLoadsAndMeasuresLikeTheTypeface) {
  if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  std::string line;
  ASSERT_EQ(Run(std::string(kDejaVu) + " 20 '" + dir.string() + "' sans20", &line), 0);
  const std::string glyphs = ReadFile(dir / "sans20.fnt");
  // 256 records of 8 bytes.
  ASSERT_EQ(glyphs.size(), 2048u);
  Picture pic;
  ASSERT_TRUE(ReadPng(dir / "sans20.png", &pic));

  FakeQuarnScope fq;
  fq->AddFile("fonts\\sans20.fnt", glyphs);
  fq->AddTexture("fonts\\sans20.png", pic.width, pic.height);
  fq->AddFile("fonts\\fonts.xml", line);
  CResourceManager rm;
  ASSERT_TRUE(rm.LoadFonts()) << line;
  const CBitmapFont* f = rm.FindFont("sans20");
  ASSERT_NE(f, nullptr) << line;
  EXPECT_EQ(f->letterSpacing, 0);
  EXPECT_GE(f->spaceWidth, 4u);
  EXPECT_LE(f->spaceWidth, 10u);

  // Every glyph is one line tall, so the line height is the typeface's.
  EXPECT_GE(f->maxGlyphHeight, 20u);
  EXPECT_LE(f->maxGlyphHeight, 30u);
  EXPECT_GT(f->GetTextWidth("W"), f->GetTextWidth("i"));
  EXPECT_GT(f->GetTextWidth("mmmm"), f->GetTextWidth("iiii"));
  // Characters of the upper half of the code page have glyphs where the game
  // looks for them; a space advances without one.
  struct Case { unsigned char byte; bool present; } cases[] = {
      {'A', true}, {'~', true}, {0xE9, true}, {0xFC, true}, {0xA1, true}, {0xA0, false}, {' ', false}};
  for (const auto& c : cases) {
    int record = CBitmapFont::GlyphIndex(c.byte);
    // The index is tested first, as a negative one must not reach the array.
    EXPECT_EQ(record >= 0 && (f->glyphs[record].flags & 1), c.present) << int(c.byte);
  }
  // Ink inside the rectangle of 'A', and within the picture.
  const auto* raw = reinterpret_cast<const unsigned char*>(glyphs.data());
  const unsigned char* a = raw + CBitmapFont::GlyphIndex('A') * 8;
  // Four 16-bit values, low byte first: bytes 44 and 1 give 300.
  int ax = a[0] | a[1] << 8, ay = a[2] | a[3] << 8, aw = a[4] | a[5] << 8, ah = a[6] | a[7] << 8;
  ASSERT_LE(ax + aw, pic.width);
  ASSERT_LE(ay + ah, pic.height);
  int ink = 0;
  for (int y = ay; y < ay + ah; ++y)
    for (int x = ax; x < ax + aw; ++x) ink += pic.Alpha(x, y) > 128;
  EXPECT_GT(ink, 20);
  // A solid block would fail here: a 14 by 24 rectangle allows fewer than 168 inked pixels.
  EXPECT_LT(ink, aw * ah / 2);
  EXPECT_EQ(pic.Alpha(0, 0), 0);  // padding stays clear

  // The same text drawn: one quad per glyph, on one baseline.
  f->Render(0, 0, "Hi \xe9", 0xFFFFFFFF);
  // Four characters, but the space draws nothing.
  ASSERT_EQ(fq->quads.size(), 3u);
  for (const Quad& q : fq->quads) EXPECT_EQ(q.v[0].y, 0);
}

TEST_F(FontMakerTest, RefusesBadArguments) {
  const std::string d = "'" + dir.string() + "'";
  EXPECT_NE(Run(""), 0);
  EXPECT_NE(Run(std::string(kDejaVu) + " 0 " + d + " x"), 0);
  EXPECT_NE(Run(std::string(kDejaVu) + " 20 " + d + " x --codepage NO-SUCH-PAGE"), 0);
  EXPECT_NE(Run("/nonexistent.ttf 20 " + d + " x"), 0);
  EXPECT_NE(Run(std::string(kDejaVu) + " 20 '" + (dir / "missing").string() + "' x"), 0);
  EXPECT_FALSE(fs::exists(dir / "x.fnt"));
}

}  // namespace
