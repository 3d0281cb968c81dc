// Everyday things for the picture-hunting games (keys, cups, candles,
// hats...), drawn at any size, and the scenes' own pieces of furniture.
#pragma once

#include <string>
#include <vector>

#include "tools/sampledata/image.h"

namespace sampledata {

// Draws the thing centred at (cx, cy), about `size` pixels across. Unknown
// names draw a gem.
void DrawThing(Image& img, const std::string& name, float cx, float cy, float size);
// The thing alone on a transparent picture just large enough for it.
Image ThingPicture(const std::string& name, int size);
// Every name DrawThing knows, for the icons' checks.
const std::vector<std::string>& ThingNames();

}  // namespace sampledata
