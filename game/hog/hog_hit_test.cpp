// Whether a press finds a hidden object: the picture's alpha sampled at a few offsets around the press.
#include "game/hog/hog_hit_test.h"

const int kHogSampleOffsets[21][2] = {
    {0, 0},   {-5, 0}, {-3, -3}, {0, -5},  {3, -3}, {5, 0},  {3, 3},  {0, 5},   {-3, 3},  {-10, 0}, {-8, -3},
    {-3, -8}, {0, -10}, {3, -8}, {8, -3},  {10, 0}, {8, 3},  {3, 8},  {0, 10},  {-3, 8},  {-8, 3},
};

bool HogSampleHit(const HogPixels& pic, double x, double y, int left, int top, bool earlierHit) {
  if (!pic.pixels) return false;
  for (const auto& d : kHogSampleOffsets) {
    const int px = static_cast<int>(x + d[0] - left);
    const int py = static_cast<int>(y + d[1] - top);
    if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) continue;
    // A picture reported larger than its surface must not read past the lock.
    if (px >= pic.rowLength || py >= pic.rows) continue;
    const std::uint32_t argb = pic.pixels[static_cast<long>(py) * pic.rowLength + px];
    if (argb >> 24) return true;
    if (earlierHit) return false;
  }
  return false;
}
