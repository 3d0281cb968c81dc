// Picture animations: fades from the current level, zero-length fades, blinks, wobbles, swings, flashes and pulses.
#include "gui/pictures/picture_animation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Steps of 1/64 s keep the sums exact.
constexpr double kStep = 1.0 / 64.0;

void Advance(CPictureAnimation& a, double seconds) {
  for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) a.Update(kStep);
}

TEST(PictureAnimationFade, ContinuesFromTheCurrentLevelAndWritesTheOutput) {
  CPictureAnimation a;
  double out = -1;
  a.output = &out;
  a.level = 0.5;
  a.StartFadeIn(2);
  Advance(a, 0.5);
  EXPECT_DOUBLE_EQ(out, 0.75);
  EXPECT_TRUE(a.fadingIn);
  Advance(a, 0.5);
  EXPECT_DOUBLE_EQ(out, 1.0);
  EXPECT_FALSE(a.fadingIn);

  // Turning back halfway takes half the fade-out time.
  a.level = 0.5;
  a.StartFadeOut(1);
  Advance(a, 0.25);
  EXPECT_DOUBLE_EQ(out, 0.25);
  Advance(a, 0.25);
  EXPECT_DOUBLE_EQ(out, 0.0);
  EXPECT_FALSE(a.fadingOut);
}

TEST(PictureAnimationFade, ZeroDurationEndsOnTheFirstUpdate) {
  for (bool in : {true, false}) {
    CPictureAnimation a;
    a.level = in ? 0.0 : 1.0;
    in ? a.StartFadeIn(0) : a.StartFadeOut(0);
    a.Update(kStep);
    EXPECT_EQ(a.level, in ? 1.0 : 0.0) << in;
    EXPECT_FALSE(a.fadingIn || a.fadingOut);
  }
}

TEST(PictureAnimationBlink, SweepsBetweenLowAndHighAndIgnoresARestart) {
  CPictureAnimation a;
  a.StartBlink(1, 0.2, 1.0);
  a.Update(kStep);
  EXPECT_NEAR(a.level, 0.2 + 0.8 * 2 * kStep, 1e-12);
  Advance(a, 0.5 - kStep);
  EXPECT_NEAR(a.level, 1.0, 1e-12);
  // A restart while blinking keeps the phase and direction. The top is held
  // for one step: the turn happens when the phase passes 1, not on reaching it.
  a.StartBlink(4, 0, 0.5);
  Advance(a, 0.5 + kStep);
  EXPECT_NEAR(a.level, 0.2, 1e-12);
  EXPECT_EQ(a.blinkHigh, 1.0);

  // A fade stops the blink; the level stays where the fade leaves it.
  a.StartFadeOut(0.25);
  Advance(a, 0.5);
  EXPECT_FALSE(a.blinkOn);
  EXPECT_EQ(a.level, 0.0);
}

TEST(PictureAnimationOffsets, SineWobbleAndSawToothSwing) {
  CPictureAnimation w;
  double dx = 9, dy = 9;
  EXPECT_FALSE(w.GetWobbleOffset(&dx, &dy));
  w.StartWobble(2, 10, 0, 5);  // y has no period: it stays put
  Advance(w, 0.5);
  ASSERT_TRUE(w.GetWobbleOffset(&dx, &dy));
  EXPECT_NEAR(dx, 10 * std::sin(0.5 * CPictureAnimation::kTwoPi / 2), 1e-9);
  EXPECT_EQ(dy, 0);
  w.StartWobble(1, 99, 1, 99);  // already wobbling: unchanged
  EXPECT_EQ(w.wobbleAmpX, 10);

  CPictureAnimation s;
  s.StartSwing(2, 0, 100, 0, 0, 0, 50, 0);
  ASSERT_TRUE(s.GetWobbleOffset(&dx, &dy));
  EXPECT_DOUBLE_EQ(dx, 0);
  Advance(s, 1.0 - kStep);
  s.GetWobbleOffset(&dx, &dy);
  EXPECT_NEAR(dx, 50 - 100 * kStep / 2, 1e-9);
  s.Update(kStep);  // phase reaches exactly 1: +50
  s.GetWobbleOffset(&dx, &dy);
  EXPECT_NEAR(dx, 50, 1e-9);
  s.Update(kStep);  // past 1: wraps to the far side
  s.GetWobbleOffset(&dx, &dy);
  EXPECT_NEAR(dx, -50 + 100 * kStep / 2, 1e-9);
  EXPECT_EQ(dy, 0);
}

TEST(PictureAnimationOffsets, RotationFlashAndPulse) {
  CPictureAnimation a;
  double angle = -1;
  EXPECT_FALSE(a.GetRotation(&angle));
  a.StartRotation(4);
  Advance(a, 1);
  ASSERT_TRUE(a.GetRotation(&angle));
  EXPECT_NEAR(angle, CPictureAnimation::kTwoPi / 4, 1e-12);

  EXPECT_EQ(a.GetFlashCount(), 0);
  EXPECT_EQ(a.GetFlashLevel(), 0);
  a.level = 0;
  a.StartFadeInFlash(1, 0.25, 0.5, 3);
  EXPECT_EQ(a.GetFlashCount(), 3);
  struct { double t, flash; } table[] = {{0.125, 0.5}, {0.25, 1.0}, {0.5, 0.5}, {0.75, 0.0}};
  double at = 0;
  for (const auto& row : table) {
    Advance(a, row.t - at);
    at = row.t;
    EXPECT_NEAR(a.GetFlashLevel(), row.flash, 1e-12) << row.t;
  }
  a.Update(kStep);
  EXPECT_EQ(a.GetFlashCount(), 0);
  EXPECT_NEAR(a.level, 0.75 + kStep, 1e-12);  // the fade ran on beside the flash

  EXPECT_EQ(a.GetPulseScale(), 1.0);
  a.pulseOn = true;
  a.pulseBase = 1;
  a.pulseAmplitude = 0.5;
  a.pulseFrequency = CPictureAnimation::kTwoPi;
  Advance(a, 0.25);
  EXPECT_NEAR(a.GetPulseScale(), 1.5, 1e-6);
}

}  // namespace
