// What the engine asks of the game: the settings, the profiles file test, the texts and the desktop test.
#include "game/app/game_engine_host.h"

#include "framework/string_table.h"
#include "game/app/globals.h"
#include "game/profiles/profiles_file.h"
#include "game/app/settings.h"

void GameEngineHost::SetVideoMode(int width, int height, bool fullscreen, bool widescreen) {
  if (g_Settings) g_Settings->SetVideoMode(width, height, fullscreen, widescreen);
}
void GameEngineHost::SaveSettings() {
  if (g_Settings) g_Settings->Save();
}
bool GameEngineHost::SettingsWantFullscreen() { return g_Settings ? g_Settings->Fullscreen : true; }
bool GameEngineHost::ProfilesFileExists() { return ::ProfilesFileExists(); }
const char* GameEngineHost::Translate(const char* text) {
  return g_StringTable ? g_StringTable->Translate(text) : text;
}
bool GameEngineHost::CanWorkInWindowedMode() { return ::CanWorkInWindowedMode; }
