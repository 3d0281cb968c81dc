// COptions: the options dialog "dialogs\options.xml", over the menu or over a
// running match-3 level: sound and music sliders with a live preview, full
// screen, the drawn cursor, the current player's game mode (relaxed, time
// limit, moves limit) and hints on or off.
//
//   options = std::make_unique<COptions>();
//   if (!options->Show(this, 0))            // fades in; false: its file is missing,
//     options.reset();                      // nothing opened, no closed notice
//   ... owner's OnMessage(MSG_OPTIONS_CLOSED, nullptr):
//   bool restart = options->modesChanged;   // the match-3 screen restarts its level
//   options.reset();
//
// OK applies and saves the settings and the profiles (the profiles only when
// the mode changed; hints reach the disk with the next save). Cancel puts the
// volumes of the settings back on the sound manager and drops the rest. A
// full-screen change is only requested here; it happens at the end of the
// frame (CSettings::ApplyVideoMode).
//
// What it does NOT do: it never deletes itself; the owner resets it inside
// the closed notice, which is the last thing the dialog does.
#pragma once

#include <memory>

#include "gui/message.h"

class CPicturesSet;
class CSoundSample;

class COptions : public CMessage {
 public:
  enum Element {
    kSoundSlider = 1,
    kMusicSlider = 2,
    kFullScreen = 3,
    kCustomCursor = 4,
    kCancel = 6,
    kOk = 7,
    kMovesLimit = 10,
    kTimeLimit = 11,
    kRelaxed = 12,
    kHints = 13,
  };
  static constexpr int kNoticeOk = 2;  // "dialogs\no_windowed_mode.xml"
  enum Mode { kModeRelaxed = 0, kModeTimeLimit = 1, kModeMovesLimit = 2 };
  static constexpr int kZ = 100;

  COptions();
  ~COptions() override;
  COptions(const COptions&) = delete;
  COptions& operator=(const COptions&) = delete;

  bool Show(CMessage* owner, int unused);
  void OnMessage(int id, CPicturesSet* sender) override;

  std::unique_ptr<CPicturesSet> dialog;
  std::unique_ptr<CPicturesSet> notice;          // "dialogs\no_windowed_mode.xml"
  CMessage* owner = nullptr;
  bool fullscreenAtOpen = false;
  bool customCursorAtOpen = false;
  CSoundSample* previewSound = nullptr;    // "volume_adjust.ogg"; the sound manager's
  bool modesChanged = false;
  int modeAtOpen = kModeRelaxed;
  int selectedMode = kModeRelaxed;

 private:
  void OnDialog(int id);
  void SliderVolumes(int* sound, int* music) const;
  void PlayPreview(int sound);
  void ShowSelectedMode();
  void ApplyMode();
};
