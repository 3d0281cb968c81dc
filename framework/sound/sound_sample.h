// CSoundSample: one sound effect, a whole Ogg Vorbis file decoded into a
// static buffer of the sound device. The sound manager makes and owns every
// sample (CSoundManager::GetSample) and releases them only at shutdown.
//
//   CSoundSample* s = g_SoundManager->GetSample("mouse_click.ogg");
//   SamplePlay(s, 300, -1);   // null-safe: a missing sample does nothing
//
// Play starts the sample once from its beginning at the settings' sound
// percentage times its factor times the volume asked (a negative volume means
// 1.0). With a minimum restart time, a call while the sample is playing and
// has played less than that long is swallowed.
//
// What it does NOT do: no looping, no pan or pitch, no decoding after load.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio_device.h"

class CSoundManager;

class CSoundSample {
 public:
  CSoundSample(CSoundManager* owner, AudioBuffer buffer, std::uint32_t bytes_per_second, std::string name);
  ~CSoundSample();
  CSoundSample(const CSoundSample&) = delete;
  CSoundSample& operator=(const CSoundSample&) = delete;

  void Play(int min_restart_ms, double volume);
  bool IsPlaying() const;
  void Stop();

  float volume_factor = 1.0f;
  std::string name;
  AudioBuffer buffer = 0;
  std::uint32_t bytes_per_second = 0;

 private:
  CSoundManager* owner_;
};

// Sound attenuation for a percentage of Play (the percentage already times
// the factors): 100 and above -> -1, 0 -> -10000, else the percent mapping
// kept within -10000..-1.
int SamplePlayAttenuation(int percent);

// Null-safe access to a sample that may be missing (no device, a failed load).
inline void SamplePlay(CSoundSample* s, int min_restart_ms, double volume) {
  if (s) s->Play(min_restart_ms, volume);
}
inline bool SampleIsPlaying(const CSoundSample* s) { return s && s->IsPlaying(); }
inline void SampleStop(CSoundSample* s) {
  if (s) s->Stop();
}
