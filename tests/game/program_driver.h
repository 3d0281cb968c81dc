// ProgramDriver: the whole program (RunGame: its start-up, application
// states, game screen, host and screens) on the headless platform, fed input
// frame by frame as a player would give it.
//
//   ProgramFolder folder(bin);                 // the sample data the build lays out
//   ProgramDriver d;
//   int rc = d.Run([&](ProgramDriver& d) {     // once per frame, before its input is read
//     if (...) d.Click(512, 384);              // game pixels; the driver maps them to the window
//   });
//   d.missing: every log line that says a file the program asked for could not be had
//
// Frames are 17 ms of the fake clock apart. Input is pushed through the
// scripted window, so it takes the real way: the engine's event queue, the
// widget manager, the game screen, the host, the picture sets.
//
// The screen helpers below read the live objects (g_App, g_Game,
// g_MainMenu, g_PicturesSets) the way a player reads the screen: which sets
// are up, which one takes the mouse.
//
// What it does NOT do: no pixels (the recording device keeps no vertices
// here), no sound output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "game/app/program.h"
#include "game/screens/game.h"
#include "game/screens/main_menu.h"
#include "gui/pictures/pictures_set.h"
#include "platform/headless/offline_audio_device.h"
#include "platform/keymap.h"
#include "tests/support/headless_platform.h"

// What the loaders write when a file they asked for cannot be had or read.
inline bool IsMissingAssetLine(const std::string& line) {
  static const char* const kMarks[] = {"Can't load resource", "cannot read", "cannot load",
                                       "Texture_Load:",       "resource pack init failure",
                                       "skipped:",            "not a level list",
                                       "no elements",         "is missing or unreadable"};
  return std::any_of(std::begin(kMarks), std::end(kMarks),
                     [&](const char* m) { return line.find(m) != std::string::npos; });
}

class ProgramDriver {
 public:
  static constexpr std::uint32_t kFrameMs = 17;
  using Frame = std::function<void(ProgramDriver&)>;

  ProgramDriver() {
    clock_ = platform_.clock;
    window_ = platform_.window;
    device_ = platform_.device;
    device_->keep_vertices = false;
    platform_.services.audio = std::make_unique<OfflineAudioDevice>();
    window_->on_empty = [this](ScriptedWindow&) { Poll(); };
  }

  // Runs the program to its end; returns RunGame's exit code.
  int Run(Frame frame) {
    frame_ = std::move(frame);
    Quarn_SetLogSink([this](const std::string& line) {
      log.push_back(line);
      if (IsMissingAssetLine(line)) missing.push_back(line);
    });
    const int rc = RunGame(platform_.services);
    Quarn_SetLogSink(nullptr);
    return rc;
  }

  // --- input, in game pixels (1024 x 768) ---
  void Move(double x, double y) { Mouse(WindowEventType::MouseMove, x, y, 0); }
  void Press(double x, double y) { Mouse(WindowEventType::ButtonDown, x, y, 1); }
  void Release(double x, double y) { Mouse(WindowEventType::ButtonUp, x, y, 1); }
  void Click(double x, double y) {
    Move(x, y);
    Press(x, y);
    Release(x, y);
  }
  // The second press of a quick double click, as the window reports it.
  void SecondPressOfDoubleClick(double x, double y) {
    Move(x, y);
    Mouse(WindowEventType::ButtonDoubleClick, x, y, 1);
    Release(x, y);
  }
  void Drag(double x1, double y1, double x2, double y2) {
    Move(x1, y1);
    Press(x1, y1);
    Move((x1 + x2) / 2, (y1 + y2) / 2);
    Move(x2, y2);
    Release(x2, y2);
  }
  void Key(int vk) {
    window_->PushKey(vk, true);
    window_->PushKey(vk, false);
  }
  // Letters (capitals with Shift held), digits and spaces.
  void Type(const std::string& text) {
    for (char c : text) {
      if (c >= 'A' && c <= 'Z') {
        window_->PushKey(vk::SHIFT, true);
        Key(c);
        window_->PushKey(vk::SHIFT, false);
      } else if (c >= 'a' && c <= 'z') {
        Key(c - 'a' + 'A');
      } else if (c == ' ') {
        Key(vk::SPACE);
      } else {
        Key(static_cast<unsigned char>(c));
      }
    }
  }
  // The centre of a picture-set element's hit rectangle, where a player
  // presses a button; false when the set has no such element.
  bool ClickElement(const CPicturesSet* set, int id) {
    double x = 0, y = 0;
    if (!ElementCentre(set, id, &x, &y)) return false;
    Click(x, y);
    return true;
  }
  static bool ElementCentre(const CPicturesSet* set, int id, double* x, double* y) {
    if (!set) return false;
    for (const CPicturesSet::Element& e : set->elements)
      if (e.id == id) {
        *x = (e.hitX1 + e.hitX2) / 2.0 + set->originX;
        *y = (e.hitY1 + e.hitY2) / 2.0 + set->originY;
        return true;
      }
    return false;
  }
  void Quit() {
    WindowEvent quit;
    quit.type = WindowEventType::Quit;
    window_->Push(quit);
  }

