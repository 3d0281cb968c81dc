// The sample pictures' canvas: smoothed shapes, paints and bitmap text, written out as PNG.
#include "tools/sampledata/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// Draws by asking functions about points: a Shape returns the signed distance to its edge,
// negative inside, and a Paint returns a colour. Fill, Shadow and Glow pick candidate pixels
// through ForNearPixels, turn the distance at each pixel centre into coverage and hand the colour
// to Blend, which alone mixes it into the pixel store. Colours are floats from 0 to 1 with alpha
// kept separate, and become bytes only in SavePng. GlyphFont loads its letter sheet through
// LoadPng and blends letters by the sheet's alpha.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Projects the point onto the line and clamps to the ends: for (5,4) and the segment (0,0) to
// (2,0), t is 2.5, cut to 1, and the distance to (2,0) is 5. A segment of zero length counts as
// its first point, which avoids dividing by zero.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
  const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// The alpha sits in the top byte, so a colour written with only six hex digits is fully
// transparent.
Rgba FromArgb(std::uint32_t c) {
  return Rgba{((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, ((c >> 24) & 0xFF) / 255.0f};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Shape RoundRect(float x1, float y1, float x2, float y2, float radius) {
  const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, hx = (x2 - x1) / 2, hy = (y2 - y1) / 2;
  return [=](float x, float y) {
    const float qx = std::fabs(x - cx) - hx + radius, qy = std::fabs(y - cy) - hy + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root measures from the rectangle shrunk by the radius, and the min term gives the depth
    // inside it. For a box from 0 to 10 with radius 2, the point (5,1) has qx -3 and qy 1, giving
    // 1 + 0 - 2 = -1: one pixel inside.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; };
}

// Scaling by the smaller radius keeps the result from exceeding the true distance, as
// ForNearPixels requires; the larger one would make it skip pixels that need paint. Neither radius
// may be zero.
Shape Ellipse(float cx, float cy, float rx, float ry) {
  // Scaled circle distance: close enough near the edge for smoothing.
  const float m = std::min(rx, ry);
  return [=](float x, float y) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return (std::sqrt(u * u + v * v) - 1) * m;
  };
}

// Takes a flat list of x, y pairs and joins the last corner to the first. The direction of the
// corners does not matter, because inside means an odd number of edge crossings. An empty list
// stays at 1e9 everywhere and draws nothing.
Shape Polygon(std::vector<float> xy) {
  return [xy](float x, float y) {
    const size_t n = xy.size() / 2;
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      d = std::min(d, SegmentDistance(x, y, xi, yi, xj, yj));
      // The first test passes only when the edge's ends lie on different sides of y, so yj - yi
      // cannot be zero in the division.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -d : d;
  };
}

// With turn 0 the first corner points up, and the rest follow clockwise as y grows downwards.
Shape RegularPolygon(float cx, float cy, float r, int sides, float turn) {
  std::vector<float> xy;
  for (int i = 0; i < sides; ++i) {
    const float a = turn + 6.2831853f * i / sides;
    xy.push_back(cx + r * std::sin(a));
    xy.push_back(cy - r * std::cos(a));
  }
  return Polygon(xy);
}

// Corners alternate between the outer and inner radius, so 5 points give 10 corners, 36 degrees
// apart.
Shape Star(float cx, float cy, float outer, float inner, int points, float turn) {
  std::vector<float> xy;
  for (int i = 0; i < points * 2; ++i) {
    const float a = turn + 3.14159265f * i / points;
    const float r = i % 2 ? inner : outer;
    xy.push_back(cx + r * std::sin(a));
    xy.push_back(cy - r * std::cos(a));
  }
  return Polygon(xy);
}

// The thickness is centred on r: radius 20 and thickness 4 cover 18 to 22.
Shape Ring(float cx, float cy, float r, float thickness) {
  return [=](float x, float y) {
    return std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r) - thickness / 2;
  };
}

Shape Subtract(Shape a, Shape b) {
  return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Shapes meant to join should overlap by a pixel: where they merely touch, both distances are 0
// and Fill covers the seam by only half.
Shape Union(Shape a, Shape b) {
  return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Paint Solid(std::uint32_t argb) {
  const Rgba c = FromArgb(argb);
  return [c](float, float) { return c; };
}

// The two heights must differ, as their difference is the divisor; above y1 and below y2 the end
// colours continue.
Paint Vertical(std::uint32_t top, std::uint32_t bottom, float y1, float y2) {
  const Rgba a = FromArgb(top), b = FromArgb(bottom);
  return [=](float, float y) { return Mix(a, b, Clamp01((y - y1) / (y2 - y1))); };
}

Paint Radial(std::uint32_t centre, std::uint32_t edge, float cx, float cy, float r) {
  const Rgba a = FromArgb(centre), b = FromArgb(edge);
  return [=](float x, float y) {
    return Mix(a, b, Clamp01(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r));
  };
}

Image::Image(int w, int h, std::uint32_t background) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, FromArgb(background)) {}

// Points outside the picture are ignored, so shapes may hang over its border. The division by the
// new alpha keeps colours unweighted: half-covered white on a clear pixel stays white with alpha
// 0.5, and on opaque black becomes mid grey.
void Image::Blend(int x, int y, const Rgba& c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  Rgba& d = At(x, y);
  const float sa = Clamp01(c.a * coverage);
  const float oa = sa + d.a * (1 - sa);
  // Two clear layers would otherwise divide zero by zero.
  if (oa <= 0) {
    d = Rgba{};
    return;
  }
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Image::Draw(const Image& src, int x, int y, float opacity) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) {
      const Rgba& p = src.At(i, j);
      // The source alpha is passed as coverage and the colour's own alpha as 1, so that it counts
      // once and not twice.
      if (p.a > 0) Blend(x + i, y + j, Rgba{p.r, p.g, p.b, 1}, p.a * opacity);
    }
}

// Averages blocks of 2 by 2; an odd last row or column is dropped. One opaque red pixel among
// three clear ones gives pure red with alpha 0.25.
Image Image::Half() const {
  Image out(w_ / 2, h_ / 2);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) {
      // Colours weighted by their cover, so transparent pixels do not darken edges.
      float r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < 4; ++k) {
        const Rgba& p = At(2 * x + k % 2, 2 * y + k / 2);
        r += p.r * p.a;
        g += p.g * p.a;
        b += p.b * p.a;
        a += p.a;
      }
      out.At(x, y) = a > 0 ? Rgba{r / a, g / a, b / a, a / 4} : Rgba{};
    }
  return out;
}

