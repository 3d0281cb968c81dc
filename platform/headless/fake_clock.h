// A clock for tests: time moves only when the test moves it, when Sleep is
// called, or by read_step milliseconds after every read (which lets a loop
// that spins on the clock make progress).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"

class FakeClock final : public IClock {
 public:
  std::uint32_t Milliseconds() override {
    std::uint32_t now = ms;
    ms += read_step;
    ++reads;
    return now;
  }
  void Sleep(std::uint32_t duration) override {
    sleeps.push_back(duration);
    ms += duration;
  }
  LocalTime Now() override { return local_time; }

  void Advance(std::uint32_t duration) { ms += duration; }

  std::uint32_t ms = 1000;
  std::uint32_t read_step = 0;
  int reads = 0;
  std::vector<std::uint32_t> sleeps;
  LocalTime local_time{2026, 12, 21, 12, 0, 0};
};
