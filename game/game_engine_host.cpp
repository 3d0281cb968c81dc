/*
 * Answers host queries with empty bodies or constants, except that translation uses the string
 * table if there is one and windowed-mode support repeats a global flag.
 */
#include "game/game_engine_host.h"

#include "framework/string_table.h"
#include "game/globals.h"

void GameEngineHost::SetVideoMode(int, int, bool, bool) {}
void GameEngineHost::SaveSettings() {}
bool GameEngineHost::SettingsWantFullscreen() { return true; }
bool GameEngineHost::ProfilesFileExists() { return false; }
const char* GameEngineHost::Translate(const char* text) {
  return g_StringTable ? g_StringTable->Translate(text) : text;
}
// The leading :: reaches the global; the plain name would mean this method itself.
bool GameEngineHost::CanWorkInWindowedMode() { return ::CanWorkInWindowedMode; }
