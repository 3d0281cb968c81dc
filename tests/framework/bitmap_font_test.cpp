// The bitmap font: loading glyph file and picture, the byte mapping, measuring, glyph quads, wrapping, a missing font.
#include "framework/bitmap_font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/fake_quarn.h"

namespace {

struct Rect { int x, y, w, h; };

// Each record takes eight bytes, x, y, w and h as 16-bit values, so record i starts at byte i * 8
// and the default 2048 bytes hold 256 records. Records not in the map stay all zero. No index is
// checked: i * 8 + 7 must lie below size.
std::string GlyphFile(const std::map<int, Rect>& records, std::size_t size = 2048) {
  std::string g(size, '\0');
  for (const auto& [i, r] : records) {
    const int v[4] = {r.x, r.y, r.w, r.h};
    for (int k = 0; k < 4; ++k) {
      // Low byte first: a value of 300 (0x012C) is stored as 2C, then 01.
      g[i * 8 + k * 2] = static_cast<char>(v[k] & 0xFF);
      g[i * 8 + k * 2 + 1] = static_cast<char>((v[k] >> 8) & 0xFF);
    }
  }
  return g;
}

// 'A' (record 32) 10x12, 'B' (record 33) 6x8, record 127 (byte 161) and
// record 165 (byte 200) on a 256x64 surface.
class BitmapFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fq->AddFile("f.fnt", GlyphFile({{32, {0, 0, 10, 12}}, {33, {16, 0, 6, 8}},
                                     {127, {32, 16, 4, 4}}, {165, {64, 32, 8, 8}}}));
    // The picture is 200x60 but its surface is 256x64. Texture coordinates must divide by the
    // surface size, and the different numbers expose a mix-up.
    fq->AddTexture("f.png", 200, 60, 256, 64);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a font that did
    // not load.
    ASSERT_TRUE(font.Load("f.fnt", "f.png"));
  }
  // Declared before the font, so the fake engine is built first and is still there when the font
  // is destroyed.
  FakeQuarnScope fq;
  CBitmapFont font;
};

TEST(BitmapFontLoad, NeedsAWholeGlyphFileAndItsPicture) {
  FakeQuarnScope fq;
  fq->AddTexture("f.png", 8, 8);
  // One byte too few and one byte too many are both refused: the size must match exactly, not just
  // suffice.
  struct Case { std::size_t size; const char* picture; bool ok; } cases[] = {
      {2047, "f.png", false}, {2049, "f.png", false}, {2048, "none.png", false}, {2048, "f.png", true}};
  for (const auto& c : cases) {
    // Replaces the same entry on every pass, so each case sees only its own size.
    fq->files["f.fnt"] = GlyphFile({{0, {0, 0, 2, 2}}}, c.size);
    CBitmapFont f;
    EXPECT_EQ(f.Load("f.fnt", c.picture), c.ok) << c.size << " " << c.picture;
    EXPECT_EQ(f.spaceWidth, c.ok ? 12u : 32u);
    // Runs after failed loads too, so Release has to cope with a font that holds nothing.
    f.Release();
  }
  CBitmapFont f;
  EXPECT_FALSE(f.Load("missing.fnt", "f.png"));
  // The last font is not released here, so a failed load must itself give back whatever it took.
  EXPECT_EQ(fq->live_blocks, 0);
  EXPECT_EQ(fq->LiveTextures(), 0);
}

TEST_F(BitmapFontTest, GlyphRecordsBecomeSurfaceCoordinates) {
  // The tallest of the four heights 12, 8, 4 and 8; line height is this times the scale.
  EXPECT_EQ(font.maxGlyphHeight, 12u);
  EXPECT_DOUBLE_EQ(font.GetLineHeight(2.0), 24.0);
  const CBitmapFont::Glyph& b = font.glyphs[33];
  EXPECT_EQ(b.flags & 1, 1);
  EXPECT_EQ(b.width, 6);
  EXPECT_FLOAT_EQ(b.u0, 16.0f / 256.0f);
  EXPECT_FLOAT_EQ(b.u1, 22.0f / 256.0f);
  EXPECT_FLOAT_EQ(b.v1, 8.0f / 64.0f);
  // Record 34 is all zero in the file, so its presence bit stays clear and it counts as having no
  // glyph.
  EXPECT_EQ(font.glyphs[34].flags & 1, 0);
  font.Release();
  EXPECT_EQ(fq->LiveTextures(), 0);
}

