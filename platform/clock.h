// IClock: the millisecond clock the engine's frame loop paces itself by.
//
// Backends: SdlClock (platform/sdl/) reads SDL's tick counter and really
// sleeps; FakeClock (platform/headless/) only moves when a test or a Sleep
// call moves it, so frame timing is exact in tests.
#pragma once

#include <cstdint>

struct LocalTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since some start; wraps around like a u32 does.
  virtual std::uint32_t Milliseconds() = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
  virtual LocalTime Now() = 0;
};
