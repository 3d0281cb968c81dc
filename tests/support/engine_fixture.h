// A headless engine for tests: FakeClock, ScriptedWindow and RecordingDevice
// wired in, the log captured. Each test gets a fresh engine object.
// CreateTestEngine / ReleaseTestEngine make and drop the same engine for
// fixtures that wire in a platform of their own (see sdl_engine_fixture.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/recording_device.h"
#include "platform/headless/scripted_window.h"

// The global engine every engine test starts from, made on the platform
// already wired: no splash, no engine sound, a 1024x768 window. Null when it
// cannot be made.
inline Quarn* CreateTestEngine() {
  quarn = Quarn_Create(QUARN_VERSION);
  if (!quarn) return nullptr;
  quarn->System_SetStateBool(QUARN_SPLASH, false);
  quarn->System_SetStateBool(QUARN_ENGINESOUND, false);
  quarn->System_SetStateBool(QUARN_WINDOWED, true);
  quarn->System_SetStateInt(QUARN_SCREENWIDTH, 1024);
  quarn->System_SetStateInt(QUARN_SCREENHEIGHT, 768);
  return quarn;
}

// Shuts the global engine down, if there is one, and unwires the platform,
// the log sink and the host.
inline void ReleaseTestEngine() {
  if (quarn) {
    quarn->System_Finish();
    quarn->System_Release();
  }
  quarn = nullptr;
  Quarn_SetLogSink(nullptr);
  Quarn_SetPlatform(PlatformRefs{});
  Quarn_SetHost(nullptr);
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quarn_SetPlatform(PlatformRefs{&clock, &window, &device});
    Quarn_SetLogSink([this](const std::string& line) { log.push_back(line); });
    ASSERT_NE(CreateTestEngine(), nullptr);
  }
  void TearDown() override { ReleaseTestEngine(); }
  // System_Initiate, asserting success.
  void Initiate() { ASSERT_TRUE(quarn->System_Initiate()) << quarn->System_GetErrorMessage(); }
  bool LogHas(const std::string& text) const {
    for (const auto& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  FakeClock clock;
  ScriptedWindow window;
  RecordingDevice device;
  std::vector<std::string> log;
};
