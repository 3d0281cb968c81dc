// A real engine on the SDL platform (OpenGL under SDL's offscreen driver in
// the test runs), for tests that check pixels or the GL backend end to end.
// SetUp makes and starts it with the test engine's settings, and skips the
// test where there is no OpenGL; a fixture needing other states starts it
// itself:
//
//   class MyGlTest : public SdlEngineTest {
//     void SetUp() override {
//       StartEngine([] { quarn->System_SetStateBool(QUARN_LINEARFILTER, true); });
//     }
//   };
//
// It does NOT capture the log or fake the clock: see engine_fixture.h.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/platform.h"
#include "tests/support/engine_fixture.h"

class SdlEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { StartEngine(); }
  void TearDown() override { ReleaseTestEngine(); }

  // Makes the engine, lets configure change its states, then starts it.
  void StartEngine(const std::function<void()>& configure = {}) {
    services = CreateSdlPlatform();
    Quarn_SetPlatform(PlatformRefs{services.clock.get(), services.window.get(), services.graphics.get()});
    ASSERT_NE(CreateTestEngine(), nullptr);
    if (configure) configure();
    if (!quarn->System_Initiate()) GTEST_SKIP() << "no OpenGL: " << quarn->System_GetErrorMessage();
  }

  PlatformServices services;
};
