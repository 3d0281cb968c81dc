// The SDL audio device: SDL's output callback pulls the mixer's samples.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int len) {
  const int frames = len / static_cast<int>(sizeof(std::int16_t) * kAudioOutputChannels);
  static_cast<SdlAudioDevice*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

bool SdlAudioDevice::Open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: %s\n", SDL_GetError());
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kAudioOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = kAudioOutputChannels;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    std::fprintf(stderr, "audio: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  AudioMixer::Open();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  // Closing waits for a running callback, so the mixer is never torn down
  // under SDL's thread.
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  AudioMixer::Close();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}
