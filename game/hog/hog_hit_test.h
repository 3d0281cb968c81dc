// HogSampleHit: whether a press finds a hidden object, read from the
// object's own pixels rather than its rectangle.
//
// The press is sampled at a cross of 21 points around it (kHogSampleOffsets,
// nearest first); the first sample that lands inside the picture on a pixel
// with any alpha is a hit. A press thus finds a thin object from a few
// pixels away, and misses on the empty corners of its rectangle.
//
//   std::uint32_t* px = quarn->Texture_Lock(tex, true);
//   bool hit = HogSampleHit({px, quarn->Texture_GetWidth(tex), quarn->Texture_GetHeight(tex), w, h},
//                           x, y, xh, yh, earlierHit);
//
// When an earlier object has already been hit by the same press, a second
// object only counts where the press itself (or the nearest samples before
// its first transparent one) lies on it: overlapping objects are found
// together only where both are drawn.
//
// What it does NOT do: no locking, no rectangle pre-test (the caller tests
// the rectangle grown by 5 pixels first).
#pragma once

#include <cstdint>

// Offsets (dx, dy) from the press, in the order they are tried. A constant
// table, defined in hog_hit_test.cpp.
extern const int kHogSampleOffsets[21][2];

struct HogPixels {
  const std::uint32_t* pixels = nullptr;  // 32-bit ARGB, rows of `rowLength`
  int rowLength = 0;                      // the surface width in pixels
  int rows = 0;                           // the surface height
  double width = 0, height = 0;           // the picture's size inside the surface
};

bool HogSampleHit(const HogPixels& picture, double x, double y, int left, int top, bool earlierHit);
