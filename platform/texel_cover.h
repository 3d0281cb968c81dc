// Which parts of a picture draw nothing, which are solid and which are in
// between, block by block, so that a picture drawn one to one can be drawn
// in pieces: the see-through blocks left out (with blending by the source
// alpha, a texel of alpha 0 leaves the pixel under it as it was), the solid
// ones without blending (a texel of alpha 255 over anything gives itself),
// the rest blended as before. Most of a game's large pictures (skies,
// buildings, panels) are solid in the middle and see-through around.
//
//   TexelCover cover;
//   cover.Reset(width, height);              // a new picture: transparent
//   cover.Update(pixels, width, changed);    // after its texels changed
//   std::vector<DeviceVertex> solid, mixed;
//   if (!SplitQuadByCover(cover, quad, &solid, &mixed)) draw the quad whole;
//
// A quad is split only where it shows its texels one to one on pixel
// centres (see texel_footprint.h), so every piece samples the texels the
// whole quad would at each pixel, and the pieces meet on pixel edges: each
// pixel the quad covers is covered by exactly one piece or by a left-out
// block.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics_device.h"

enum class Cover : std::uint8_t { Empty, Mixed, Solid };

class TexelCover {
 public:
  static constexpr int kBlock = 32;  // texels on a block's side

  // A picture of this size with every texel transparent.
  void Reset(int width, int height);
  // The blocks that touch `changed` are worked out again from `pixels`
  // (ARGB, the whole picture, `stride` texels a row).
  void Update(const std::uint32_t* pixels, int stride, const PixelRect& changed);
  int width() const { return width_; }
  int height() const { return height_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  Cover At(int column, int row) const { return blocks_[static_cast<size_t>(row * columns_ + column)]; }

 private:
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::vector<Cover> blocks_;
};

// Splits one quad (corners top-left, top-right, bottom-right, bottom-left,
// one colour on all four) drawn one to one with a picture of `cover`'s size
// into pieces over its solid blocks (appended to `solid`) and over its
// other non-empty blocks (appended to `mixed`), four corners a piece.
// Returns false, appending nothing, where splitting has nothing to win (a
// quad of a block or two) or cannot keep the picture: corners of different
// colours, a quad that is not a parallelogram, a quad whose texels are not
// the picture's.
bool SplitQuadByCover(const TexelCover& cover, const DeviceVertex* quad, std::vector<DeviceVertex>* solid,
                      std::vector<DeviceVertex>* mixed);
