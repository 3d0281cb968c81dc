// The SDL platform: the window, clock, graphics and audio the game runs on, made together.
#include "platform/platform.h"
#include "platform/same_frame_skipper.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_window.h"

PlatformServices CreateSdlPlatform() {
  PlatformServices p;
  p.clock = std::make_unique<SdlClock>();
  p.window = std::make_unique<SdlWindow>();
  p.graphics = std::make_unique<SameFrameSkipper>(std::make_unique<GlDevice>());
  p.audio = CreateSdlAudioDevice();
  return p;
}

std::unique_ptr<IAudioDevice> CreateSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

