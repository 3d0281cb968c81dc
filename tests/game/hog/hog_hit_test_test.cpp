// Finding a hidden object by its own pixels around a press.
#include "game/hog/hog_hit_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A w x h picture in a surface `row` pixels wide, transparent except for the
// opaque rectangle [ox0, ox1) x [oy0, oy1).
struct Picture {
  Picture(int w, int h, int row, int ox0, int oy0, int ox1, int oy1) : px(row * h, 0x00FFFFFF), row(row), w(w), h(h) {
    for (int y = oy0; y < oy1; ++y)
      for (int x = ox0; x < ox1; ++x) px[y * row + x] = 0x01000000;  // the least alpha still counts
  }
  HogPixels View() const { return {px.data(), row, h, double(w), double(h)}; }
  std::vector<std::uint32_t> px;
  int row, w, h;
};

TEST(HogHitTest, SamplesACrossAroundThePress) {
  // Object at (100, 50), 40 x 30, opaque only in columns 20..29, rows 10..19.
  const Picture p(40, 30, 64, 20, 10, 30, 20);
  struct Case {
    double x, y;
    bool hit;
    const char* why;
  } cases[] = {
      {125, 65, true, "on the opaque part"},
      {115.5, 65, true, "5 px left of it: the (+5, 0) sample lands on it"},
      {110, 65, true, "10 px left of it: the (+10, 0) sample"},
      {109, 65, false, "11 px left: no sample reaches"},
      {125, 52, true, "8 px above: the (-3/3, 8) samples"},
      {101, 51, false, "a transparent corner"},
      {96, 65, false, "4 px inside the grown rectangle, too far from the opaque part"},
      {118, 63, true, "a diagonal sample reaches"},
  };
  for (const Case& c : cases) EXPECT_EQ(HogSampleHit(p.View(), c.x, c.y, 100, 50, false), c.hit) << c.why;
}

TEST(HogHitTest, AfterAnEarlierHitTheFirstTransparentSampleEndsTheSearch) {
  const Picture p(40, 30, 40, 20, 10, 30, 20);
  // The press itself is transparent, the (+5, 0) sample opaque.
  EXPECT_TRUE(HogSampleHit(p.View(), 116, 65, 100, 50, false));
  EXPECT_FALSE(HogSampleHit(p.View(), 116, 65, 100, 50, true));
  // Samples outside the picture are passed over without ending the search:
  // a press left of the picture whose first inside sample is opaque.
  const Picture edge(40, 30, 40, 0, 0, 3, 30);
  EXPECT_TRUE(HogSampleHit(edge.View(), 98, 65, 100, 50, true));
}

TEST(HogHitTest, NeverReadsOutsideTheSurfaceOrWithoutPixels) {
  // A picture that claims more than its surface holds.
  Picture p(8, 8, 8, 0, 0, 8, 8);
  HogPixels v = p.View();
  v.width = 100;
  v.height = 100;
  EXPECT_FALSE(HogSampleHit(v, 50, 50, 0, 0, false));
  EXPECT_TRUE(HogSampleHit(v, 4, 4, 0, 0, false));
  v.pixels = nullptr;
  EXPECT_FALSE(HogSampleHit(v, 4, 4, 0, 0, false));
}

}  // namespace
