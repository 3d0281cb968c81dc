// A small software canvas for the sample pictures: straight-alpha RGBA in
// floats, shapes filled through signed distances so every edge is smoothed
// by its pixel coverage, and a PNG writer.
//
//   Image img(64, 64);
//   img.Fill(RoundRect(4, 4, 60, 60, 10), Vertical(0xFF3060C0, 0xFF102040));
//   img.SavePng("data/sample/graph/panel.png");
//
// Text goes through a font of the sample set (GlyphFont): its glyph sheet's
// coverage tinted into the picture.
//
// What it does NOT do: no filtering or resampling; pictures are drawn at the
// size they ship in.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// 0xAARRGGBB as the game writes its colours.
Rgba FromArgb(std::uint32_t c);
Rgba Mix(const Rgba& a, const Rgba& b, float t);

// Distance from a point to a shape's edge: negative inside.
using Shape = std::function<float(float x, float y)>;
// The colour a shape is filled with at a point.
using Paint = std::function<Rgba(float x, float y)>;

Shape RoundRect(float x1, float y1, float x2, float y2, float radius);
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
// A convex or concave polygon, corners in order.
Shape Polygon(std::vector<float> xy);
// A regular polygon (points == 0 sides) or a star of `points` tips.
Shape RegularPolygon(float cx, float cy, float r, int sides, float turn);
Shape Star(float cx, float cy, float outer, float inner, int points, float turn);
Shape Ring(float cx, float cy, float r, float thickness);
// The part of `a` outside `b`.
Shape Subtract(Shape a, Shape b);
Shape Union(Shape a, Shape b);

Paint Solid(std::uint32_t argb);
Paint Vertical(std::uint32_t top, std::uint32_t bottom, float y1, float y2);
Paint Radial(std::uint32_t centre, std::uint32_t edge, float cx, float cy, float r);

// A pixel rectangle, right and bottom excluded; the default covers any picture.
struct Box {
  int x1 = 0, y1 = 0, x2 = 1 << 30, y2 = 1 << 30;
};

class Image {
 public:
  Image(int w, int h, std::uint32_t background = 0);

  int width() const { return w_; }
  int height() const { return h_; }
  Rgba& At(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  const Rgba& At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

  // Paints over the shape, `opacity` times its coverage; only pixels inside
  // `box` are visited, which keeps many small shapes on a big picture fast.
  void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f, const Box& box = Box{});
  // A soft darkening under the shape, offset and blurred by `soft` pixels.
  void Shadow(const Shape& shape, float dx, float dy, float soft, float opacity);
  // A glow of `soft` pixels around the shape's edge.
  void Glow(const Shape& shape, std::uint32_t argb, float soft);
  // Every pixel's colour through a function of its position.
  void Over(const Paint& paint);
  void Blend(int x, int y, const Rgba& c, float coverage);
  // Lays another picture over this one with its top left at (x, y).
  void Draw(const Image& src, int x, int y, float opacity = 1.0f);
  // The picture at half its size, each pixel the mean of four.
  Image Half() const;

  bool SavePng(const std::string& path) const;
  // A picture read back (the made fonts' glyph sheets); false if unreadable.
  bool LoadPng(const std::string& path);

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

// One of the made bitmap fonts (NAME.png and NAME.fnt), for labels drawn into
// pictures. Byte b of a text is glyph record b - 33 (ASCII only here).
class GlyphFont {
 public:
  bool Load(const std::string& folder, const std::string& name);
  int Width(const std::string& text) const;
  int Height() const { return height_; }
  // Draws the text with its top left at (x, y), `scale` times its size.
  void Draw(Image& img, const std::string& text, float x, float y, std::uint32_t argb, float scale = 1.0f) const;

 private:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Image sheet_{1, 1};
  Glyph glyphs_[256];
  int height_ = 0, space_ = 6;
};