namespace {

// Visits the pixels of `box` within the picture in blocks of 8 by 8, and
// skips a block whose centre lies further than `reach` (plus the block's
// half diagonal) outside the shape: every shape measures a distance that
// never exceeds the true one, so no skipped pixel could have been touched.
template <typename F>
void ForNearPixels(int w, int h, const Box& box, const Shape& shape, float dx, float dy, float reach, F&& visit) {
  constexpr int kBlock = 8;
  // Half the diagonal of an 8 by 8 block is 5.657, rounded up so that no corner is missed.
  constexpr float kHalfDiagonal = 5.66f;
  const int x1 = std::max(box.x1, 0), y1 = std::max(box.y1, 0), x2 = std::min(box.x2, w), y2 = std::min(box.y2, h);
  for (int by = y1; by < y2; by += kBlock)
    for (int bx = x1; bx < x2; bx += kBlock) {
      // Blocks at the right and bottom are cut to the box, and the centre is taken from the cut
      // block.
      const int ex = std::min(bx + kBlock, x2), ey = std::min(by + kBlock, y2);
      const float d = shape((bx + ex) * 0.5f - dx, (by + ey) * 0.5f - dy);
      if (d > reach + kHalfDiagonal) continue;
      for (int y = by; y < ey; ++y)
        for (int x = bx; x < ex; ++x) visit(x, y);
    }
}

}  // namespace

void Image::Fill(const Shape& shape, const Paint& paint, float opacity, const Box& box) {
  ForNearPixels(w_, h_, box, shape, 0, 0, 1.0f, [&](int x, int y) {
    const float cx = x + 0.5f, cy = y + 0.5f;
    // Coverage runs from 1 at half a pixel inside the edge to 0 at half a pixel outside, which
    // smooths the outline.
    const float cover = Clamp01(0.5f - shape(cx, cy));
    if (cover > 0) Blend(x, y, paint(cx, cy), cover * opacity);
  });
}

// The blur straddles the edge: with soft 6 the shadow is full 3 pixels inside, half at the edge
// and gone 3 pixels outside. The reach must therefore be at least soft / 2.
void Image::Shadow(const Shape& shape, float dx, float dy, float soft, float opacity) {
  ForNearPixels(w_, h_, Box{}, shape, dx, dy, soft * 0.5f + 1, [&](int x, int y) {
    const float d = shape(x + 0.5f - dx, y + 0.5f - dy);
    const float cover = Clamp01(0.5f - d / soft);
    if (cover > 0) Blend(x, y, Rgba{0, 0, 0, 1}, cover * opacity);
  });
}

