// The game's side of the engine's host interface: the settings, the profiles
// file test and the string table, as far as they exist.
#pragma once

#include "engine/quarn_wiring.h"

class GameEngineHost final : public IEngineHost {
 public:
  void SetVideoMode(int width, int height, bool fullscreen, bool widescreen) override;
  void SaveSettings() override;
  bool SettingsWantFullscreen() override;
  bool ProfilesFileExists() override;
  const char* Translate(const char* text) override;
  bool CanWorkInWindowedMode() override;
};
