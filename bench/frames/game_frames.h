// The whole program on the sample data, run by a frame bench: the real
// start-up, screens and frame loop with a fresh player folder, drawing
// through the OpenGL device onto an offscreen SDL window, while a scripted
// window feeds the input the bench's script pushes.
//
//   GameFrames run;
//   run.script = [&](ScriptedWindow& w, int frames) {
//     ... push input; when the screen to time is up:
//     run.device->timed_frames_left = N;  ... later GameFrames::Quit(w);
//   };
//   int rc = 0;
//   if (run.Run(&rc)) run.device->timer.Print("...");
//
// A frame is timed from one present to the next, each ended by a wait for
// the GPU; the time the program sleeps on purpose in between (frame pacing)
// is left out of the frame's wall time but kept in the totals, so that both
// the work of a frame and the share of a core the program takes while it
// runs paced can be read. With a dump file named, the quads of the frame
// after the timed ones are written there with their textures (quad_dump.h),
// for a yardstick to draw the same quads or for a look at what a frame
// draws.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/frames/frame_timer.h"
#include "bench/frames/quad_dump.h"
#include "game/app/program.h"
#include "platform/forwarding_device.h"
#include "platform/headless/scripted_window.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/same_frame_skipper.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_window.h"

// The real clock, counting the milliseconds slept through it.
class CountingClock final : public IClock {
 public:
  std::uint32_t Milliseconds() override { return clock_.Milliseconds(); }
  void Sleep(std::uint32_t ms) override {
    const double t0 = FrameTimer::Now(CLOCK_MONOTONIC);
    clock_.Sleep(ms);
    slept_ += FrameTimer::Now(CLOCK_MONOTONIC) - t0;
  }
  LocalTime Now() override { return clock_.Now(); }
  double slept() const { return slept_; }

 private:
  SdlClock clock_;
  double slept_ = 0;
};

// The GL device on a real (offscreen) SDL window, while the game talks to
// the scripted one; every present closes a frame. The SDL window is made
// when the device is, as the game's own window would be made for it: with
// a depth buffer only where the device is asked for one.
class TimedDevice final : public ForwardingDevice {
 public:
  TimedDevice(SdlWindow* window, CountingClock* clock)
      : ForwardingDevice(&recorder_), window_(window), clock_(clock) {
    gl_.set_finish_before_present(true);
  }
  bool Create(IWindow*, const DeviceParams& p) override {
    WindowDesc desc;
    desc.title = "bench";
    desc.width = p.width;
    desc.height = p.height;
    desc.depth_bits = p.depth_buffer ? 16 : 0;
    return window_->Create(desc) && gl_.Create(window_, p);
  }
  void DrawPrimitives(Primitive kind, const void* vertices, int count) override {
    ++draws_;
    ForwardingDevice::DrawPrimitives(kind, vertices, count);
  }
  void DrawDualQuad(const void* vertices) override {
    ++draws_;
    ForwardingDevice::DrawDualQuad(vertices);
  }
  void Present() override {
    ForwardingDevice::Present();
    ++presents;
    if (recorder_.recording) {
      recorder_.recording = false;
      dumped = recorder_.Write(dump.c_str());
      if (!dumped) std::fprintf(stderr, "cannot write %s\n", dump.c_str());
    }
    if (timing_) {
      timer.Stop(clock_->slept() - slept_at_start_);
      draws_per_frame.push_back(draws_);
      if (timed_frames_left == 0) {
        total_wall += FrameTimer::Now(CLOCK_MONOTONIC) - wall_at_start_;
        total_cpu += FrameTimer::Now(CLOCK_PROCESS_CPUTIME_ID) - cpu_at_start_;
        recorder_.recording = !dump.empty();
      }
    }
    draws_ = 0;
    const bool first = !timing_ && timed_frames_left > 0;
    timing_ = timed_frames_left > 0;
    if (timing_) {
      --timed_frames_left;
      if (first) {
        wall_at_start_ = FrameTimer::Now(CLOCK_MONOTONIC);
        cpu_at_start_ = FrameTimer::Now(CLOCK_PROCESS_CPUTIME_ID);
      }
      slept_at_start_ = clock_->slept();
      timer.Start();
    }
  }
  // Draw calls in the middle timed frame.
  int MedianDraws() {
    if (draws_per_frame.empty()) return 0;
    std::vector<int> d = draws_per_frame;
    std::sort(d.begin(), d.end());
    return d[d.size() / 2];
  }
  // The share of one core the timed frames took, sleeps included.
  double Cores() const { return total_wall > 0 ? total_cpu / total_wall : 0; }

  int presents = 0;
  int timed_frames_left = 0;
  FrameTimer timer;
  std::vector<int> draws_per_frame;
  double total_wall = 0, total_cpu = 0;
  std::string dump;  // where the frame after the timed ones is written, if named
  bool dumped = false;

 private:
  GlDevice gl_;
  // As in the game: a frame that repeats the shown one is not drawn again.
  SameFrameSkipper skipper_{&gl_};
  QuadRecorder recorder_{&skipper_};
  SdlWindow* window_;
  CountingClock* clock_;
  bool timing_ = false;
  double slept_at_start_ = 0, wall_at_start_ = 0, cpu_at_start_ = 0;
  int draws_ = 0;
};

class GameFrames {
 public:
  // Called whenever the program has read all input pushed so far, with the
  // number of frames presented.
  std::function<void(ScriptedWindow&, int)> script;
  std::string dump;                // where the frame after the timed ones goes, if named
  TimedDevice* device = nullptr;   // set by Run

  static void Click(ScriptedWindow& w, int x, int y) {
    w.PushMouse(WindowEventType::MouseMove, x, y);
    w.PushMouse(WindowEventType::ButtonDown, x, y, 1);
    w.PushMouse(WindowEventType::ButtonUp, x, y, 1);
  }
  static void Quit(ScriptedWindow& w) {
    WindowEvent quit;
    quit.type = WindowEventType::Quit;
    w.Push(quit);
  }

  // Runs the program until the script quits it; false when it could not start.
  bool Run(int* exit_code) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A new player every run, in a folder of its own.
    std::string home = (std::filesystem::temp_directory_path() / "quarn-bench-XXXXXX").string();
    if (!mkdtemp(home.data())) {
      std::perror("mkdtemp");
      return false;
    }
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    PlatformServices& platform = platform_;
    auto clock = std::make_unique<CountingClock>();
    auto window = std::make_unique<ScriptedWindow>();
    auto dev = std::make_unique<TimedDevice>(&sdl_window_, clock.get());
    device = dev.get();
    device->dump = dump;
    window->on_empty = [this](ScriptedWindow& w) {
      if (script) script(w, device->presents);
    };
    platform.clock = std::move(clock);
    platform.window = std::move(window);
    platform.graphics = std::move(dev);
    platform.audio = CreateSdlAudioDevice();  // SDL's dummy audio driver
    *exit_code = RunGame(platform);
    std::filesystem::remove_all(home);
    return true;
  }

 private:
  SdlWindow sdl_window_;
  PlatformServices platform_;  // after the window: the device goes first
};
