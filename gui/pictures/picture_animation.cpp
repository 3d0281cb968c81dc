// An element's animations: fades and flashes, blinks, wobbles, swings, rotation and pulse, advanced each frame.
#include "gui/pictures/picture_animation.h"

#include <cmath>

namespace {

// One axis of a swing between lo and hi, started at `at`: its speed, both
// ends as offsets from the start, and the start's phase. An axis without a
// period stands still and leaves the phase alone.
void SwingAxis(double period, double lo, double hi, double at, double* speed, double* from, double* to,
               double* phase) {
  if (period != 0) {
    *speed = 1.0 / period;
    *from = lo - at;
    *to = hi - at;
    *phase = (at - lo) / (hi - lo);
  } else {
    *speed = 0;
    *from = *to = 0;
  }
}

}  // namespace

void CPictureAnimation::StartFadeIn(double seconds) {
  // Starting from the current level keeps the remaining time proportional to
  // the distance left, so a fade that turns back does not jump.
  fadeElapsed = level * seconds;
  fadeDuration = seconds;
  fadingIn = true;
  fadingOut = false;
  blinkOn = false;
}

void CPictureAnimation::StartFadeOut(double seconds) {
  fadeElapsed = (1.0 - level) * seconds;
  fadeDuration = seconds;
  fadingOut = true;
  fadingIn = false;
  blinkOn = false;
}

void CPictureAnimation::StartFadeInFlash(double seconds, double rise, double fall, int count) {
  StartFadeIn(seconds);
  StartFlash(rise, fall, count);
}

void CPictureAnimation::StartFadeOutFlash(double seconds, double rise, double fall, int count) {
  StartFadeOut(seconds);
  StartFlash(rise, fall, count);
}

void CPictureAnimation::StartFlash(double rise, double fall, int count) {
  flashOn = true;
  flashCount = count;
  flashRise = rise;
  flashFall = fall;
  flashTime = 0;
}

void CPictureAnimation::StartBlink(double period, double low, double high) {
  if (blinkOn) return;
  blinkDirection = 1;
  blinkPhase = 0;
  blinkSpeed = 2.0 / period;
  blinkLow = low;
  blinkHigh = high;
  blinkOn = true;
}

void CPictureAnimation::StartWobble(double periodX, double ampX, double periodY, double ampY) {
  if (wobbleOn) return;
  wobbleOn = true;
  wobbleTime = 0;
  wobbleAmpX = ampX;
  wobbleAmpY = ampY;
  wobbleSpeedX = periodX != 0 ? kTwoPi / periodX : 0;
  wobbleSpeedY = periodY != 0 ? kTwoPi / periodY : 0;
}

void CPictureAnimation::StartSwing(double periodX, double minX, double maxX, double periodY, double minY,
                                   double maxY, double x, double y) {
  wobbleOn = true;
  wobbleAmpX = 0;
  wobbleAmpY = 0;
  wobbleTime = 0;
  SwingAxis(periodX, minX, maxX, x, &wobbleSpeedX, &swingFromX, &swingToX, &wobbleTime);
  // One phase drives both axes; the y start wins when both are given.
  SwingAxis(periodY, minY, maxY, y, &wobbleSpeedY, &swingFromY, &swingToY, &wobbleTime);
  // A degenerate range (min == max) gives no usable start phase.
  if (!std::isfinite(wobbleTime)) wobbleTime = 0;
}

void CPictureAnimation::StartRotation(double period) {
  rotationOn = true;
  rotationAngle = 0;
  rotationSpeed = period != 0 ? kTwoPi / period : 0;
}

bool CPictureAnimation::GetWobbleOffset(double* dx, double* dy) const {
  if (!wobbleOn) return false;
  double ox = 0, oy = 0;
  if (wobbleAmpX != 0 || wobbleAmpY != 0) {
    if (wobbleSpeedX != 0 && wobbleAmpX != 0) ox = std::sin(wobbleTime * wobbleSpeedX) * wobbleAmpX;
    if (wobbleSpeedY != 0 && wobbleAmpY != 0) oy = std::sin(wobbleTime * wobbleSpeedY) * wobbleAmpY;
  } else {
    ox = swingFromX + wobbleTime * (swingToX - swingFromX);
    oy = swingFromY + wobbleTime * (swingToY - swingFromY);
  }
  if (dx) *dx = ox;
  if (dy) *dy = oy;
  return true;
}

bool CPictureAnimation::GetRotation(double* angle) const {
  if (!rotationOn) return false;
  if (angle) *angle = rotationAngle;
  return true;
}

double CPictureAnimation::GetFlashLevel() const {
  if (!flashOn) return 0;
  if (flashTime <= flashRise) return flashRise > 0 ? flashTime / flashRise : 1.0;
  if (flashTime <= flashRise + flashFall) return 1.0 - (flashTime - flashRise) / flashFall;
  return 0;
}

double CPictureAnimation::GetPulseScale() const {
  if (!pulseOn) return 1.0;
  return pulseBase + pulseAmplitude * std::sin(pulseFrequency * pulseTime);
}

void CPictureAnimation::Update(double dt) {
  if (fadingIn) {
    fadeElapsed += dt;
    level = fadeDuration > 0 ? fadeElapsed / fadeDuration : 1.0;
    if (fadeElapsed >= fadeDuration) {
      level = 1;
      fadingIn = false;
    }
  }
  if (fadingOut) {
    fadeElapsed += dt;
    level = fadeDuration > 0 ? 1.0 - fadeElapsed / fadeDuration : 0.0;
    if (fadeElapsed >= fadeDuration) {
      level = 0;
      fadingOut = false;
    }
  }
  if (!fadingIn && !fadingOut && blinkOn) {
    blinkPhase += blinkSpeed * dt * blinkDirection;
    if (blinkPhase > 1) {
      blinkPhase = 1;
      blinkDirection = -1;
    } else if (blinkPhase < 0) {
      blinkPhase = 0;
      blinkDirection = 1;
    }
    level = blinkLow + (blinkHigh - blinkLow) * blinkPhase;
  }
  if (output) *output = level;
  if (wobbleOn) {
    if (wobbleAmpX == 0 && wobbleAmpY == 0) {
      wobbleTime += (wobbleSpeedX + wobbleSpeedY) * dt;
      if (wobbleTime > 1) wobbleTime -= 1;
    } else {
      wobbleTime += dt;
    }
  }
  if (rotationOn) rotationAngle += rotationSpeed * dt;
  if (pulseOn) pulseTime += dt;
  if (flashOn) {
    flashTime += dt;
    if (flashTime > flashRise + flashFall) flashOn = false;
  }
}
