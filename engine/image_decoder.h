// Picture decoding for textures: PNG (libpng) and JPEG (libjpeg) in memory,
// to 32-bit ARGB pixels (alpha in the top byte, rows top first, tightly
// packed). No gamma correction is applied: the pixels are the file's values.
//
// The data tools also write pictures: EncodePng is the one PNG writer (8-bit
// RGBA of ARGB pixels).
//
// What it does NOT do: no other formats, no scaling, no colour management.
// Damaged input never crashes: the decoder returns false with a reason, and
// pictures larger than kMaxImageSide on a side (or kMaxImagePixels in all)
// are refused before any pixel memory is allocated.
//
//   DecodedImage img;
//   std::string why;
//   if (!DecodeImage(data, size, &img, &why)) log(why);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the game can use: its largest pictures are a few thousand pixels a
// side, and the pixels of the largest picture allowed take 64 MB.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::size_t kMaxImagePixels = std::size_t{1} << 24;

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // ARGB
};

bool DecodePng(const void* data, std::size_t size, DecodedImage* out, std::string* error);
bool DecodeJpeg(const void* data, std::size_t size, DecodedImage* out, std::string* error);
// Picks the decoder by the file's signature.
bool DecodeImage(const void* data, std::size_t size, DecodedImage* out, std::string* error);
// An 8-bit RGBA PNG of width x height ARGB pixels (rows top first); false
// for an empty or mis-sized picture.
bool EncodePng(int width, int height, const std::vector<std::uint32_t>& argb, std::vector<std::uint8_t>* out);
