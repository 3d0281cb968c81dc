// Drawing pieces shared by the sample pictures: the evening skyline, the
// faceted gem (figures, logos, emblems) and the rounded panel of dialogs.
#pragma once

#include <cstdint>

#include "tools/sampledata/image.h"

namespace sampledata {

// Evening sky over a row of houses with lit windows; `moon` adds the moon.
void DrawSkyline(Image& img, float horizon, std::uint32_t seed, bool moon = true);
// A faceted gem: sides 0 is a round one.
void DrawGem(Image& img, float cx, float cy, float r, std::uint32_t light, std::uint32_t dark, int sides, float turn);
// A rounded panel with a light rim, for dialogs and bars.
void DrawPanel(Image& img, float x1, float y1, float x2, float y2, float radius, std::uint32_t top,
               std::uint32_t bottom, std::uint32_t rim);

// The game's name in gold over a dark outline, centred on cx with its top
// at `top`, `scale` times the title font's size.
void DrawTitle(Image& img, float cx, float top, float scale);

}  // namespace sampledata
