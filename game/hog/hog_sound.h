// The side games' reach into the sound manager, null-safe: without a sound
// manager (no audio, tests) samples are null and music requests vanish.
#pragma once

#include "framework/sound/sound_manager.h"

inline CSoundSample* HogSample(const char* name) { return g_SoundManager ? g_SoundManager->GetSample(name) : nullptr; }
inline void HogMusic(int track, int fadeMs) {
  if (g_SoundManager) g_SoundManager->SetMusic(track, fadeMs);
}
