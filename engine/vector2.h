// Vector2 and FastInvSqrt: the 2D helpers of the particle systems.
//
// FastInvSqrt is the bit-trick approximation of 1/sqrt(v) with one Newton
// step; it is about 0.2% low (FastInvSqrt(4) ~ 0.4992), and the particle code
// depends on exactly these values, so do not swap in 1/std::sqrt.
// Vector2::Angle(nullptr) is the direction atan2(y, x); Angle(&other) is the
// unsigned angle between the two, 0..pi, from vectors normalised with
// FastInvSqrt. All float arithmetic.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

inline float FastInvSqrt(float v) {
  const std::int32_t bits = std::bit_cast<std::int32_t>(v);
  // Unsigned subtraction: the same bits, without signed overflow for negative v.
  const std::uint32_t i = 0x5F3759DFu - static_cast<std::uint32_t>(bits >> 1);
  const float y = std::bit_cast<float>(i);
  return (1.5f - v * 0.4999f * y * y) * y;
}

struct Vector2 {
  float x = 0;
  float y = 0;

  float Angle(const Vector2* other = nullptr) const {
    if (!other) return std::atan2(y, x);
    const float a = FastInvSqrt(x * x + y * y);
    const float b = FastInvSqrt(other->x * other->x + other->y * other->y);
    const float dot = (x * a) * (other->x * b) + (y * a) * (other->y * b);
    // The approximation can push the dot product of parallel vectors just
    // past +-1, where acos has no value.
    return std::acos(std::clamp(dot, -1.0f, 1.0f));
  }
};
