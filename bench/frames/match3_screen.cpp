// Frames of the real match-3 screen: the whole program runs on the sample
// data beside it (this bench is built into the program's folder), with a
// fresh player folder, on the OpenGL device under SDL's offscreen video
// driver. A scripted window clicks through the logo, the loading screen,
// the name dialog, the menu's Play button and the story until the first
// level's board exists; after 100 warm-up frames (the board's intro ends)
// it times FRAMES frames and quits.
//
//   bench_match3_screen [FRAMES]
//
// A frame is timed from one present to the next, each ended by a wait for
// the GPU; the time the program sleeps on purpose in between (frame pacing)
// is left out, so the figure is the work of one frame. Prints one line of
// medians (see frame_timer.h). The graphics driver's threads are left at
// their default.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <algorithm>

#include "bench/frames/frame_timer.h"
#include "game/app/program.h"
#include "match3/m3.h"
#include "platform/forwarding_device.h"
#include "platform/headless/scripted_window.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_window.h"

namespace {

constexpr int kWarmUpFrames = 100;
// The script gives up when the board has not come after this many frames.
constexpr int kMaxFramesToBoard = 3000;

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
// the scripted one; every present closes a frame.
class TimedDevice final : public ForwardingDevice {
 public:
  TimedDevice(SdlWindow* window, CountingClock* clock) : ForwardingDevice(&gl_), window_(window), clock_(clock) {
    gl_.set_finish_before_present(true);
  }
  bool Create(IWindow*, const DeviceParams& p) override { return gl_.Create(window_, p); }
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
    if (timing_) {
      timer.Stop(clock_->slept() - slept_at_start_);
      draws_per_frame.push_back(draws_);
    }
    draws_ = 0;
    timing_ = timed_frames_left > 0;
    if (timing_) {
      --timed_frames_left;
      slept_at_start_ = clock_->slept();
      timer.Start();
    }
  }

  int presents = 0;
  int timed_frames_left = 0;
  FrameTimer timer;
  std::vector<int> draws_per_frame;

 private:
  GlDevice gl_;
  SdlWindow* window_;
  CountingClock* clock_;
  bool timing_ = false;
  double slept_at_start_ = 0;
  int draws_ = 0;
};

void Click(ScriptedWindow& w, int x, int y) {
  w.PushMouse(WindowEventType::MouseMove, x, y);
  w.PushMouse(WindowEventType::ButtonDown, x, y, 1);
  w.PushMouse(WindowEventType::ButtonUp, x, y, 1);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: bench_match3_screen [FRAMES]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A new player every run, in a folder of its own.
  std::string home = (std::filesystem::temp_directory_path() / "quarn-bench-XXXXXX").string();
  if (!mkdtemp(home.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  setenv("XDG_DATA_HOME", home.c_str(), 1);

  SdlWindow sdl_window;
  WindowDesc desc;
  desc.title = "bench";
  desc.width = 1024;
  desc.height = 768;
  if (!sdl_window.Create(desc)) return 1;

  PlatformServices platform;
  auto clock = std::make_unique<CountingClock>();
  auto window = std::make_unique<ScriptedWindow>();
  auto device = std::make_unique<TimedDevice>(&sdl_window, clock.get());
  TimedDevice* dev = device.get();
  int board_at = -1, last_click = 0;
  bool done = false;
  window->on_empty = [&](ScriptedWindow& w) {
    if (done) return;
    const int f = dev->presents;
    if (f - last_click < 60) return;
    if (g_M3 && board_at < 0) {
      board_at = f;
      dev->timed_frames_left = 0;
    }
    if (board_at >= 0) {
      // On the board: leave it alone, warm up, time, then quit.
      if (f == board_at + kWarmUpFrames) dev->timed_frames_left = frames;
      if (f > board_at + kWarmUpFrames && dev->timed_frames_left == 0 && dev->timer.frames() >= frames) {
        WindowEvent quit;
        quit.type = WindowEventType::Quit;
        w.Push(quit);
        done = true;
      }
      return;
    }
    if (f > kMaxFramesToBoard) {
      std::fprintf(stderr, "the match-3 board did not come\n");
      WindowEvent quit;
      quit.type = WindowEventType::Quit;
      w.Push(quit);
      done = true;
      return;
    }
    // Through the screens before the board: the name dialog takes Return,
    // the menu's first button is Play, anything else takes a click.
    last_click = f;
    w.PushKey(vk::RETURN, true);
    w.PushKey(vk::RETURN, false);
    Click(w, 512, 317);
  };
  platform.clock = std::move(clock);
  platform.window = std::move(window);
  platform.graphics = std::move(device);
  platform.audio = CreateSdlAudioDevice();  // SDL's dummy audio driver
  const int rc = RunGame(platform);
  std::filesystem::remove_all(home);
  if (board_at < 0 || dev->timer.frames() < frames) {
    std::fprintf(stderr, "no frames of the board were timed (exit %d)\n", rc);
    return 1;
  }
  std::vector<int>& d = dev->draws_per_frame;
  std::sort(d.begin(), d.end());
  dev->timer.Print("match3 screen draws=" + std::to_string(d[d.size() / 2]));
  return 0;
}
