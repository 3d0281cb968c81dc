// The engine's generator: first values for seed 1, swapped and extreme ranges, floats, the clock seed, draw counts.
#include <gtest/gtest.h>

#include <climits>

#include "tests/support/engine_fixture.h"

namespace {

// Expected values below come from the generator's own rule, worked by hand:
//   state' = state * 214013 + 2531011 (mod 2^32)
//   int:   r = (state' >> 15) ^ state';  result = min + r % (max - min + 1)
//   float: result = (state' >> 16) * k * (max - min) + min, k = 1/65535 as a float
//          (k = 0x1.0001p-16, i.e. 65537 / 2^32), every step rounded to float.
//
// Seed 1, first three states:
//   1 * 214013 + 2531011                    = 2745024
//   2745024 * 214013 + 2531011 mod 2^32     = 3357800067
//   3357800067 * 214013 + 2531011 mod 2^32  = 415139642
// and their r values:
//   2745024:    2745024 >> 15 = 83;       83 ^ 2745024 = 2744979
//   3357800067: >> 15 = 102471;           r = 3357697732
//   415139642:  >> 15 = 12669;            r = 415151687
class RandomTest : public EngineTest {};

TEST_F(RandomTest, IntFirstValuesForSeedOne) {
  quarn->Random_Seed(1);
  EXPECT_EQ(quarn->Random_Int(0, 9), 9);   // 2744979 % 10
  EXPECT_EQ(quarn->Random_Int(0, 9), 2);   // 3357697732 % 10
  EXPECT_EQ(quarn->Random_Int(-5, 5), 0);  // -5 + 415151687 % 11 (= 5)
  quarn->Random_Seed(1);
  EXPECT_EQ(quarn->Random_Int(9, 0), 9);   // swapped: the same as (0, 9)
  EXPECT_EQ(quarn->Random_Int(5, -5), -1); // -5 + 3357697732 % 11 (= 4)
}

TEST_F(RandomTest, SingleValueRangeStillAdvances) {
  quarn->Random_Seed(1);
  EXPECT_EQ(quarn->Random_Int(5, 5), 5);
  EXPECT_EQ(quarn->Random_Int(0, 9), 2);  // the second state's value, as above
}

TEST_F(RandomTest, ExtremeRangesNeitherOverflowNorDivideByZero) {
  quarn->Random_Seed(1);
  // Full range: the span wraps to 0 and every r is allowed: INT_MIN + 2744979.
  EXPECT_EQ(quarn->Random_Int(INT_MIN, INT_MAX), -2144738669);
  EXPECT_EQ(quarn->Random_Int(INT_MAX, INT_MIN), static_cast<int>(0x80000000u + 3357697732u));
  // max - min overflows int here: span 2^32 - 1.
  quarn->Random_Seed(1);
  EXPECT_EQ(quarn->Random_Int(INT_MIN, INT_MAX - 1), -2144738669);
  EXPECT_EQ(quarn->Random_Int(INT_MAX - 1, INT_MAX), INT_MAX - 1);  // 3357697732 % 2 = 0
}

TEST_F(RandomTest, FloatIsSinglePrecisionAndReachesBothEnds) {
  quarn->Random_Seed(1);
  // 2745024 >> 16 = 41; 41 * 65537 = 2686017 fits in 24 bits: exactly 2686017 / 2^32.
  EXPECT_EQ(quarn->Random_Float(0.0f, 1.0f), 0x1.480148p-11f);
  // 3357800067 >> 16 = 51235; 51235 * 65537 = 0xC823C823 rounds down to
  // 0xC823C8 * 2^-24 = 0x1.90479p-1; * 10 and + 10 in float give 0x1.1d165cp+4
  // (the same formula in double would give 17.81795987).
  EXPECT_EQ(quarn->Random_Float(20.0f, 10.0f), 0x1.1d165cp+4f);
  EXPECT_EQ(quarn->Random_Float(-1.0f, -1.0f), -1.0f);  // empty span; the state still moves

  // Seed 1880880705: 1880880705 * 214013 + 2531011 = 402532924850176 = 0x16E19FFFF0000,
  // whose low 32 bits 0xFFFF0000 have all top 16 bits set, and 65535 * k is exactly 1.
  quarn->Random_Seed(1880880705);
  EXPECT_EQ(quarn->Random_Float(2.0f, 1.0f), 2.0f);
  // Seed 2708534849 (passed as the int -1586432447):
  // 2708534849 * 214013 + 2531011 = 579661671170048 = 134963 * 2^32, so the state is 0.
  quarn->Random_Seed(-1586432447);
  EXPECT_EQ(quarn->Random_Float(1.0f, 2.0f), 1.0f);
}

TEST_F(RandomTest, SeedZeroTakesTheClock) {
  clock.ms = 123456;
  Initiate();  // seeds with Random_Seed(0)
  int first = quarn->Random_Int(0, 1000000);
  quarn->Random_Seed(123456);
  EXPECT_EQ(quarn->Random_Int(0, 1000000), first);
  clock.ms = 777;
  quarn->Random_Seed(0);
  int again = quarn->Random_Int(0, 1000000);
  quarn->Random_Seed(777);
  EXPECT_EQ(quarn->Random_Int(0, 1000000), again);
}

TEST_F(RandomTest, DrawCounterCountsEveryValueSinceTheSeed) {
  quarn->Random_Seed(1);
  EXPECT_EQ(Quarn_RandomDraws(), 0u);
  EXPECT_EQ(Quarn_RandomState(), 1u);
  quarn->Random_Int(0, 9);
  quarn->Random_Float(0.0f, 1.0f);
  quarn->Random_Int(5, 5);  // a one-value range still draws
  EXPECT_EQ(Quarn_RandomDraws(), 3u);
  EXPECT_EQ(Quarn_RandomState(), 415139642u);  // the third state of seed 1, above
  quarn->Random_Seed(7);
  EXPECT_EQ(Quarn_RandomDraws(), 0u);
  EXPECT_EQ(Quarn_RandomState(), 7u);
}

}  // namespace