void Image::Glow(const Shape& shape, std::uint32_t argb, float soft) {
  const Rgba c = FromArgb(argb);
  ForNearPixels(w_, h_, Box{}, shape, 0, 0, soft + 1, [&](int x, int y) {
    const float d = shape(x + 0.5f, y + 0.5f);
    // Only the outside is lit, so the shape itself still needs a Fill. The strength falls with the
    // square: halfway through soft it is a quarter.
    if (d < 0 || d > soft) return;
    const float t = 1 - d / soft;
    Blend(x, y, c, t * t);
  });
}

void Image::Over(const Paint& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Blend(x, y, paint(x + 0.5f, y + 0.5f), 1);
}

bool Image::SavePng(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so failures in the calls below end up in
  // this branch. The null tests must come first, since png_jmpbuf needs a valid png.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, w_, h_, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(w_) * 4);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const Rgba& p = px_[static_cast<size_t>(y) * w_ + x];
      const float v[4] = {p.r, p.g, p.b, p.a};
      // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128; the clamp keeps the value
      // within a byte.
      for (int k = 0; k < 4; ++k) row[static_cast<size_t>(x) * 4 + k] = static_cast<png_byte>(Clamp01(v[k]) * 255 + 0.5f);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only on closing, so a failed close counts as a failed save.
  return std::fclose(f) == 0;
}

bool Image::LoadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must be set before PNG_IMAGE_SIZE, which depends on it; libpng then converts whatever the file
  // holds to four bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> data(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // The size and pixels change only after a complete read, so a failed load leaves the old picture
  // in place.
  w_ = static_cast<int>(image.width);
  h_ = static_cast<int>(image.height);
  px_.assign(static_cast<size_t>(w_) * h_, Rgba{});
  for (size_t i = 0; i < px_.size(); ++i)
    px_[i] = Rgba{data[i * 4] / 255.0f, data[i * 4 + 1] / 255.0f, data[i * 4 + 2] / 255.0f, data[i * 4 + 3] / 255.0f};
  return true;
}

bool GlyphFont::Load(const std::string& folder, const std::string& name) {
  if (!sheet_.LoadPng(folder + "/" + name + ".png")) return false;
  std::ifstream in(folder + "/" + name + ".fnt", std::ios::binary);
  unsigned char rec[8];
  for (Glyph& g : glyphs_) {
    if (!in.read(reinterpret_cast<char*>(rec), 8)) return false;
    // Each record is four 16-bit numbers, low byte first: the bytes 44 and 1 make 300. Records
    // start at character 33, hence the - 33 in the lookups.
    g = Glyph{rec[0] | rec[1] << 8, rec[2] | rec[3] << 8, rec[4] | rec[5] << 8, rec[6] | rec[7] << 8};
    height_ = std::max(height_, g.h);
  }
  space_ = std::max(1, glyphs_['n' - 33].w);
  return true;
}

// Works on bytes: each one outside 33 to 126 counts as a space, so a two-byte UTF-8 letter takes
// two. Draw advances by the same widths times its scale.
int GlyphFont::Width(const std::string& text) const {
  int w = 0;
  for (unsigned char c : text) w += c > 32 && c < 127 ? glyphs_[c - 33].w : space_;
  return w;
}

void GlyphFont::Draw(Image& img, const std::string& text, float x, float y, std::uint32_t argb, float scale) const {
  const Rgba colour = FromArgb(argb);
  float pen = x;
  for (unsigned char c : text) {
    if (c <= 32 || c >= 127) {
      pen += space_ * scale;
      continue;
    }
    const Glyph& g = glyphs_[c - 33];
    const int w = static_cast<int>(g.w * scale + 0.5f), h = static_cast<int>(g.h * scale + 0.5f);
    // The glyph's coverage sampled between its pixels, so a label may be
    // drawn larger than the font without hard steps.
    auto cover = [&](float u, float v) {
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const float fx = u - x0, fy = v - y0;
      auto at = [&](int px, int py) {
        // Outside the glyph's own cell the coverage is zero, so neighbours on the sheet cannot
        // bleed into its edges.
        if (px < 0 || py < 0 || px >= g.w || py >= g.h) return 0.0f;
        const int sx = g.x + px, sy = g.y + py;
        return sx < sheet_.width() && sy < sheet_.height() ? sheet_.At(sx, sy).a : 0.0f;
      };
      return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
             (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    };
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        // Maps the centre of an output pixel back to glyph pixels. At scale 1 this gives exactly i
        // and j, so letters stay sharp; at scale 2 the first two columns sample -0.25 and 0.25.
        const float c = cover((i + 0.5f) / scale - 0.5f, (j + 0.5f) / scale - 0.5f);
        if (c > 0) img.Blend(static_cast<int>(pen) + i, static_cast<int>(y) + j, colour, c);
      }
    // The pen keeps its fraction and is cut to whole pixels only when plotting, so rounding does
    // not add up along a line.
    pen += g.w * scale;
  }
}
