/*
 * Supplies SDL ticks and blocking delays, plus local calendar time.
 */
#pragma once

#include "platform/clock.h"

class SdlClock final : public IClock {
 public:
  std::uint32_t Milliseconds() override;
  void Sleep(std::uint32_t ms) override;
  LocalTime Now() override;
};
