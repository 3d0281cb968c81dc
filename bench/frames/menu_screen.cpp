// Frames of the main menu over the city, as a player who has just started
// the game meets it: the whole program runs on the sample data beside it,
// with a fresh player folder, on the OpenGL device under SDL's offscreen
// video driver (see game_frames.h). The script clicks through the logo and
// the loading screen (away from where the menu's buttons will be), names
// the player, and once the menu has faded in it times FRAMES frames, with
// the pointer moved a little now and then (as a player's hand does, so the
// menu never slides away), and quits.
//
//   bench_menu_screen [FRAMES [DUMP]]
//
// The program paces its frames as it does for a player, so beside the
// medians of a frame's work (see frame_timer.h) the line gives the share of
// a core the program took while the frames ran ("cores", sleeps included).
// The graphics driver's threads are left at their default. With DUMP, the
// quads of the frame after the timed ones are written there (quad_dump.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/frames/game_frames.h"
#include "game/screens/main_menu.h"
#include "gui/pictures/pictures_set.h"

namespace {

// After the menu shows: its fade and slide end well within this.
constexpr int kWarmUpFrames = 120;
constexpr int kMaxFramesToMenu = 3000;
// Well inside the menu's idle time at 60 frames a second.
constexpr int kMoveEvery = 300;

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: bench_menu_screen [FRAMES [DUMP]]\n");
    return 2;
  }
  GameFrames run;
  if (argc > 2) run.dump = argv[2];
  int menu_at = -1, last_input = 0;
  bool done = false;
  run.script = [&](ScriptedWindow& w, int f) {
    TimedDevice* dev = run.device;
    if (done) return;
    const bool menu_up = g_MainMenu && g_MainMenu->menu && !g_MainMenu->menuHidden && !g_MainMenu->IsBusy();
    if (menu_up && menu_at < 0) menu_at = f;
    if (menu_at >= 0) {
      if (f - last_input >= kMoveEvery) {
        last_input = f;
        w.PushMouse(WindowEventType::MouseMove, 40 + (f / kMoveEvery) % 2, 40);
      }
      if (f == menu_at + kWarmUpFrames) dev->timed_frames_left = frames;
      if (f > menu_at + kWarmUpFrames + frames + 1 && dev->timed_frames_left == 0 && !dev->dump.empty() == dev->dumped) {
        GameFrames::Quit(w);
        done = true;
      }
      return;
    }
    if (f > kMaxFramesToMenu) {
      std::fprintf(stderr, "the main menu did not come\n");
      GameFrames::Quit(w);
      done = true;
      return;
    }
    if (f - last_input < 60) return;
    // The name dialog takes Return; the logo and loading screens a click.
    last_input = f;
    w.PushKey(vk::RETURN, true);
    w.PushKey(vk::RETURN, false);
    GameFrames::Click(w, 40, 40);
  };
  int rc = 0;
  if (!run.Run(&rc)) return 1;
  TimedDevice* dev = run.device;
  if (menu_at < 0 || dev->timer.frames() < frames) {
    std::fprintf(stderr, "no frames of the menu were timed (exit %d)\n", rc);
    return 1;
  }
  char cores[48];
  std::snprintf(cores, sizeof(cores), " cores=%.3f", dev->Cores());
  dev->timer.Print("menu screen draws=" + std::to_string(dev->MedianDraws()) + cores);
  return 0;
}
