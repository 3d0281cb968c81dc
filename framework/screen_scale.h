// The screen scale: the engine's screen size over the 1024x768 game space,
// exactly 1.0 when the screen is the game's own size (it always is in this
// game, but fonts, widgets and the cursor size themselves by it all the same).
//
//   double sx, sy;
//   GetScreenScale(&sx, &sy);
#pragma once

void GetScreenScale(double* x_scale, double* y_scale);
