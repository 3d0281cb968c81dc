// The things hidden in the picture-hunting games.
#include "tools/sampledata/side_games/things.h"

#include <cmath>

#include "tools/sampledata/art.h"
#include "tools/sampledata/match3/item_art.h"
#include "tools/sampledata/output.h"

namespace sampledata {

// Draws any of 28 small things, chosen by name, at a given centre and size. The drawing code works
// in the coordinates of a 56-unit square and converts them to the target image through a few small
// helpers, so one set of numbers serves every size. It can paint straight into an existing image
// or go through ThingPicture, which prepares an image with a margin and calls the same code. The
// list of names and the chain of branches are kept in step by hand: a name added to the list
// without a branch is drawn as a gem.
const std::vector<std::string>& ThingNames() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::vector<std::string> names = {
      "key",   "cup",     "star",  "book",   "clock",  "gem",    "candle", "apple", "bell",  "lantern", "teapot",
      "hat",   "feather", "ring",  "bottle", "shoe",   "spoon",  "mushroom", "fish", "glasses", "umbrella",
      "scroll", "coin",   "bird",  "flower", "pear",   "horn",   "compass"};
  return names;
}

// Paints over what img already holds, with cx, cy as the centre of the 56-unit square. Within a
// branch the order of the fills matters, since later shapes cover earlier ones.
void DrawThing(Image& img, const std::string& n, float cx, float cy, float size) {
  const float s = size / 56.0f;  // the drawings are laid out on a 56-pixel square
  // Unit 28 is the middle and lands on the centre. With cx = 100 and size = 112, s is 2 and X(16)
  // gives 100 + (16 - 28) * 2 = 76.
  auto X = [&](float v) { return cx + (v - 28) * s; };
  auto Y = [&](float v) { return cy + (v - 28) * s; };
  // Takes x, y pairs in one flat list, by value because it converts them in place. The count must
  // be even, or the last step reads past the end.
  auto P = [&](std::vector<float> xy) {
    for (size_t i = 0; i < xy.size(); i += 2) {
      xy[i] = X(xy[i]);
      xy[i + 1] = Y(xy[i + 1]);
    }
    return Polygon(xy);
  };
  // Positions are shifted and scaled, but radii are lengths and are only scaled.
  auto R = [&](float x1, float y1, float x2, float y2, float r) { return RoundRect(X(x1), Y(y1), X(x2), Y(y2), r * s); };
  auto C = [&](float x, float y, float r) { return Circle(X(x), Y(y), r * s); };
  auto E = [&](float x, float y, float rx, float ry) { return Ellipse(X(x), Y(y), rx * s, ry * s); };
  auto V = [&](std::uint32_t a, std::uint32_t b, float y1, float y2) { return Vertical(a, b, Y(y1), Y(y2)); };
  // Gradients are converted like the shapes, so the shading keeps its place on the thing at any
  // size.
  auto G = [&](std::uint32_t a, std::uint32_t b, float x, float y, float r) { return Radial(a, b, X(x), Y(y), r * s); };
  if (n == "key") {
    // Ring has no helper, so the centre goes through X and Y and both lengths need their own * s.
    // The same holds for Star, DrawGem and DrawCoin below.
    img.Fill(Ring(X(16), Y(28), 10 * s, 5 * s), Solid(0xFFE0B030));
    img.Fill(R(24, 25, 52, 31, 2), V(0xFFFFE080, 0xFFB08010, 25, 31));
    img.Fill(R(42, 30, 46, 40, 1), Solid(0xFFE0B030));
    img.Fill(R(48, 30, 52, 38, 1), Solid(0xFFE0B030));
  } else if (n == "cup") {
    img.Fill(R(10, 16, 40, 48, 8), V(0xFFFFFFFF, 0xFFC8C8E0, 16, 48));
    img.Fill(Ring(X(42), Y(30), 7 * s, 4 * s), Solid(0xFFC8C8E0));
    img.Fill(R(12, 16, 38, 22, 3), Solid(0xFF6A3A1A));
    img.Fill(R(14, 30, 36, 34, 2), Solid(0xFF4A80C8));
  } else if (n == "star") {
    img.Fill(Star(X(28), Y(30), 24 * s, 10 * s, 5, 0), G(0xFFFFF0A0, 0xFFE08020, 24, 22, 30));
  } else if (n == "book") {
    img.Fill(R(8, 12, 48, 46, 3), V(0xFF3AA060, 0xFF1E6034, 12, 46));
    img.Fill(R(8, 40, 48, 46, 2), Solid(0xFFF0E8D0));
    img.Fill(R(24, 18, 40, 22, 1), Solid(0xFFE8C070));
  } else if (n == "clock") {
    img.Fill(C(28, 28, 24), G(0xFFB07A48, 0xFF6A3A1E, 22, 20, 30));
    img.Fill(C(28, 28, 19), Solid(0xFFFFF8E8));
    for (int h = 0; h < 12; ++h) {
      // Hour marks are 30 degrees apart, clockwise from the top: sine gives x and minus cosine
      // gives y. For h = 3 the mark lies at (43, 28), to the right.
      const float a = kPi * h / 6;
      img.Fill(C(28 + 15 * std::sin(a), 28 - 15 * std::cos(a), 1.4f), Solid(0xFF3A2A1E));
    }
    img.Fill(R(27, 14, 29, 29, 1), Solid(0xFF202020));
    img.Fill(R(27, 27, 40, 29, 1), Solid(0xFF202020));
  } else if (n == "candle") {
    img.Fill(R(20, 22, 36, 52, 3), V(0xFFFFF8E0, 0xFFD8C8A0, 22, 52));
    img.Fill(E(28, 52, 14, 4), Solid(0xFFB08A40));
    // The glow goes first so that the flame stays sharp on top of it.
    img.Glow(E(28, 12, 5, 8), 0x80FFC040, 6 * s);
    img.Fill(P({28, 2, 33, 12, 28, 20, 23, 12}), G(0xFFFFFFE0, 0xFFFF9020, 28, 14, 10));
  } else if (n == "apple") {
    img.Fill(C(28, 32, 18), G(0xFFFF8A7A, 0xFFB01828, 22, 26, 24));
    img.Fill(R(27, 6, 30, 16, 1), Solid(0xFF5A3A1A));
    img.Fill(E(36, 12, 7, 3), Solid(0xFF4AA040));
  } else if (n == "bell") {
    img.Fill(P({12, 42, 16, 20, 22, 10, 34, 10, 40, 20, 44, 42}), V(0xFFFFE080, 0xFFB08010, 10, 42));
    // The rim begins at 40, above the body's lower edge at 42, and so hides the join.
    img.Fill(R(8, 40, 48, 46, 3), Solid(0xFFC89A20));
    img.Fill(C(28, 49, 4), Solid(0xFF8A6010));
    img.Fill(Ring(X(28), Y(8), 4 * s, 2 * s), Solid(0xFFC89A20));
  } else if (n == "lantern") {
    img.Fill(R(16, 14, 40, 48, 4), Solid(0xFF3A3A46));
    // The lit pane is smaller than the dark body by 3 units at the sides and 4 above and below;
    // what remains visible is the frame.
    img.Fill(R(19, 18, 37, 44, 3), G(0xFFFFF0A0, 0xFFE8902A, 28, 30, 18));
    img.Fill(P({14, 14, 28, 4, 42, 14}), Solid(0xFF3A3A46));
    img.Fill(Ring(X(28), Y(3), 4 * s, 2 * s), Solid(0xFF3A3A46));
  } else if (n == "teapot") {
    img.Fill(E(28, 34, 18, 14), G(0xFFB0D8FF, 0xFF3A6AA8, 22, 28, 22));
    img.Fill(P({44, 30, 54, 20, 56, 22, 46, 38}), Solid(0xFF3A6AA8));
    img.Fill(Ring(X(9), Y(33), 7 * s, 3 * s), Solid(0xFF3A6AA8));
    img.Fill(E(28, 20, 8, 3), Solid(0xFF2A5A98));
    img.Fill(C(28, 16, 3), Solid(0xFF2A5A98));
  } else if (n == "hat") {
    img.Fill(E(28, 42, 26, 7), Solid(0xFF2A2030));
    img.Fill(R(14, 12, 42, 42, 4), V(0xFF3A3048, 0xFF1E1828, 12, 42));
    img.Fill(R(14, 32, 42, 37, 1), Solid(0xFFE84A4A));
  } else if (n == "feather") {
    img.Fill(P({10, 50, 20, 30, 34, 12, 48, 4, 42, 22, 28, 40}), V(0xFFE8F0FF, 0xFF8AB0E8, 4, 50));
    // The quill is a thin four-cornered strip, laid over the vane from end to end.
    img.Fill(P({10, 51, 46, 6, 47, 8, 12, 52}), Solid(0xFF5A6A8A));
  } else if (n == "ring") {
    img.Fill(Ring(X(28), Y(32), 14 * s, 5 * s), Solid(0xFFE8C040));
    // Drawn after the band, so the stone covers its top, where the two overlap.
    DrawGem(img, X(28), Y(15), 7 * s, 0xFFFF9A9A, 0xFFA01E2A, 6, 0);
  } else if (n == "bottle") {
    // The top byte of these colours is below FF, so the glass lets what is behind it show through.
    img.Fill(R(20, 22, 36, 52, 5), V(0xC060C080, 0xE0205030, 22, 52));
    img.Fill(R(24, 6, 32, 24, 2), V(0xC060C080, 0xE0205030, 6, 24));
    img.Fill(R(23, 3, 33, 8, 2), Solid(0xFF8A5A38));
    img.Fill(R(23, 30, 33, 42, 2), Solid(0xFFF0E8D0));
  } else if (n == "shoe") {
    img.Fill(P({6, 44, 8, 28, 22, 26, 30, 34, 50, 38, 52, 46, 6, 46}), V(0xFFA0603A, 0xFF5A3018, 26, 46));
    img.Fill(R(6, 44, 52, 48, 2), Solid(0xFF2A1A10));
  } else if (n == "spoon") {
    img.Fill(E(16, 20, 9, 12), G(0xFFF0F4FF, 0xFF8A90A0, 13, 16, 14));
    img.Fill(P({20, 28, 48, 50, 45, 53, 17, 31}), Solid(0xFFB8BCC8));
  } else if (n == "mushroom") {
    img.Fill(R(22, 28, 34, 50, 4), V(0xFFFFF8E8, 0xFFD8C8A8, 28, 50));
    // The cap reaches down to 30 while the stem starts at 28, so the cap covers the stem's top.
    img.Fill(P({6, 30, 14, 14, 28, 8, 42, 14, 50, 30}), V(0xFFFF6A5A, 0xFFB01E1E, 8, 30));
    for (float x : {18.0f, 30.0f, 40.0f}) img.Fill(C(x, 20, 3), Solid(0xFFFFFFFF));
  } else if (n == "fish") {
    img.Fill(E(24, 28, 18, 10), G(0xFFFFC070, 0xFFE0601A, 18, 24, 20));
    img.Fill(P({40, 28, 52, 18, 52, 38}), Solid(0xFFE0601A));
    img.Fill(C(14, 26, 2.5f), Solid(0xFF1A1410));
  } else if (n == "glasses") {
    img.Fill(Ring(X(16), Y(30), 9 * s, 3 * s), Solid(0xFF3A2A1E));
    img.Fill(Ring(X(40), Y(30), 9 * s, 3 * s), Solid(0xFF3A2A1E));
    img.Fill(R(24, 28, 32, 31, 1), Solid(0xFF3A2A1E));
    // The lenses are a light tint with low alpha; the scene behind them remains visible.
    img.Fill(C(16, 30, 7.5f), Solid(0x60B0E0FF));
    img.Fill(C(40, 30, 7.5f), Solid(0x60B0E0FF));
  } else if (n == "umbrella") {
    img.Fill(P({4, 26, 12, 12, 28, 6, 44, 12, 52, 26}), V(0xFF8A4AE8, 0xFF4A1E9A, 6, 26));
    img.Fill(R(27, 24, 30, 48, 1), Solid(0xFF3A2A1E));
    img.Fill(Ring(X(24), Y(48), 4 * s, 2.5f * s), Solid(0xFF3A2A1E));
  } else if (n == "scroll") {
    img.Fill(R(10, 14, 46, 42, 2), V(0xFFFFF4D8, 0xFFE0C890, 14, 42));
    // The two rollers overlap the sheet's ends, which start at 10 and stop at 46, and so must come
    // after it.
    img.Fill(R(6, 10, 14, 46, 4), Solid(0xFFC8A060));
    img.Fill(R(42, 10, 50, 46, 4), Solid(0xFFC8A060));
    for (float y : {20.0f, 26.0f, 32.0f}) img.Fill(R(18, y, 38, y + 2, 1), Solid(0xFF8A6A40), 0.6f);
  } else if (n == "coin") {
    DrawCoin(img, X(28), Y(28), 18 * s, 1);
  } else if (n == "bird") {
    img.Fill(E(26, 32, 16, 11), G(0xFF80C8FF, 0xFF2A6AB0, 22, 28, 20));
    img.Fill(C(40, 22, 8), G(0xFF80C8FF, 0xFF2A6AB0, 38, 20, 10));
    // The beak starts at x = 47, just inside the head, whose right edge is at 48, which leaves no
    // gap.
    img.Fill(P({47, 21, 54, 23, 47, 25}), Solid(0xFFE8A030));
    img.Fill(P({10, 30, 2, 24, 6, 36}), Solid(0xFF2A6AB0));
    img.Fill(C(42, 20, 1.8f), Solid(0xFF1A1410));
  } else if (n == "flower") {
    img.Fill(R(26, 26, 30, 52, 1), Solid(0xFF3E8A2A));
    for (int k = 0; k < 6; ++k) {
      // Six petals, 60 degrees apart, on a circle of radius 9 around (28, 18).
      const float a = kPi * k / 3;
      img.Fill(C(28 + 9 * std::cos(a), 18 + 9 * std::sin(a), 6), Solid(0xFFFF8AC8));
    }
    // Last, to cover the inner ends of the petals: they reach to 9 - 6 = 3 units from the middle
    // and this disc has radius 5.
    img.Fill(C(28, 18, 5), Solid(0xFFFFE060));
  } else if (n == "pear") {
    // One joined shape rather than two fills, so a single gradient runs over the whole pear with
    // no seam where the circles meet.
    img.Fill(Union(C(28, 38, 14), C(28, 22, 9)), G(0xFFE8F08A, 0xFF8AA02A, 22, 28, 24));
    img.Fill(R(27, 6, 30, 14, 1), Solid(0xFF5A3A1A));
  } else if (n == "horn") {
    img.Fill(P({6, 30, 34, 24, 50, 10, 52, 46, 34, 34, 6, 34}), V(0xFFFFE080, 0xFFB08010, 10, 46));
  } else if (n == "compass") {
    img.Fill(C(28, 28, 22), G(0xFFE8C070, 0xFF8A6020, 22, 22, 28));
    img.Fill(C(28, 28, 17), Solid(0xFFFFF8E8));
    img.Fill(P({28, 13, 32, 28, 28, 43, 24, 28}), Solid(0xFFE84A4A));
    // The needle was first filled red over its full length; this repaints the half below the
    // centre, leaving the upper half red.
    img.Fill(P({28, 28, 32, 28, 28, 43, 24, 28}), Solid(0xFF3A3A46));
  } else {  // a gem
    // Reached by "gem" and by any name without a branch above.
    DrawGem(img, X(28), Y(28), 20 * s, 0xFFA8D8FF, 0xFF1848B0, 6, 0);
  }
}

// Returns the thing on a picture of its own, 8 pixels wider and higher than the size asked for.
Image ThingPicture(const std::string& name, int size) {
  // The margin is 4 pixels on each side, whatever the size. Some drawings leave the 56-unit square
  // a little, such as the lantern's ring, which reaches y = -1. Size 56 gives a 64 by 64 picture
  // with the centre at 32.
  Image img(size + 8, size + 8);
  // Dividing by 2.0f keeps the half pixel of an odd size: 57 puts the centre at 32.5 in a picture
  // of 65.
  DrawThing(img, name, size / 2.0f + 4, size / 2.0f + 4, static_cast<float>(size));
  return img;
}

}  // namespace sampledata
