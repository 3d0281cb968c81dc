// CBitmapFont: single-byte text drawn with glyphs cut from one picture.
//
// A font is a picture plus a 2048-byte glyph file: 256 records of four
// little-endian u16 values x, y, w, h (the glyph's rectangle in the picture;
// w or h 0 means absent). Record i is character code i + 33 after this byte
// mapping, used alike for measuring, wrapping and drawing:
//
//   13 (CR)       ignored: no advance, no letter spacing
//   10 (LF)       a line break when drawing and wrapping; a space when measuring
//   160           a space that never wraps
//   161           code 160
//   other >= 128  code c - 2
//   others        code c
//   a code <= 32, or one without a glyph, advances by the space width
//
// The resource manager loads every font from "fonts\fonts.xml" and owns it;
// callers find one by exact name and use the null-safe helpers below:
//
//   CBitmapFont* f = g_ResourceManager->FindFont("main");
//   double w = FontTextWidth(f, "Play", 1.0);
//   FontRender(f, 100, 200, "Play", 0xFFFFFFFF, 1.0);
//
// Widths are pixels times the horizontal scale times the scale argument;
// heights use the vertical scale. The scales follow the screen size.
//
// What it does NOT do: no kerning, no multi-byte text, no clipping; WrapText
// only ever turns plain spaces into line breaks.
#pragma once

#include <cstdint>

#include "engine/quarn.h"

class CBitmapFont {
 public:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    std::uint8_t flags = 0;  // bit 0: present
    std::uint16_t width = 0, height = 0;
  };
  static constexpr std::uint32_t kGlyphFileSize = 2048;

  CBitmapFont() = default;
  CBitmapFont(double scaleX, double scaleY) : scaleX(scaleX), scaleY(scaleY) {}
  CBitmapFont(const CBitmapFont&) = delete;
  CBitmapFont& operator=(const CBitmapFont&) = delete;

  bool Load(const char* glyphFile, const char* picture);
  void Release();

  double GetLineHeight(double scale = 1.0) const;
  double GetTextWidth(const char* text, double scale = 1.0) const;
  // Returns the pen's x after the last character. Blend -1 means alpha blending.
  double Render(double x, double y, const char* text, std::uint32_t colour, double scale = 1.0, int blend = -1) const;
  double RenderAlpha(double x, double y, const char* text, double alpha, double scale = 1.0, int blend = -1) const;
  // Turns spaces into line breaks so that no line is wider than maxWidth
  // where a space allows it.
  void WrapText(char* text, double scale, double maxWidth) const;

  // The glyph record a byte draws, or -1 when it advances by the space width
  // (or, for CR, not at all).
  static int GlyphIndex(unsigned char c);

  double scaleX = 1.0, scaleY = 1.0;
  HTEXTURE tex = 0;
  std::uint32_t spaceWidth = 32;
  int letterSpacing = -1;
  int lineSpacing = 0;
  std::uint32_t maxGlyphHeight = 0;
  Glyph glyphs[256];

 private:
  // Unscaled advance of one byte (CR 0; LF counts as a space).
  double Advance(unsigned char c) const;
};

// Null-safe access to a font that may be missing.
inline double FontLineHeight(const CBitmapFont* f, double scale = 1.0) { return f ? f->GetLineHeight(scale) : 0.0; }
inline double FontTextWidth(const CBitmapFont* f, const char* text, double scale = 1.0) {
  return f && text ? f->GetTextWidth(text, scale) : 0.0;
}
inline double FontRender(const CBitmapFont* f, double x, double y, const char* text, std::uint32_t colour,
                         double scale = 1.0, int blend = -1) {
  return f && text ? f->Render(x, y, text, colour, scale, blend) : x;
}
inline double FontRenderAlpha(const CBitmapFont* f, double x, double y, const char* text, double alpha,
                              double scale = 1.0, int blend = -1) {
  return f && text ? f->RenderAlpha(x, y, text, alpha, scale, blend) : x;
}
inline void FontWrapText(const CBitmapFont* f, char* text, double scale, double maxWidth) {
  if (f && text) f->WrapText(text, scale, maxWidth);
}
