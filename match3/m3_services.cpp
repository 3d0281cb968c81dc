// The board's default services: sound and music through the sound manager, no profile and no items.
#include "match3/m3_services.h"

#include <cstdio>

#include "engine/quarn.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_item_services.h"

void CM3Services::PlaySample(const char* name, double volume) {
  if (!g_SoundManager || !name) return;
  SamplePlay(g_SoundManager->GetSample(name), 0, volume);
}

bool CM3Services::IsSamplePlaying(const char* name) {
  if (!g_SoundManager || !name) return false;
  return SampleIsPlaying(g_SoundManager->GetSample(name));
}

void CM3Services::StopSample(const char* name) {
  if (!g_SoundManager || !name) return;
  SampleStop(g_SoundManager->GetSample(name));
}

void CM3Services::SetMusic(int track, int fadeMs) {
  if (g_SoundManager) g_SoundManager->SetMusic(track, fadeMs);
}

void CM3Services::MessageBox(const char* text, const char* caption) {
  // No window to own the box here: the line goes to the log and stderr.
  if (quarn) quarn->System_Log("%s: %s", caption, text);
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

// Without item rules there are no special items and no trunks (out of line:
// the item type is complete here).
std::unique_ptr<CM3Item> CM3Services::CreateSpecialItem(CM3Cell& /*cell*/) { return nullptr; }
std::unique_ptr<CM3Item> CM3Services::TakeTrunkHeldItem(CM3Item* /*trunk*/) { return nullptr; }

CM3Services* DefaultM3Services() {
  static CM3ItemServices services;
  return &services;
}
