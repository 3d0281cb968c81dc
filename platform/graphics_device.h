// IGraphicsDevice: what the engine's batched 2D drawing needs of a GPU.
//
// Backends: GlDevice (platform/sdl/, OpenGL 3.3 core through SDL) and
// RecordingDevice (platform/headless/), which records every call and keeps
// textures as CPU arrays so tests can check what was drawn.
//
// This is the first, minimal form: a device is created for a window and
// presents frames. Drawing, textures, render targets and display modes are
// added by the graphics work.
#pragma once

#include <cstdint>

class IWindow;

struct DeviceParams {
  int width = 1024;   // back-buffer size
  int height = 768;
  bool windowed = true;
  bool vsync = true;
  bool depth_buffer = false;
};

class IGraphicsDevice {
 public:
  virtual ~IGraphicsDevice() = default;
  virtual bool Create(IWindow* window, const DeviceParams& params) = 0;
  virtual void Release() = 0;
  virtual bool Exists() const = 0;
  virtual void Clear(std::uint32_t argb) = 0;
  virtual void Present() = 0;
};
