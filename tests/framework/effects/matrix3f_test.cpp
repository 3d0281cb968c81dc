// matrix3f: the builders mapping points and directions, and multiply applying its argument first even when aliased.
#include "framework/effects/matrix3f.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void ExpectMaps(const matrix3f& m, float x, float y, float ex, float ey) {
  float ox = 0, oy = 0;
  m.Apply(x, y, &ox, &oy);
  EXPECT_NEAR(ox, ex, 1e-4f) << "(" << x << ", " << y << ")";
  EXPECT_NEAR(oy, ey, 1e-4f) << "(" << x << ", " << y << ")";
}

TEST(Matrix3f, BuildersMapPoints) {
  matrix3f r;
  r.RotateAround(static_cast<float>(std::numbers::pi / 2), 10, 10);
  ExpectMaps(r, 20, 10, 10, 20);  // clockwise on a y-down screen
  ExpectMaps(r, 10, 10, 10, 10);  // the pivot stays

  matrix3f t;
  t.Translate(3, -4);
  ExpectMaps(t, 0, 0, 3, -4);
  // Directions (differences of points) are unchanged.
  float ax, ay, bx, by;
  t.Apply(1, 2, &ax, &ay);
  t.Apply(6, 9, &bx, &by);
  EXPECT_FLOAT_EQ(bx - ax, 5);
  EXPECT_FLOAT_EQ(by - ay, 7);

  matrix3f s;
  s.Scale(2, 3);
  ExpectMaps(s, 1, 1, 2, 3);
}

TEST(Matrix3f, MultiplyAppliesTheArgumentFirstEvenWhenAliased) {
  matrix3f a, b, out;
  a.Translate(5, 0);
  b.Scale(2, 2);
  a.Multiply(b, out);
  ExpectMaps(out, 1, 1, 7, 2);

  matrix3f into_this = a;
  into_this.Multiply(b, into_this);  // out is this
  ExpectMaps(into_this, 1, 1, 7, 2);

  matrix3f rhs = b;
  a.Multiply(rhs, rhs);  // out is the argument
  ExpectMaps(rhs, 1, 1, 7, 2);

  matrix3f sq = a;
  sq.Multiply(sq, sq);  // both operands and the result
  ExpectMaps(sq, 1, 1, 11, 1);

  matrix3f copy;
  EXPECT_EQ(&copy.Assign(out), &copy);
  ExpectMaps(copy, 1, 1, 7, 2);
}

}  // namespace
