// FailingAudioDevice: a machine without any sound output. Open fails and
// every other call answers NoDevice (or buffer 0), so tests can walk the
// game's no-sound paths.
#pragma once

#include "platform/audio_device.h"

class FailingAudioDevice final : public IAudioDevice {
 public:
  bool Open() override {
    ++open_attempts;
    return false;
  }
  void Close() override {}
  AudioBuffer CreateBuffer(const AudioBufferDesc&) override { return 0; }
  void ReleaseBuffer(AudioBuffer) override {}
  AudioResult Lock(AudioBuffer, std::uint32_t, std::uint32_t, bool, AudioLock*) override { return AudioResult::NoDevice; }
  AudioResult Unlock(AudioBuffer, const AudioLock&) override { return AudioResult::NoDevice; }
  AudioResult Play(AudioBuffer, bool) override { return AudioResult::NoDevice; }
  AudioResult Stop(AudioBuffer) override { return AudioResult::NoDevice; }
  AudioResult SetPosition(AudioBuffer, std::uint32_t) override { return AudioResult::NoDevice; }
  AudioResult GetPosition(AudioBuffer, std::uint32_t*) override { return AudioResult::NoDevice; }
  AudioResult GetStatus(AudioBuffer, std::uint32_t*) override { return AudioResult::NoDevice; }
  AudioResult SetVolume(AudioBuffer, int) override { return AudioResult::NoDevice; }
  AudioResult GetVolume(AudioBuffer, int*) override { return AudioResult::NoDevice; }

  int open_attempts = 0;
};
