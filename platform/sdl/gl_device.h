// OpenGL 3.3 core device over an SDL window. Every GL function is loaded
// through SDL; nothing links libGL.
#pragma once

#include "platform/graphics_device.h"

class GlDevice final : public IGraphicsDevice {
 public:
  ~GlDevice() override;
  bool Create(IWindow* window, const DeviceParams& params) override;
  void Release() override;
  bool Exists() const override { return context_ != nullptr; }
  void Clear(std::uint32_t argb) override;
  void Present() override;

 private:
  bool LoadFunctions();
  void* context_ = nullptr;
  void* sdl_window_ = nullptr;
  DeviceParams params_;
};
