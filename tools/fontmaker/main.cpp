// quarn_fontmaker: renders a TrueType font at one pixel size into the game's
// bitmap font format.
//
//   quarn_fontmaker FONT.ttf SIZE OUTDIR NAME [--codepage CP1252]
//
// writes OUTDIR/NAME.png (white glyphs, coverage in alpha) and OUTDIR/NAME.fnt
// (256 records of four little-endian u16: x, y, w, h), and prints the line
// for "fonts\fonts.xml" on standard output.
//
// The game maps a text byte b onto glyph record code - 33, where code is b
// below 128, 160 for byte 161 and b - 2 for the other bytes from 128 (byte 160
// is a space). So each record is rendered from the byte of the code page that
// reaches it, turned into Unicode with iconv. Where two bytes reach the same
// record (126 and 128, 127 and 129, 161 and 162) the printable one is drawn.
//
// Every glyph cell is one line tall (ascender to descender), so glyphs drawn
// top-left at the pen sit on a common baseline; a cell is the glyph's advance
// wide, widened only where ink overhangs it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 256;
constexpr int kPad = 1;

// The byte whose code reaches glyph record r, or -1 when no byte does.
int ByteForRecord(int r) {
  int code = r + 33;
  if (code < 126) return code;
  if (code == 126) return 126;
  if (code == 127) return 129;            // 127 is DEL; 129 reaches the same record
  if (code <= 157) return code + 2;       // bytes 130..159
  if (code == 158 || code == 159) return -1;  // bytes 160 (a space) and 161 (remapped)
  if (code == 160) return 161;
  if (code <= 253) return code + 2;       // bytes 163..255
  return -1;
}

// The Unicode character of one byte of the code page, or 0 when it has none.
std::uint32_t ToUnicode(iconv_t cd, unsigned char byte) {
  if (byte < 128) return byte;
  char in[1] = {static_cast<char>(byte)};
  std::uint32_t out = 0;
  char* ip = in;
  char* op = reinterpret_cast<char*>(&out);
  std::size_t il = 1, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || ol != 0) return 0;
  return out;
}

struct Cell {
  int byte = -1;
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<std::uint8_t> alpha;  // w * h
};

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * width * 4));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

int Usage() {
  std::fprintf(stderr, "usage: quarn_fontmaker FONT.ttf SIZE OUTDIR NAME [--codepage CP1252]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 7) return Usage();
  const char* ttf = argv[1];
  int size = std::atoi(argv[2]);
  std::string outdir = argv[3], name = argv[4];
  std::string codepage = "CP1252";
  if (argc == 7) {
    if (std::strcmp(argv[5], "--codepage") != 0) return Usage();
    codepage = argv[6];
  }
  if (size < 4 || size > 200 || name.empty()) return Usage();

  iconv_t cd = iconv_open("UTF-32LE", codepage.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "quarn_fontmaker: unknown code page %s\n", codepage.c_str());
    return 1;
  }
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib)) {
    std::fprintf(stderr, "quarn_fontmaker: cannot start FreeType\n");
    return 1;
  }
  if (FT_New_Face(lib, ttf, 0, &face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size))) {
    std::fprintf(stderr, "quarn_fontmaker: cannot read %s at %d pixels\n", ttf, size);
    FT_Done_FreeType(lib);
    return 1;
  }
  int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  int lineHeight = ascent + descent;

  int spaceWidth = size / 3;
  if (FT_Get_Char_Index(face, ' ') && !FT_Load_Char(face, ' ', FT_LOAD_DEFAULT))
    spaceWidth = static_cast<int>((face->glyph->advance.x + 32) >> 6);

  std::vector<Cell> cells(kRecords);
  for (int r = 0; r < kRecords; ++r) {
    int byte = ByteForRecord(r);
    if (byte < 0) continue;
    std::uint32_t ch = ToUnicode(cd, static_cast<unsigned char>(byte));
    if (ch <= 32 || !FT_Get_Char_Index(face, ch)) continue;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    int advance = static_cast<int>((g->advance.x + 32) >> 6);
    int shift = std::max(0, -g->bitmap_left);
    Cell& c = cells[r];
    c.byte = byte;
    c.w = std::max({advance + shift, shift + g->bitmap_left + static_cast<int>(bm.width), 1});
    c.h = lineHeight;
    c.alpha.assign(static_cast<std::size_t>(c.w) * c.h, 0);
    for (unsigned by = 0; by < bm.rows; ++by)
      for (unsigned bx = 0; bx < bm.width; ++bx) {
        int x = shift + g->bitmap_left + static_cast<int>(bx);
        int y = ascent - g->bitmap_top + static_cast<int>(by);
        if (x < 0 || x >= c.w || y < 0 || y >= c.h) continue;
        c.alpha[static_cast<std::size_t>(y) * c.w + x] = bm.buffer[by * bm.pitch + bx];
      }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  iconv_close(cd);

  // Shelf packing into a power-of-two picture.
  const int width = size > 40 ? 1024 : 512;
  int penX = kPad, penY = kPad;
  for (Cell& c : cells) {
    if (c.byte < 0) continue;
    if (penX + c.w + kPad > width) {
      penX = kPad;
      penY += lineHeight + kPad;
    }
    c.x = penX;
    c.y = penY;
    penX += c.w + kPad;
  }
  const int height = NextPow2(penY + lineHeight + kPad);
  if (height > 65535 || width > 65535) {
    std::fprintf(stderr, "quarn_fontmaker: %d pixels is too large\n", size);
    return 1;
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
  std::vector<std::uint8_t> glyphFile(kRecords * 8, 0);
  for (int r = 0; r < kRecords; ++r) {
    const Cell& c = cells[r];
    if (c.byte < 0) continue;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(c.y + y) * width + c.x + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = c.alpha[static_cast<std::size_t>(y) * c.w + x];
      }
    const int v[4] = {c.x, c.y, c.w, c.h};
    for (int k = 0; k < 4; ++k) {
      glyphFile[r * 8 + k * 2] = static_cast<std::uint8_t>(v[k] & 0xFF);
      glyphFile[r * 8 + k * 2 + 1] = static_cast<std::uint8_t>(v[k] >> 8);
    }
  }

  std::string png = outdir + "/" + name + ".png", fnt = outdir + "/" + name + ".fnt";
  if (!WritePng(png, width, height, rgba)) {
    std::fprintf(stderr, "quarn_fontmaker: cannot write %s\n", png.c_str());
    return 1;
  }
  FILE* f = std::fopen(fnt.c_str(), "wb");
  bool ok = f && std::fwrite(glyphFile.data(), 1, glyphFile.size(), f) == glyphFile.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "quarn_fontmaker: cannot write %s\n", fnt.c_str());
    return 1;
  }
  // The cells already hold the font's own spacing: no extra letter spacing.
  std::printf("<font name=\"%s\" tex=\"%s.png\" fnt=\"%s.fnt\" marginw=\"0\" spacew=\"%d\"/>\n", name.c_str(),
              name.c_str(), name.c_str(), spaceWidth);
  return 0;
}
