// Fuzzes the PNG and JPEG decoders: any bytes as a picture file. A picture
// that decodes must have a size within the limits and exactly one ARGB pixel
// per position; anything else must be refused without a crash or a leak.
#include <cstdint>
#include <cstdlib>
#include <string>

// The decoder is compiled into this target so that its branches carry the
// fuzzer's coverage feedback (the engine library is built without it).
#include "engine/image_decoder.cpp"  // NOLINT(bugprone-suspicious-include)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodedImage img;
  std::string why;
  if (!DecodeImage(data, size, &img, &why)) {
    if (why.empty()) std::abort();  // every refusal says why
    return 0;
  }
  if (img.width <= 0 || img.height <= 0 || img.width > kMaxImageSide || img.height > kMaxImageSide) std::abort();
  if (img.pixels.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height)) std::abort();
  // Touch every pixel so a short buffer shows under the sanitizers.
  std::uint32_t sum = 0;
  for (std::uint32_t p : img.pixels) sum ^= p;
  return static_cast<int>(sum & 0);
}
