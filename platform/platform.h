// The set of platform services a program runs on, and the factories of the
// two backends. The engine is handed non-owning pointers (see
// engine/quarn_wiring.h); whoever calls a factory owns what it returns.
#pragma once

#include <memory>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/graphics_device.h"
#include "platform/window.h"

struct PlatformServices {
  std::unique_ptr<IClock> clock;
  std::unique_ptr<IWindow> window;
  std::unique_ptr<IGraphicsDevice> graphics;
  // The sound output, not yet opened (the sound manager opens it). May stay
  // null: the game then runs without sound.
  std::unique_ptr<IAudioDevice> audio;
};

// SDL2 window, input and clock with an OpenGL 3.3 core device.
PlatformServices CreateSdlPlatform();

// The SDL2 sound output over our own mixer (see platform/audio_device.h).
std::unique_ptr<IAudioDevice> CreateSdlAudioDevice();

