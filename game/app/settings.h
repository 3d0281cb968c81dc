// CSettings: the player's settings (volumes, full screen, wide screen, drawn
// cursor) kept in "Settings.dat" in the per-user folder, the window-mode hot
// keys, and the deferred change of the video mode.
//
// One instance, g_Settings, is made first among the game's objects:
//   g_Settings = new CSettings();
//   g_Settings->Init();   // reads the file, pushes the video states into the engine
//   g_Settings->Save();   // so the file holds every key after the first start
// Every frame: each input event goes to OnInputEvent first (Alt+Enter, the
// caption double click); at the end of the frame ApplyVideoMode carries out a
// pending change once, however many were asked for in the frame.
//
// The file is an ini file ("[Audio]" SoundVol, MusicVol; "[Graphics]"
// VideoModeW, VideoModeH, Fullscreen, Widescreen, CustomCursor), decimal
// values; keys and sections written by anyone else survive a save.
//
// What it does NOT do: nothing is saved on its own (the options dialog and the
// hot keys call Save); the game screen is always 1024x768, whatever the file
// says; no final save at shutdown.
#pragma once

#include <string>

#include "framework/screen_scale.h"  // GetScreenScale belongs with the settings

struct InputEvent;

class CSettings {
 public:
  bool Init();
  bool Load();
  bool Save();

  // Stores the percentages and lets the sound manager apply them; no save.
  void SetVolumes(int sound_percent, int music_percent);
  // Stores the flag; no save.
  void SetCustomCursor(bool on);
  // Records a change of the video mode; it happens in ApplyVideoMode.
  void SetVideoMode(int width, int height, bool fullscreen, bool widescreen);
  // The end-of-frame step: does nothing unless a change is pending.
  void ApplyVideoMode();
  // The hot keys; true when the event was theirs.
  bool OnInputEvent(const InputEvent* event);
  bool VideoModePending() const { return video_mode_dirty_; }

  // A window point into the 1024x768 game space (changed only in wide screen).
  static void ScreenToGame(float* x, float* y);
  static bool IsFullscreenActive();

  std::string path;  // full path of "Settings.dat"
  int SoundVol = 99;
  int MusicVol = 62;
  int VideoModeW = 1024;
  int VideoModeH = 768;
  bool Fullscreen = true;
  bool Widescreen = true;
  bool CustomCursor = true;

 private:
  bool video_mode_dirty_ = false;
  // Load found a file it cannot read: Save leaves it alone for the run.
  bool file_locked_ = false;
};

// Set by RunGame before the pack opens, deleted and cleared when the run ends (FinishEngine); null outside a run.
extern CSettings* g_Settings;

// The path "Settings.dat" is read from and written to.
void BuildSettingsPath(std::string* out);

// Lends the device and gives it back, so that whatever it keeps on the side is
// dropped; the game screen does it once when it opens.
void DiscardManagedResources();
