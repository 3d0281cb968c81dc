// Frames of the real match-3 screen: the whole program runs on the sample
// data beside it (this bench is built into the program's folder), with a
// fresh player folder, on the OpenGL device under SDL's offscreen video
// driver (see game_frames.h). The script clicks through the logo, the
// loading screen, the name dialog, the menu's Play button and the story
// until the first level's board exists; after 100 warm-up frames (the
// board's intro ends) it times FRAMES frames and quits.
//
//   bench_match3_screen [FRAMES [DUMP]]
//
// A frame's time is the work of one frame (see game_frames.h). Prints one
// line of medians (see frame_timer.h). The graphics driver's threads are
// left at their default. With DUMP, the quads of the frame after the timed
// ones are written there (quad_dump.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/frames/game_frames.h"
#include "match3/m3.h"

namespace {

constexpr int kWarmUpFrames = 100;
// The script gives up when the board has not come after this many frames.
constexpr int kMaxFramesToBoard = 3000;

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: bench_match3_screen [FRAMES [DUMP]]\n");
    return 2;
  }
  GameFrames run;
  if (argc > 2) run.dump = argv[2];
  int board_at = -1, last_click = 0;
  bool done = false;
  run.script = [&](ScriptedWindow& w, int f) {
    TimedDevice* dev = run.device;
    if (done || f - last_click < 60) return;
    if (g_M3 && board_at < 0) {
      board_at = f;
      dev->timed_frames_left = 0;
    }
    if (board_at >= 0) {
      // On the board: leave it alone, warm up, time, then quit.
      if (f == board_at + kWarmUpFrames) dev->timed_frames_left = frames;
      if (f > board_at + kWarmUpFrames && dev->timed_frames_left == 0 && dev->timer.frames() >= frames &&
          (run.dump.empty() || f > board_at + kWarmUpFrames + frames + 1)) {
        GameFrames::Quit(w);
        done = true;
      }
      return;
    }
    if (f > kMaxFramesToBoard) {
      std::fprintf(stderr, "the match-3 board did not come\n");
      GameFrames::Quit(w);
      done = true;
      return;
    }
    // Through the screens before the board: the name dialog takes Return,
    // the menu's first button is Play, anything else takes a click.
    last_click = f;
    w.PushKey(vk::RETURN, true);
    w.PushKey(vk::RETURN, false);
    GameFrames::Click(w, 512, 317);
  };
  int rc = 0;
  if (!run.Run(&rc)) return 1;
  if (board_at < 0 || run.device->timer.frames() < frames) {
    std::fprintf(stderr, "no frames of the board were timed (exit %d)\n", rc);
    return 1;
  }
  run.device->timer.Print("match3 screen draws=" + std::to_string(run.device->MedianDraws()));
  return 0;
}