TEST(BitmapFontMapping, BytesToGlyphRecords) {
  // The cases up to 127 that have a glyph use byte - 33 ('A' is 65, giving 32). Those from 128 use
  // byte - 35, except 161, which uses 34, so 161 and 162 share record 127. Control bytes, the
  // space and 160 give -1.
  struct Case { int byte, record; } cases[] = {
      {'A', 32}, {'!', 0}, {' ', -1}, {1, -1}, {10, -1}, {13, -1}, {127, 94},
      {128, 93}, {159, 124}, {160, -1}, {161, 127}, {162, 127}, {200, 165}, {255, 220}};
  for (const auto& c : cases) EXPECT_EQ(CBitmapFont::GlyphIndex(static_cast<unsigned char>(c.byte)), c.record) << c.byte;
}

TEST_F(BitmapFontTest, MeasuringAdvancesAndLetterSpacing) {
  font.scaleX = 1.5;
  // Width is the sum of advances plus -1 for each gap, times scaleX and the scale: "A B" is 10 +
  // 12 + 6 - 2 = 26, times 1.5 = 39. Literals such as "A\xa0" "B" are split because B is a hex
  // digit and would otherwise join the escape.
  struct Case { const char* text; double scale; double width; } cases[] = {
      {"", 1, 0},
      {"AB", 1, (10 + 6 - 1) * 1.5},           // letter spacing only between
      {"A\rB", 1, (10 + 6 - 1) * 1.5},         // CR is nothing at all
      {"A B", 1, (10 + 12 + 6 - 2) * 1.5},
      {"A\xa0" "B", 1, (10 + 12 + 6 - 2) * 1.5},  // 160 measures as a space
      {"A\nB", 1, (10 + 12 + 6 - 2) * 1.5},    // LF too, on one line
      {"AC", 1, (10 + 12 - 1) * 1.5},          // no glyph: a space
      {"AB", 2, (10 + 6 - 1) * 3.0},
      {"\xa1\xc8", 1, (4 + 8 - 1) * 1.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(font.GetTextWidth(c.text, c.scale), c.width) << c.text;
}

TEST_F(BitmapFontTest, DrawingPlacesGlyphQuads) {
  // CR draws nothing. LF returns to the starting x and goes one line down, yet still advances by a
  // space, which is why B does not start at x 100. Blend -1 selects alpha blending; 0 further down
  // is passed through as it is.
  double end = font.Render(100, 50, "A\r\nB", 0x80FF0000, 1.0, -1);
  ASSERT_EQ(fq->quads.size(), 2u);
  const Quad& a = fq->quads[0];
  EXPECT_EQ(a.v[0].x, 100);
  EXPECT_EQ(a.v[0].y, 50);
  EXPECT_EQ(a.v[2].x, 110);
  EXPECT_EQ(a.v[2].y, 62);
  EXPECT_EQ(a.blend, BLEND_ALPHABLEND);
  EXPECT_EQ(a.tex, font.tex);
  for (const Vertex& v : a.v) EXPECT_EQ(v.col, 0x80FF0000u);
  EXPECT_FLOAT_EQ(a.v[1].tx, 10.0f / 256.0f);
  // One unscaled line down; one space and one letter spacing in from x.
  const Quad& b = fq->quads[1];
  EXPECT_EQ(b.v[0].x, 100 + 12 - 1);
  EXPECT_EQ(b.v[0].y, 62);
  // The returned x includes the letter spacing after the last glyph, which GetTextWidth leaves
  // out.
  EXPECT_DOUBLE_EQ(end, 111 + 6 - 1);

  fq->quads.clear();
  font.scaleX = 2;
  font.scaleY = 3;
  font.lineSpacing = 4;
  // Horizontally 2 * 0.5 is 1, so the x figures equal the unscaled ones, while glyph heights grow
  // by 3 * 0.5 = 1.5.
  end = font.Render(0, 0, "A\nB \xa1\xc8", 0xFFFFFFFF, 0.5, 0);
  ASSERT_EQ(fq->quads.size(), 4u);
  EXPECT_EQ(fq->quads[0].v[2].x, 10);   // 10 * 2 * 0.5
  EXPECT_EQ(fq->quads[0].v[2].y, 18);   // 12 * 3 * 0.5
  EXPECT_EQ(fq->quads[1].v[0].y, 16);   // 12 + 4, unscaled
  EXPECT_EQ(fq->quads[1].v[0].x, 11);   // 12 - 1
  EXPECT_EQ(fq->quads[0].blend, 0);
  EXPECT_FLOAT_EQ(fq->quads[2].v[0].tx, 32.0f / 256.0f);  // byte 161: record 127
  EXPECT_FLOAT_EQ(fq->quads[3].v[0].ty, 32.0f / 64.0f);   // byte 200: record 165
  // Pen positions on the second line: 11 at B, 16 after it, 27 after the space, 30 after byte 161
  // and 37 at the end.
  EXPECT_DOUBLE_EQ(end, 11 + 6 - 1 + 12 - 1 + 4 - 1 + 8 - 1);

  fq->quads.clear();
  font.RenderAlpha(0, 0, "A", 0.5);
  ASSERT_EQ(fq->quads.size(), 1u);
  // Half alpha has to come out as 0x80, not 0x7F.
  EXPECT_EQ(fq->quads[0].v[0].col, 0x80FFFFFFu);
}

TEST_F(BitmapFontTest, WrapTextBreaksAtPlainSpacesOfTheCurrentLine) {
  font.letterSpacing = 0;  // A = 10, B = 6, space = 12
  // The line "AA AA" measures 20 + 12 + 20 = 52: a limit of 52 keeps it whole, 45 or 25 breaks it.
  // A break may only use a space of the line that overflows, never one before an earlier newline.
  struct Case { const char* text; double maxWidth; const char* wrapped; } cases[] = {
      {"AA AA", 25, "AA\nAA"},
      {"AA AA", 52, "AA AA"},                 // exactly fits
      {"AA AA AA", 45, "AA\nAA\nAA"},
      {"AAAAA", 25, "AAAAA"},                 // one long word stays whole
      {"AA\xa0" "AA", 25, "AA\xa0" "AA"},     // 160 never breaks
      {"A A\nAAAAAA", 35, "A A\nAAAAAA"},     // a long later word keeps earlier lines
      {"A A\nAA AAAA", 35, "A A\nAA\nAAAA"},
      {"AA\r\r AA", 25, "AA\r\r\nAA"},
      {"", 10, ""},
  };
  for (const auto& c : cases) {
    std::string s = c.text;
    // Wrapping edits the buffer in place by turning a space into a newline, so the length stays
    // the same and no spare room is needed.
    font.WrapText(s.data(), 1.0, c.maxWidth);
    EXPECT_EQ(s, c.wrapped) << c.text << " / " << c.maxWidth;
  }
  std::string s = "AA AA";
  font.WrapText(s.data(), 2.0, 45);  // the scale widens every advance
  EXPECT_EQ(s, "AA\nAA");
}

TEST(BitmapFontNull, HelpersTreatAMissingFontAsDrawingNothing) {
  FakeQuarnScope fq;
  const CBitmapFont* none = nullptr;
  EXPECT_EQ(FontTextWidth(none, "abc"), 0);
  EXPECT_EQ(FontLineHeight(none), 0);
  // Without a font the starting x comes back unchanged, so a caller can go on from the returned
  // position.
  EXPECT_EQ(FontRender(none, 5, 5, "abc", 0xFFFFFFFF), 5);
  EXPECT_EQ(FontRenderAlpha(none, 7, 5, "abc", 1), 7);
  std::string s = "a b";
  // Even a limit of 0 must leave the text untouched, as there are no widths to measure with.
  FontWrapText(none, s.data(), 1, 0);
  EXPECT_EQ(s, "a b");
  EXPECT_TRUE(fq->quads.empty());
}

}  // namespace
