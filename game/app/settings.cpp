// Reading, applying and writing the player's settings, and the video mode and pointer choices they hold.
#include "game/app/settings.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/atomic_file.h"
#include "engine/ini_file.h"
#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "game/app/cursor.h"
#include "game/app/globals.h"
#include "game/app/user_folder.h"
#include "gui/widgets/widget_manager.h"

CSettings* g_Settings = nullptr;

namespace {

constexpr int kVirtualKeyEnter = 13;

int ReadInt(const IniFile& ini, const char* section, const char* key, int def) {
  return ini.GetPrivateProfileInt(section, key, def);
}

void WriteInt(IniFile& ini, const char* section, const char* key, int value) {
  ini.Set(section, key, std::to_string(value));
}

// Only the sliders' range makes sense; a hand-edited file may hold anything.
int Percent(int v) { return std::clamp(v, 0, 100); }

}  // namespace

void BuildSettingsPath(std::string* out) { *out = UserFilePath("Settings.dat"); }

bool CSettings::Init() {
  BuildSettingsPath(&path);
  RemoveStaleTempFiles(path);  // left by a save that was killed half way
  Load();
  // Whether a window fits the desktop is the engine's business at reset time.
  quarn->System_SetStateBool(QUARN_WINDOWED, !Fullscreen);
  quarn->System_SetStateBool(QUARN_ALLOWWIDESCREEN, Widescreen);
  quarn->System_SetStateInt(QUARN_SCREENWIDTH, VideoModeW);
  quarn->System_SetStateInt(QUARN_SCREENHEIGHT, VideoModeH);
  quarn->System_SetStateInt(QUARN_BITSPERPIXEL, 32);
  return true;
}

bool CSettings::Load() {
  IniFile ini;
  // A missing file is the first start; a damaged one keeps what it could
  // read; one that is there but cannot be read is never written over.
  file_locked_ = false;
  if (!ini.Load(path) && access(path.c_str(), F_OK) == 0) {
    file_locked_ = true;
    quarn->System_Log("Settings: cannot read %s; it is left as it is and the defaults are used in this run", path.c_str());
  }
  SoundVol = Percent(ReadInt(ini, "Audio", "SoundVol", 99));
  MusicVol = Percent(ReadInt(ini, "Audio", "MusicVol", 62));
  VideoModeW = 1024;
  VideoModeH = 768;
  Fullscreen = ReadInt(ini, "Graphics", "Fullscreen", 1) != 0;
  Widescreen = ReadInt(ini, "Graphics", "Widescreen", 1) != 0;
  CustomCursor = ReadInt(ini, "Graphics", "CustomCursor", 1) != 0;
  return true;
}

bool CSettings::Save() {
  if (path.empty()) return true;  // never initialised: nowhere to write
  if (file_locked_) return true;
  IniFile ini;
  ini.Load(path);  // what others wrote into the file stays
  WriteInt(ini, "Audio", "SoundVol", SoundVol);
  WriteInt(ini, "Audio", "MusicVol", MusicVol);
  WriteInt(ini, "Graphics", "VideoModeW", VideoModeW);
  WriteInt(ini, "Graphics", "VideoModeH", VideoModeH);
  WriteInt(ini, "Graphics", "Fullscreen", Fullscreen ? 1 : 0);
  WriteInt(ini, "Graphics", "Widescreen", Widescreen ? 1 : 0);
  WriteInt(ini, "Graphics", "CustomCursor", CustomCursor ? 1 : 0);
  if (!ini.Save(path)) quarn->System_Log("Settings: cannot write %s", path.c_str());
  return true;
}

void CSettings::SetVolumes(int sound_percent, int music_percent) {
  SoundVol = sound_percent;
  MusicVol = music_percent;
  if (g_SoundManager) g_SoundManager->ApplySettingsVolumes();
}

void CSettings::SetCustomCursor(bool on) {
  CustomCursor = on;
  if (g_Cursor) g_Cursor->ApplySystemCursor();
}

void CSettings::SetVideoMode(int width, int height, bool fullscreen, bool widescreen) {
  VideoModeW = width;
  VideoModeH = height;
  Fullscreen = fullscreen;
  Widescreen = widescreen;
  video_mode_dirty_ = true;
}

void CSettings::ApplyVideoMode() {
  if (!video_mode_dirty_) return;
  video_mode_dirty_ = false;
  quarn->System_SetStateBool(QUARN_ALLOWWIDESCREEN, Widescreen);
  quarn->System_SetStateInt(QUARN_SCREENWIDTH, VideoModeW);
  quarn->System_SetStateInt(QUARN_SCREENHEIGHT, VideoModeH);
  if (!CanWorkInWindowedMode) Fullscreen = true;
  quarn->System_SetStateBool(QUARN_WINDOWED, !Fullscreen);
  if (!quarn->ResetDevice() && Fullscreen) {
    quarn->System_ReportWindowedFallback();
    Fullscreen = false;
    quarn->System_SetStateBool(QUARN_WINDOWED, true);
    Save();
    quarn->ResetDevice();
  }
  DiscardManagedResources();
  if (g_ResourceManager) g_ResourceManager->UpdateFontScales();
  if (g_WidgetManager) g_WidgetManager->Relayout();
  if (g_Cursor) g_Cursor->UpdateScale();
}

bool CSettings::OnInputEvent(const InputEvent* event) {
  if (!event) return false;
  if (event->type == INPUT_KEYDOWN && event->key == kVirtualKeyEnter && (event->flags & INPUT_FLAG_ALT)) {
    // Leaving full screen needs a desktop larger than the game.
    if (Fullscreen && !CanWorkInWindowedMode) return true;
    Fullscreen = !Fullscreen;
  } else if (event->type == INPUT_CAPTIONDBLCLICK) {
    Fullscreen = true;
  } else {
    return false;
  }
  Save();
  video_mode_dirty_ = true;
  return true;
}

void CSettings::ScreenToGame(float* x, float* y) { quarn->Gfx_WindowToGame(x, y); }

bool CSettings::IsFullscreenActive() { return !quarn->System_GetStateBool(QUARN_WINDOWED); }

void DiscardManagedResources() {
  // The OpenGL device keeps no managed copies to drop; lending and giving
  // back still flushes the batch and restores the engine's device state.
  IGraphicsDevice* device = nullptr;
  if (quarn->Gfx_LendDevice(&device, nullptr)) quarn->Gfx_RestoreDeviceState();
}