  // Seconds of game time since the run began.
  double Seconds() const { return frames_ * kFrameMs / 1000.0; }
  int frames() const { return frames_; }

  ScriptedWindow& window() { return *window_; }
  RecordingDevice& device() { return *device_; }

  std::vector<std::string> log;
  std::vector<std::string> missing;

 private:
  // Called whenever the window's queue runs dry. A frame has been drawn
  // since the last call when the device presented again: then the clock
  // moves on by one frame and the script gives the next frame's input.
  // Otherwise the queue ran dry of this frame's own input.
  void Poll() {
    if (device_->presents == lastPresents_ && frames_ > 0) {
      // Nothing was drawn (the loop sleeps towards its next frame, or a
      // screen draws nothing): time still goes on.
      clock_->Advance(1);
      return;
    }
    lastPresents_ = device_->presents;
    clock_->Advance(kFrameMs);
    ++frames_;
    // The script sees what the frame just drawn drew; then it is let go.
    if (frame_) frame_(*this);
    device_->draws.clear();
    device_->clears.clear();
  }

  void Mouse(WindowEventType type, double gx, double gy, int button) {
    int wx = 0, wy = 0;
    ToWindow(gx, gy, &wx, &wy);
    window_->PushMouse(type, wx, wy, button);
  }
  // Window pixels map to game pixels linearly (only wide-screen full screen
  // moves and scales them): two probes give the map, turned round here.
  static void ToWindow(double gx, double gy, int* wx, int* wy) {
    float ax = 0, ay = 0, bx = 1000, by = 1000;
    if (quarn) {
      quarn->Gfx_WindowToGame(&ax, &ay);
      quarn->Gfx_WindowToGame(&bx, &by);
    }
    const double kx = (bx - ax) / 1000.0, ky = (by - ay) / 1000.0;
    *wx = static_cast<int>(std::lround((gx - ax) / (kx != 0 ? kx : 1)));
    *wy = static_cast<int>(std::lround((gy - ay) / (ky != 0 ? ky : 1)));
  }

  HeadlessPlatform platform_;
  FakeClock* clock_ = nullptr;
  ScriptedWindow* window_ = nullptr;
  RecordingDevice* device_ = nullptr;
  Frame frame_;
  int lastPresents_ = -1;
  int frames_ = 0;
};

// --- the screen as a player sees it ---

// The set that takes the mouse: the newest one.
inline CPicturesSet* TopSet() { return g_PicturesSets.empty() ? nullptr : g_PicturesSets.back(); }
inline bool Shown(const CPicturesSet* s) { return s && s->fadeLevel == 1.0; }
// The set is up, fully shown, and takes the mouse.
inline bool OnTop(const CPicturesSet* s) { return s && Shown(s) && TopSet() == s; }
inline CMainMenu* Host() { return g_Game ? g_Game->host.get() : nullptr; }
inline bool MenuAnswers() { return Host() && OnTop(Host()->menu.get()); }
