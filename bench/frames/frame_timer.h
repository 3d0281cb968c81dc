// Per-frame wall and process-CPU times of a frame bench, and the one line it
// prints: the medians in milliseconds, in the same words as the SDL_Renderer
// yardstick prints its own, so that two runs side by side read alike.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

class FrameTimer {
 public:
  void Start() {
    wall0_ = Now(CLOCK_MONOTONIC);
    cpu0_ = Now(CLOCK_PROCESS_CPUTIME_ID);
  }
  // Ends the frame begun by Start; `excluded` ms (time the program slept on
  // purpose inside the frame) are left out of the wall time.
  void Stop(double excluded = 0) {
    wall_.push_back(Now(CLOCK_MONOTONIC) - wall0_ - excluded);
    cpu_.push_back(Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0_);
  }
  int frames() const { return static_cast<int>(wall_.size()); }
  void Print(const std::string& what) {
    if (wall_.empty()) {
      std::printf("quarn %s frames=0\n", what.c_str());
      return;
    }
    std::printf("quarn %s frames=%d wall_ms_median=%.3f cpu_ms_median=%.3f\n", what.c_str(), frames(),
                Median(wall_), Median(cpu_));
    std::fflush(stdout);
  }

  static double Now(clockid_t c) {
    timespec t{};
    clock_gettime(c, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

 private:
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  double wall0_ = 0, cpu0_ = 0;
  std::vector<double> wall_, cpu_;
};
