// A graphics device for tests: records every call and can be told to fail.
// First form: creation, clears and presents.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics_device.h"

class RecordingDevice final : public IGraphicsDevice {
 public:
  bool Create(IWindow*, const DeviceParams& p) override {
    ++create_calls;
    if (fail_create > 0) {
      --fail_create;
      return false;
    }
    params = p;
    exists_ = true;
    return true;
  }
  void Release() override {
    exists_ = false;
    ++release_calls;
  }
  bool Exists() const override { return exists_; }
  void Clear(std::uint32_t argb) override { clears.push_back(argb); }
  void Present() override { ++presents; }

  int fail_create = 0;  // the next N creations fail
  int create_calls = 0;
  int release_calls = 0;
  int presents = 0;
  std::vector<std::uint32_t> clears;
  DeviceParams params;

 private:
  bool exists_ = false;
};
