// OfflineAudioDevice: the real mixer with no output behind it. Time passes
// only when a test pulls samples, so every buffer's position and every mixed
// sample is exact and repeatable. It also records each volume call (with the
// device's answer), which is how tests see the "one above, then the target"
// volume sequences.
//
//   OfflineAudioDevice dev;
//   dev.Open();
//   ... create, fill and play buffers ...
//   std::vector<int16_t> lr = dev.Pull(4410);   // 0.1 s, interleaved L R
//
// What it does NOT do: nothing on its own; no sound leaves the process.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio_mixer.h"

class OfflineAudioDevice final : public AudioMixer {
 public:
  struct VolumeCall {
    AudioBuffer buffer = 0;
    int volume = 0;
    AudioResult result = AudioResult::Ok;
  };

  std::vector<std::int16_t> Pull(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames > 0 ? frames : 0) * 2);
    Mix(out.data(), frames);
    return out;
  }

  AudioResult SetVolume(AudioBuffer buffer, int volume) override {
    AudioResult r = AudioMixer::SetVolume(buffer, volume);
    std::lock_guard<std::mutex> g(calls_mutex_);
    volume_calls_.push_back({buffer, volume, r});
    return r;
  }

  // The volume calls so far, oldest first; VolumesSetOn keeps one buffer's values.
  std::vector<VolumeCall> VolumeCalls() {
    std::lock_guard<std::mutex> g(calls_mutex_);
    return volume_calls_;
  }
  std::vector<int> VolumesSetOn(AudioBuffer buffer) {
    std::lock_guard<std::mutex> g(calls_mutex_);
    std::vector<int> v;
    for (const auto& c : volume_calls_)
      if (c.buffer == buffer) v.push_back(c.volume);
    return v;
  }
  void ClearVolumeCalls() {
    std::lock_guard<std::mutex> g(calls_mutex_);
    volume_calls_.clear();
  }

 private:
  std::mutex calls_mutex_;
  std::vector<VolumeCall> volume_calls_;
};
