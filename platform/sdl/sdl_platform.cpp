#include "platform/platform.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_window.h"

PlatformServices CreateSdlPlatform() {
  PlatformServices p;
  p.clock = std::make_unique<SdlClock>();
  p.window = std::make_unique<SdlWindow>();
  p.graphics = std::make_unique<GlDevice>();
  return p;
}

void ShowSystemMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon) {
  SdlWindow box_owner;
  box_owner.MessageBox(caption, text, icon);
}
