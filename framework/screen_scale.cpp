// The screen scale from the engine's screen size.
#include "framework/screen_scale.h"

#include "engine/quarn.h"

void GetScreenScale(double* x_scale, double* y_scale) {
  const int w = quarn->System_GetStateInt(QUARN_SCREENWIDTH);
  const int h = quarn->System_GetStateInt(QUARN_SCREENHEIGHT);
  if (x_scale) *x_scale = w == 1024 ? 1.0 : w / 1024.0;
  if (y_scale) *y_scale = h == 768 ? 1.0 : h / 768.0;
}
