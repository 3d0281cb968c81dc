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
};

// SDL2 window, input and clock with an OpenGL 3.3 core device.
PlatformServices CreateSdlPlatform();

