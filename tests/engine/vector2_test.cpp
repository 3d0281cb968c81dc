// Vector2: the fast inverse square root's accuracy, angles, and no NaN for parallel or opposite vectors.
#include "engine/vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(Vector2, FastInvSqrtApproximation) {
  // 4: bits 0x40800000; 0x5F3759DF - 0x20400000 = 0x3EF759DF ~ 0.48311;
  // (1.5 - 4 * 0.4999 * y * y) * y ~ 0.49920 (exact answer 0.5).
  EXPECT_NEAR(FastInvSqrt(4.0f), 0.4992f, 0.00005f);
  EXPECT_NEAR(FastInvSqrt(1.0f), 0.99840f, 0.00005f);
  // Within a quarter percent of the true value over many magnitudes.
  for (float v : {1e-6f, 0.01f, 0.5f, 2.0f, 3.0f, 100.0f, 12345.0f, 1e8f})
    EXPECT_NEAR(FastInvSqrt(v) * std::sqrt(v), 1.0f, 0.0025f) << v;
}

TEST(Vector2, Angles) {
  const float pi = std::numbers::pi_v<float>;
  Vector2 right{1, 0}, up{0, 1}, left{-1, 0};
  EXPECT_FLOAT_EQ(right.Angle(&up), pi / 2);
  EXPECT_FLOAT_EQ(up.Angle(), pi / 2);
  EXPECT_FLOAT_EQ(left.Angle(), pi);
  EXPECT_FLOAT_EQ((Vector2{0, -2}).Angle(), -pi / 2);
  // Opposite vectors: the approximation keeps the dot product a little above -1.
  EXPECT_NEAR(right.Angle(&left), pi, 0.1f);
  EXPECT_GT(right.Angle(&left), 3.0f);
}

TEST(Vector2, ParallelVectorsNeverGiveNaN) {
  // For this length the approximation overshoots: the normalised dot product
  // of the vector with itself comes out as 1.00000024, outside acos's domain.
  const float x = 0x1.0fb206p+0f;
  Vector2 v{x, 0}, neg{-x, 0};
  EXPECT_EQ(v.Angle(&v), 0.0f);
  EXPECT_FALSE(std::isnan(neg.Angle(&neg)));
  for (float len = 0.5f; len < 8.0f; len += 0.01f) {
    Vector2 a{len, len * 0.5f}, b{-len, -len * 0.5f};
    ASSERT_FALSE(std::isnan(a.Angle(&a))) << len;
    ASSERT_FALSE(std::isnan(a.Angle(&b))) << len;
  }
}

}  // namespace
