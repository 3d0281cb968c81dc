// The SDL clock: SDL's millisecond ticks and delay, and the local time.
#include "platform/sdl/sdl_clock.h"

#include <SDL.h>

#include <ctime>

std::uint32_t SdlClock::Milliseconds() { return SDL_GetTicks(); }
void SdlClock::Sleep(std::uint32_t ms) { SDL_Delay(ms); }

LocalTime SdlClock::Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
