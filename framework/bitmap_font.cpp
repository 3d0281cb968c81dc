// A bitmap font: loaded from its files, measured, wrapped and drawn.
#include "framework/bitmap_font.h"

#include <cstddef>

#include "framework/texture.h"

namespace {
// Loads a font's 256 glyph rectangles and its picture, then measures, wraps and draws single-byte
// text with them. Load turns pixel rectangles into texture coordinates. GlyphIndex maps a byte to
// its record, and Advance builds on it to serve GetTextWidth and WrapText, while Render works out
// its own pen steps as it draws one quad for each glyph present. Load has to succeed before there
// is anything to draw, and Release gives the picture back.
std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

bool CBitmapFont::Load(const char* glyphFile, const char* picture) {
  std::uint32_t size = 0;
  void* data = quarn->Resource_Load(glyphFile, &size);
  if (!data) return false;
  // The exact size, 256 records of 8 bytes, is what lets the loop below read every record without
  // a bounds test.
  if (size != kGlyphFileSize) {
    quarn->Resource_Free(data);
    return false;
  }
  HTEXTURE t = quarn->Texture_Load(picture, 0, false);
  if (!t) {
    quarn->Resource_Free(data);
    return false;
  }
  // Set only once both files have loaded, so a failed Load leaves the font as it was.
  tex = t;
  float W = static_cast<float>(quarn->Texture_GetWidth(t, false));
  float H = static_cast<float>(quarn->Texture_GetHeight(t, false));
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (int i = 0; i < 256; ++i) {
    const unsigned char* r = bytes + i * 8;
    std::uint16_t x = ReadU16(r), y = ReadU16(r + 2), w = ReadU16(r + 4), h = ReadU16(r + 6);
    Glyph& g = glyphs[i];
    // A skipped record must end up with flags 0, so that it advances like a space instead of
    // drawing an old glyph.
    g = Glyph();
    if (w == 0 || h == 0 || W <= 0 || H <= 0) continue;
    g.flags = 1;
    g.width = w;
    g.height = h;
    // Texture coordinates are fractions of the picture: x 64 and w 16 in a picture 256 wide give
    // u0 0.25 and u1 0.3125.
    g.u0 = static_cast<float>(x) / W;
    g.u1 = static_cast<float>(x + w) / W;
    g.v0 = static_cast<float>(y) / H;
    g.v1 = static_cast<float>(y + h) / H;
    // The tallest glyph sets the line height of the whole font.
    if (h > maxGlyphHeight) maxGlyphHeight = h;
  }
  spaceWidth = 12;
  quarn->Resource_Free(data);
  return true;
}

void CBitmapFont::Release() {
  if (tex) quarn->Texture_Free(tex);
  // Cleared so that a second Release frees nothing.
  tex = 0;
}

int CBitmapFont::GlyphIndex(unsigned char c) {
  if (c == 13 || c == 10 || c == 160) return -1;
  // 'A' (65) gives record 32, and byte 200 becomes code 198 and record 165. The highest byte, 255,
  // gives 220, so the result stays inside glyphs.
  int code = c == 161 ? 160 : c >= 128 ? c - 2 : c;
  return code <= 32 ? -1 : code - 33;
}

double CBitmapFont::Advance(unsigned char c) const {
  if (c == 13) return 0.0;
  int g = GlyphIndex(c);
  if (g >= 0 && (glyphs[g].flags & 1)) return glyphs[g].width;
  return spaceWidth;
}

double CBitmapFont::GetLineHeight(double scale) const { return maxGlyphHeight * scaleY * scale; }

double CBitmapFont::GetTextWidth(const char* text, double scale) const {
  double sx = scaleX * scale;
  double width = 0.0;
  for (const char* p = text; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (c == 13) continue;
    width += Advance(c) * sx;
    // Spacing goes between characters, not after the last one: two 10-pixel glyphs with spacing -1
    // at scale 1 measure 19.
    if (p[1]) width += letterSpacing * sx;
  }
  return width;
}

double CBitmapFont::Render(double x, double y, const char* text, std::uint32_t colour, double scale,
                           int blend) const {
  double sx = scaleX * scale, sy = scaleY * scale;
  double penX = x, penY = y;
  Quad q;
  q.tex = tex;
  q.blend = blend == -1 ? BLEND_ALPHABLEND : blend;
  for (int i = 0; i < 4; ++i) q.v[i].col = colour;
  for (const char* p = text; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (c == 13) continue;
    if (c == 10) {
      // Line breaks step in unscaled pixels; the pen starts one space in.
      penY += static_cast<double>(maxGlyphHeight) + lineSpacing;
      penX = x + spaceWidth * sx;
    } else {
      int g = GlyphIndex(c);
      if (g >= 0 && (glyphs[g].flags & 1)) {
        const Glyph& gl = glyphs[g];
        auto l = static_cast<float>(penX), t = static_cast<float>(penY);
        auto r = static_cast<float>(penX + gl.width * sx), b = static_cast<float>(penY + gl.height * sy);
        const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
        const float us[4] = {gl.u0, gl.u1, gl.u1, gl.u0}, vs[4] = {gl.v0, gl.v0, gl.v1, gl.v1};
        for (int i = 0; i < 4; ++i) {
          q.v[i].x = xs[i];
          q.v[i].y = ys[i];
          q.v[i].z = 0;
          q.v[i].tx = us[i];
          q.v[i].ty = vs[i];
        }
        quarn->Gfx_DrawQuad(&q);
        penX += gl.width * sx;
      } else {
        penX += spaceWidth * sx;
      }
    }
    // Unlike in GetTextWidth, spacing follows the last character too, so the same two glyphs
    // return x + 18. It also applies after a line break.
    penX += letterSpacing * sx;
  }
  return penX;
}

double CBitmapFont::RenderAlpha(double x, double y, const char* text, double alpha, double scale, int blend) const {
  return Render(x, y, text, AlphaColour(alpha), scale, blend);
}

void CBitmapFont::WrapText(char* text, double scale, double maxWidth) const {
  double sx = scaleX * scale;
  double width = 0.0;
  // The search for a breaking space never goes back past the current line:
  // a long word on a later line must not re-break a line already laid out.
  std::size_t lineStart = 0;
  for (std::size_t i = 0; text[i]; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == 13) continue;
    if (c == 10) {
      width = 0.0;
      lineStart = i + 1;
      continue;
    }
    width += Advance(c) * sx;
    if (text[i + 1]) width += letterSpacing * sx;
    if (width <= maxWidth) continue;
    // The scan begins at the byte that crossed the limit, so a space there can become the break
    // itself. With glyphs of 10, spaces of 12, no spacing and a limit of 50, "aa bbb" reaches 52
    // at the second b and breaks at the space. If the line has no space it stays too wide, and
    // each following character searches again.
    for (std::size_t j = i + 1; j-- > lineStart;) {
      if (text[j] == ' ') {
        text[j] = '\n';
        width = 0.0;
        lineStart = j + 1;
        i = j;  // the loop's step measures again from the byte after the break
        break;
      }
    }
  }
}
