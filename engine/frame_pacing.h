// The frame loop's timing rules, as pure functions so they can be checked
// without a clock.
#pragma once

#include <cstdint>

enum class PaceStep { Sleep, Spin, Run };

// With a fixed frame time, a pass that is early sleeps 1 ms while more than
// 3 ms remain and spins through the last 3 ms; otherwise the frame runs.
inline PaceStep DecidePace(std::uint32_t frame_ms, int fixed_ms) {
  if (fixed_ms > 0 && frame_ms < static_cast<std::uint32_t>(fixed_ms)) {
    return frame_ms + 3 < static_cast<std::uint32_t>(fixed_ms) ? PaceStep::Sleep : PaceStep::Spin;
  }
  return PaceStep::Run;
}

// With vertical sync (FrameRate -1) the swap ought to wait for the display.
// Where it does not (a software GL driver, a display that ignores the swap
// interval) the loop would run flat out and burn every core it can get: a
// frame shorter than the display's period sleeps, 1 ms at a time and never
// spinning, until the period is over. Where the swap does wait, frames
// already last a period and nothing sleeps. An unknown refresh counts as
// 60 Hz.
inline int DisplayPeriodMs(int refresh_hz) { return 1000 / (refresh_hz > 0 ? refresh_hz : 60); }

inline PaceStep DecideVsyncPace(std::uint32_t frame_ms, int refresh_hz) {
  return frame_ms < static_cast<std::uint32_t>(DisplayPeriodMs(refresh_hz)) ? PaceStep::Sleep : PaceStep::Run;
}

// A frame longer than 0.2 s (a drag, a message box, a debugger stop) counts
// as one fixed frame, or as 0.01 s, so the game never jumps.
inline float FrameDelta(std::uint32_t frame_ms, int fixed_ms) {
  float d = static_cast<float>(frame_ms) / 1000.0f;
  if (d > 0.2f) d = fixed_ms > 0 ? static_cast<float>(fixed_ms) / 1000.0f : 0.01f;
  return d;
}
