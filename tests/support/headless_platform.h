// HeadlessPlatform: the platform services a whole-program run on the
// headless platform is given (RunGame(p.services)), with the fakes kept at
// hand: a fake clock, a scripted window, a recording graphics device.
//
//   HeadlessPlatform p;
//   p.window->on_empty = [](ScriptedWindow& w) { ... };
//   RunGame(p.services);
//   EXPECT_GT(p.device->presents, 0);
//
// What it does NOT do: no sound device (a test that wants one sets
// services.audio); the fakes belong to `services`.
#pragma once

#include <memory>

#include "platform/headless/fake_clock.h"
#include "platform/headless/recording_device.h"
#include "platform/headless/scripted_window.h"
#include "platform/platform.h"

struct HeadlessPlatform {
  HeadlessPlatform() {
    auto c = std::make_unique<FakeClock>();
    auto w = std::make_unique<ScriptedWindow>();
    auto d = std::make_unique<RecordingDevice>();
    clock = c.get();
    window = w.get();
    device = d.get();
    services.clock = std::move(c);
    services.window = std::move(w);
    services.graphics = std::move(d);
  }

  PlatformServices services;
  FakeClock* clock = nullptr;
  ScriptedWindow* window = nullptr;
  RecordingDevice* device = nullptr;
};
