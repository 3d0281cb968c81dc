// SdlAudioDevice: the mixer (platform/audio_mixer.h) fed from SDL2's audio
// callback. Open starts SDL's audio subsystem and opens the default output as
// 44,100 Hz stereo 16-bit (SDL converts if the hardware wants otherwise);
// SDL's own thread then pulls every block through AudioMixer::Mix, which
// takes the device lock and never calls into the game.
//
// With SDL_AUDIODRIVER=dummy SDL accepts the device and discards the sound;
// when no driver opens, Open fails and the game runs silently.
#pragma once

#include <cstdint>

#include "platform/audio_mixer.h"

class SdlAudioDevice final : public AudioMixer {
 public:
  ~SdlAudioDevice() override;
  bool Open() override;
  void Close() override;

 private:
  static void Callback(void* self, std::uint8_t* stream, int len);
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
};
