// The program's whole run on the headless platform: start-up states, the
// window-mode test against the desktop, the failure box, a clean shutdown.
#include "game/app/program.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/quarn.h"
#include "game/app/globals.h"
#include "engine/quarn_wiring.h"
#include "platform/headless/failing_audio_device.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/offline_audio_device.h"
#include "platform/headless/recording_device.h"
#include "platform/headless/scripted_window.h"
#include "platform/platform.h"
#include "tests/support/headless_platform.h"
#include "tests/support/program_folder.h"
#include "tests/support/temp_home.h"

namespace {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::temp_directory_path() / ("morvandine-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home_);
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    clock_ = platform_.clock;
    window_ = platform_.window;
    device_ = platform_.device;
    clock_->read_step = 1;
    // Quit once the game has drawn 150 frames (the loop sleeps between
    // them, polling the window on every pass), or after far too many passes.
    window_->on_empty = [this](ScriptedWindow& w) {
      if (++polls_ == 1) {
        presentsAtStart_ = device_->presents;
        quitSent_ = false;
      }
      if (polls_ == 100000 || (device_->presents - presentsAtStart_ >= 150 && !quitSent_)) {
        quitSent_ = true;
        WindowEvent quit;
        quit.type = WindowEventType::Quit;
        w.Push(quit);
      }
    };
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(home_);
  }

  HeadlessPlatform platform_;
  FakeClock* clock_ = nullptr;
  ScriptedWindow* window_ = nullptr;
  RecordingDevice* device_ = nullptr;
  // Only the first screen's files: the runs here need nothing more.
  std::unique_ptr<ProgramFolder> folder_ = std::make_unique<ProgramFolder>(ProgramFolder::MakeFirstScreenOnly(), true);
  int polls_ = 0;
  bool quitSent_ = false;
  int presentsAtStart_ = 0;
  std::filesystem::path home_;
};

TEST_F(ProgramTest, RunsFramesAndShutsDown) {
  EXPECT_EQ(RunGame(platform_.services), 0);
  EXPECT_EQ(window_->title, "Morvandine 2");
  EXPECT_EQ(window_->icon_sets, 1);
  EXPECT_EQ(window_->client_width, 1024);
  EXPECT_EQ(window_->client_height, 768);
  // The game asks for a depth buffer but never for the depth test, so the
  // screen is made without the depth buffer nothing would ever use.
  EXPECT_FALSE(device_->params.depth_buffer);
  EXPECT_EQ(window_->depth_bits, 0);
  EXPECT_TRUE(device_->params.vsync);
  EXPECT_GT(device_->presents, 100);
  EXPECT_FALSE(window_->Exists());
  EXPECT_FALSE(device_->Exists());
  EXPECT_TRUE(window_->boxes.empty());
  folder_.reset();  // the folder's hold on the engine: RunGame let go of its own
  EXPECT_EQ(quarn, nullptr);
}

TEST_F(ProgramTest, WindowModeNeedsADesktopLargerThanTheGame) {
  struct Case {
    int w, h;
    bool windowed_ok;
  };
  const Case cases[] = {{1024, 768, false}, {1280, 800, true}, {1280, 768, false}, {1025, 769, true}};
  for (const Case& c : cases) {
    window_->desktop = DisplayMode{c.w, c.h, 60};
    polls_ = 0;
    ASSERT_EQ(RunGame(platform_.services), 0);
    EXPECT_EQ(CanWorkInWindowedMode, c.windowed_ok) << c.w << "x" << c.h;
    if (!c.windowed_ok) {
      EXPECT_TRUE(window_->fullscreen) << c.w << "x" << c.h;
    }
  }
}

TEST_F(ProgramTest, FailedSystemStartShowsTheBoxAndEndsCleanly) {
  window_->fail_create = true;
  EXPECT_EQ(RunGame(platform_.services), 0);
  ASSERT_EQ(window_->boxes.size(), 1u);
  EXPECT_EQ(window_->boxes[0].caption, "Tindle");
  EXPECT_EQ(window_->boxes[0].text, "Cannot initialize system, please reinstall");
  EXPECT_EQ(window_->boxes[0].icon, MessageBoxIcon::Error);
  folder_.reset();  // the folder's hold on the engine: RunGame let go of its own
  EXPECT_EQ(quarn, nullptr);
}

