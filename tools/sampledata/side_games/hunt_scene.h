// What the two picture-hunting games share: a scene made of a base
// drawing and the things standing in front (which hide parts of what lies
// behind them), the pieces of their screens (hint button, charge bar,
// effects, skip button), and the hints of their first levels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/sampledata/image.h"

namespace sampledata {

// Something drawn in front of the hidden things: a shape and its paint.
struct Cover {
  Shape shape;
  Paint paint;
};

// A thing hidden in a scene: its centre and size, and how much of the
// evening light dims it.
struct HiddenThing {
  std::string name;
  float cx, cy, size;
};

struct HuntScene {
  Image back;
  std::vector<Cover> covers = {};
  void AddCover(Shape s, Paint p) { covers.push_back({std::move(s), std::move(p)}); }
  // The back with every cover drawn over it.
  Image Finished() const;
  // The thing as it shows in the scene: dimmed a little by the light and
  // cut where a cover stands in front of it. The top-left corner of the
  // picture is returned in x, y.
  Image Hidden(const HiddenThing& t, int* x, int* y) const;
};

// A cosy room at evening, the base of several scenes.
void DrawRoom(Image& img, float floorY, std::uint32_t wallTop, std::uint32_t wallBottom);

// The elements of a hunt screen shared by both games: hint button 4 with
// its charge bar 5 and the sparks 6, 7 and 8, the skip button 3, the
// celebration 35-37. `bottom` puts the hint bar at the bottom (the
// difference game) instead of the top right (the hidden-object game).
std::string HuntControls(bool bottom);
void MakeHuntPictures();
// A hint bubble of the games' first levels (kind 0 closes with a press,
// kind 1 only when the game closes it).
// `top` is the bubble's top edge on the screen.
void WriteHuntHint(const std::string& file, const std::string& title, const std::string& text, bool pressToClose,
                   int top = 470);

}  // namespace sampledata
