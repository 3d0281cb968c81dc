// The match-3 figures: each its own colour and shape, so they read apart
// at a glance; levels name them by file.
#pragma once

#include <cstdint>

namespace sampledata {

struct Figure {
  const char* name;
  std::uint32_t light, dark;
  int sides;  // 0 a round gem, -5 a five-pointed star
  float turn;
};
extern const Figure kFigures[6];

}  // namespace sampledata
