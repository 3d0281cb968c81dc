// The C-library style generator: the known first values for seeds 1 and 0, reseeding, results always in range.
#include <gtest/gtest.h>

#include "engine/crt_rand.h"

// Expected values worked out from state = state * 214013 + 2531011 (mod 2^32),
// result = (state >> 16) & 0x7FFF:
//   seed 1: 1*214013 + 2531011 = 2745024;             2745024 >> 16 = 41
//           2745024*214013 + 2531011 = 587473352323;  mod 2^32 = 3357800067; >> 16 = 51235; & 0x7FFF = 18467
//           3357800067*214013 + 2531011 mod 2^32 = 415139642;  >> 16 = 6334
//           415139642*214013 + 2531011 mod 2^32 = 3884216597;  >> 16 = 59268; & 0x7FFF = 26500
//   seed 0: 2531011 >> 16 = 38; 2531011*214013 + 2531011 mod 2^32 = 505908858; >> 16 = 7719
TEST(CrtRand, ClassicSequences) {
  Quarn_SRand(1);
  EXPECT_EQ(Quarn_Rand(), 41);
  EXPECT_EQ(Quarn_Rand(), 18467);
  EXPECT_EQ(Quarn_Rand(), 6334);
  EXPECT_EQ(Quarn_Rand(), 26500);
  Quarn_SRand(0);
  EXPECT_EQ(Quarn_Rand(), 38);
  EXPECT_EQ(Quarn_Rand(), 7719);
  // Reseeding restarts the sequence.
  Quarn_SRand(1);
  EXPECT_EQ(Quarn_Rand(), 41);
}

TEST(CrtRand, StaysInRange) {
  Quarn_SRand(0xDEADBEEFu);
  for (int i = 0; i < 100000; ++i) {
    int r = Quarn_Rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, QUARN_RAND_MAX);
  }
}
