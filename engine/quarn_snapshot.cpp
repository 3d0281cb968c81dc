// The screenshot: the back buffer read back and written as a 24-bit BMP,
// to the given name or to the first free "shotNNN.bmp" of the program folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/quarn_impl.h"
#include "platform/graphics_device.h"

namespace {

void PutLe16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLe32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  PutLe16(b, v & 0xFFFF);
  PutLe16(b, v >> 16);
}

}  // namespace

void Quarn_Impl::System_Snapshot(const char* filename) {
  std::string path;
  if (filename) {
    path = Resource_MakePath(filename);
  } else {
    // The first free number: never overwrite an older shot.
    for (int n = 0; n < 1000; ++n) {
      char name[32];
      std::snprintf(name, sizeof(name), "shot%03d.bmp", n);
      std::string candidate = Resource_MakePath(name);
      if (access(candidate.c_str(), F_OK) != 0) {
        path = candidate;
        break;
      }
    }
    if (path.empty()) return;
  }
  if (!platform.graphics || !gfx.device_exists) return;
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  if (!platform.graphics->ReadBackBuffer(&px, &w, &h) || w <= 0 || h <= 0) {
    System_Log("System_Snapshot: can't read the back buffer");
    return;
  }
  // 24-bit BMP, rows bottom first, each padded to four bytes.
  const std::uint32_t row = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t image = row * static_cast<std::uint32_t>(h);
  std::vector<std::uint8_t> b;
  b.reserve(54 + image);
  b.push_back('B');
  b.push_back('M');
  PutLe32(b, 54 + image);
  PutLe32(b, 0);
  PutLe32(b, 54);
  PutLe32(b, 40);
  PutLe32(b, static_cast<std::uint32_t>(w));
  PutLe32(b, static_cast<std::uint32_t>(h));
  PutLe16(b, 1);
  PutLe16(b, 24);
  PutLe32(b, 0);
  PutLe32(b, image);
  PutLe32(b, 2835);
  PutLe32(b, 2835);
  PutLe32(b, 0);
  PutLe32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    const std::uint32_t* src = px.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      b.push_back(static_cast<std::uint8_t>(src[x]));
      b.push_back(static_cast<std::uint8_t>(src[x] >> 8));
      b.push_back(static_cast<std::uint8_t>(src[x] >> 16));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < row; ++pad) b.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    System_Log("System_Snapshot: can't write %s", path.c_str());
    return;
  }
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}
