// The engine as the benchmarks start it: on the given clock, window and
// graphics device, windowed at 1024 x 768, without splash or engine sound.
//
//   if (!StartBenchEngine(&clock, &window, &device)) ...;
//   ... frames ...
//   StopBenchEngine();
#pragma once

#include "engine/quarn.h"
#include "engine/quarn_wiring.h"

inline bool StartBenchEngine(IClock* clock, IWindow* window, IGraphicsDevice* device) {
  Quarn_SetPlatform(PlatformRefs{clock, window, device});
  quarn = Quarn_Create(QUARN_VERSION);
  quarn->System_SetStateBool(QUARN_SPLASH, false);
  quarn->System_SetStateBool(QUARN_WINDOWED, true);
  quarn->System_SetStateBool(QUARN_ENGINESOUND, false);
  quarn->System_SetStateInt(QUARN_SCREENWIDTH, 1024);
  quarn->System_SetStateInt(QUARN_SCREENHEIGHT, 768);
  return quarn->System_Initiate();
}

inline void StopBenchEngine() {
  quarn->System_Finish();
  quarn->System_Release();
  quarn = nullptr;
  Quarn_SetPlatform(PlatformRefs{});
}