TEST_F(ProgramTest, RunsWithASoundDeviceAndSilentlyWithout) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<IAudioDevice>()> make;
    bool sound;
  };
  const Case cases[] = {
      {"offline mixer", [] { return std::make_unique<OfflineAudioDevice>(); }, true},
      {"SDL dummy driver", [] { return CreateSdlAudioDevice(); }, true},
      {"failing device", [] { return std::make_unique<FailingAudioDevice>(); }, false},
      {"no device", [] { return std::unique_ptr<IAudioDevice>(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    Quarn_SetLogSink([&log](const std::string& line) { log.push_back(line); });
    platform_.services.audio = c.make();
    polls_ = 0;
    EXPECT_EQ(RunGame(platform_.services), 0);
    Quarn_SetLogSink(nullptr);
    EXPECT_GT(device_->presents, 100);
    const bool failed = std::find(log.begin(), log.end(), "Error: sound init failure") != log.end();
    EXPECT_EQ(failed, !c.sound);
    // Shut down: the device is closed again and takes no buffers.
    if (platform_.services.audio) {
      EXPECT_EQ(platform_.services.audio->CreateBuffer({2, 44100, 400}), 0u);
    }
  }
}

}  // namespace

namespace {

// The settings through a whole run: written at the first start, and Alt+Enter
// in the loop leaves full screen and is saved.
// The shipped game's log: in the player's folder, started afresh at every
// run, with the lines that report an error on standard error as well.
TEST_F(ProgramTest, WritesItsLogAfreshInThePlayersFolder) {
  const std::filesystem::path file = home_ / "Morvandine2" / "Morvandine2.log";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "a line of the last run\n";
  platform_.services.audio = std::make_unique<FailingAudioDevice>();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(platform_.services), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  const std::string log = text.str();
  EXPECT_EQ(log.find("last run"), std::string::npos);
  EXPECT_EQ(log.rfind("Initial mode:", 0), 0u) << log;
  EXPECT_NE(log.find("\nQuarn Started..\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\nError: sound init failure\n"), std::string::npos) << log;
  EXPECT_NE(errors.find("Error: sound init failure\n"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Quarn Started"), std::string::npos) << errors;
}

TEST_F(ProgramTest, FirstStartWritesTheSettingsAndAltEnterLeavesFullScreen) {
  const std::filesystem::path file = home_ / "Morvandine2" / "Settings.dat";
  window_->on_empty = [this](ScriptedWindow& w) {
    ++polls_;
    if (polls_ == 50) {
      w.PushKey(0x12, true);  // Alt
      w.PushKey(13, true);
      w.PushKey(13, false);
      w.PushKey(0x12, false);
    }
    if (polls_ == 300) {
      WindowEvent quit;
      quit.type = WindowEventType::Quit;
      w.Push(quit);
    }
  };
  ASSERT_EQ(RunGame(platform_.services), 0);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  for (const char* line : {"[Audio]", "SoundVol=99", "MusicVol=62", "[Graphics]", "VideoModeW=1024", "VideoModeH=768",
                           "Fullscreen=0", "Widescreen=1", "CustomCursor=1"})
    EXPECT_NE(text.str().find(line), std::string::npos) << line;
  EXPECT_FALSE(window_->fullscreen);
}

}  // namespace

namespace {

// Full screen that cannot be had at start-up: the engine falls back to a
// window through the settings, which save it, and says so once.
TEST_F(ProgramTest, AFailedFullScreenStartIsSavedAsWindowMode) {
  device_->fail_fullscreen = true;
  ASSERT_EQ(RunGame(platform_.services), 0);
  std::ifstream in(home_ / "Morvandine2" / "Settings.dat");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Fullscreen=0"), std::string::npos);
  EXPECT_EQ(window_->boxes.size(), 1u);
  EXPECT_FALSE(window_->fullscreen);
}

// With the pack damaged and no loose files there is nothing to show: the
// player is told before any window opens, and the run ends as a failure.
TEST(ProgramStart, WithoutTheGamesFilesThePlayerIsToldAndTheRunFails) {
  TempHome home;
  struct Case {
    const char* what;
    const char* pack;  // data.bin's bytes, null for none
  } cases[] = {{"no files at all", nullptr}, {"a damaged pack and no files", "not a pack at all"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = ScratchFolder("program_");
    if (c.pack) WriteFile((dir / "data.bin").string(), c.pack);
    ProgramFolder folder(dir, true);
    PlatformServices services;
    auto window = std::make_unique<ScriptedWindow>();
    ScriptedWindow* w = window.get();
    auto clock = std::make_unique<FakeClock>();
    clock->read_step = 1;
    int polls = 0;
    w->on_empty = [&polls](ScriptedWindow& sw) {
      if (++polls == 2000) {  // a run that went on would be stopped here
        WindowEvent quit;
        quit.type = WindowEventType::Quit;
        sw.Push(quit);
      }
    };
    services.clock = std::move(clock);
    services.window = std::move(window);
    services.graphics = std::make_unique<RecordingDevice>();
    std::vector<std::string> errors;
    Quarn_SetLogSink([&errors](const std::string& line) {
      if (line.rfind("Error", 0) == 0) errors.push_back(line);
    });
    EXPECT_EQ(RunGame(services), 1);
    Quarn_SetLogSink(nullptr);
    EXPECT_EQ(w->create_count, 0);  // no black window, not even for a moment
    EXPECT_EQ(polls, 0);
    ASSERT_EQ(w->boxes.size(), 1u);
    EXPECT_EQ(w->boxes[0].caption, "Morvandine 2");
    EXPECT_NE(w->boxes[0].text.find("dialogs\\logogui.txt"), std::string::npos) << w->boxes[0].text;
    EXPECT_EQ(w->boxes[0].icon, MessageBoxIcon::Error);
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& l) { return l.find("cannot be found") != std::string::npos; }),
              errors.end());
  }
}

}  // namespace
