// The frame loop: pacing, the delta clamp, frames per second, focus, closing,
// start-up and shutdown.
#include <gtest/gtest.h>

#include <functional>

#include "engine/frame_pacing.h"
#include "platform/keymap.h"
#include "tests/support/engine_fixture.h"

namespace {

TEST(FramePacing, SleepSpinOrRun) {
  struct Case {
    std::uint32_t frame_ms;
    int fixed_ms;
    PaceStep expected;
  };
  const Case cases[] = {
      {1, 0, PaceStep::Run},     {5, 0, PaceStep::Run},     // unlimited: every pass is a frame
      {12, 16, PaceStep::Sleep}, {13, 16, PaceStep::Spin},  // more than 3 ms left sleeps, the rest spins
      {14, 16, PaceStep::Spin},  {16, 16, PaceStep::Run},   {40, 16, PaceStep::Run},
      {29, 33, PaceStep::Sleep}, {30, 33, PaceStep::Spin},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecidePace(c.frame_ms, c.fixed_ms), c.expected) << c.frame_ms << "/" << c.fixed_ms;
}

TEST(FramePacing, VsyncSleepsOnlyWhileTheDisplaysPeriodRuns) {
  EXPECT_EQ(DecideVsyncPace(15, 60), PaceStep::Sleep);
  EXPECT_EQ(DecideVsyncPace(16, 60), PaceStep::Run);
  EXPECT_EQ(DecideVsyncPace(15, 0), PaceStep::Sleep);  // unknown: 60 Hz
  EXPECT_EQ(DecideVsyncPace(16, 0), PaceStep::Run);
  EXPECT_EQ(DecideVsyncPace(9, 100), PaceStep::Sleep);
  EXPECT_EQ(DecideVsyncPace(10, 100), PaceStep::Run);
  EXPECT_EQ(DecideVsyncPace(1000, 60), PaceStep::Run);
}

TEST(FramePacing, LongFramesAreClamped) {
  EXPECT_FLOAT_EQ(FrameDelta(250, 0), 0.01f);
  EXPECT_FLOAT_EQ(FrameDelta(250, 20), 0.02f);  // FrameRate 50
  EXPECT_FLOAT_EQ(FrameDelta(200, 0), 0.2f);    // exactly 0.2 s is not clamped
  EXPECT_FLOAT_EQ(FrameDelta(201, 0), 0.01f);
  EXPECT_FLOAT_EQ(FrameDelta(16, 0), 0.016f);
}

// Callbacks are plain function pointers: they reach the running test here.
struct LoopTest;
LoopTest* g_test = nullptr;

struct LoopTest : EngineTest {
  void SetUp() override {
    EngineTest::SetUp();
    g_test = this;
  }
  void TearDown() override {
    g_test = nullptr;
    EngineTest::TearDown();
  }
  static bool Frame() {
    LoopTest& t = *g_test;
    t.frame_times.push_back(t.clock.ms);
    t.deltas.push_back(quarn->Timer_GetDelta());
    t.fps.push_back(quarn->Timer_GetFPS());
    if (t.on_frame) t.on_frame();
    return static_cast<int>(t.frame_times.size()) >= t.max_frames;
  }
  static bool Render() {
    ++g_test->renders;
    return false;
  }
  static bool Refuse() {
    ++g_test->exit_requests;
    return false;
  }
  static bool Allow() {
    ++g_test->exit_requests;
    return true;
  }
  static bool FocusLost() {
    g_test->focus.push_back(false);
    return false;
  }
  static bool FocusGained() {
    g_test->focus.push_back(true);
    return false;
  }
  void Run() {
    quarn->System_SetStateFunc(QUARN_ONFRAME, Frame);
    quarn->System_SetStateFunc(QUARN_ONRENDER, Render);
    EXPECT_TRUE(quarn->System_Start());
  }

  std::vector<std::uint32_t> frame_times;
  std::vector<float> deltas;
  std::vector<int> fps;
  std::function<void()> on_frame;
  int max_frames = 1000000;
  int renders = 0;
  int exit_requests = 0;
  std::vector<bool> focus;
};

TEST_F(LoopTest, StartRefusesWithoutWindowOrFrameFunction) {
  EXPECT_FALSE(quarn->System_Start());
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "System_Start: System_Initiate wasn't called");
  Initiate();
  EXPECT_FALSE(quarn->System_Start());
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "System_Start: No frame function defined");
}

// A fixed rate spaces the frames by its period and sleeps between them; an
// unlimited one runs a frame on every pass without sleeping.
TEST_F(LoopTest, FrameRateSpacesFramesByItsPeriod) {
  struct Case {
    int rate;
    int frames;
    unsigned minGap, maxGap;  // ms between two frames
    bool sleeps;
  } cases[] = {
      {60, 30, 16, 18, true},  // 1000 / 60, truncated
      {30, 5, 33, 35, true},
      {0, 10, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    quarn->System_SetStateInt(QUARN_FRAMERATE, c.rate);
    Initiate();
    clock.read_step = 1;
    clock.sleeps.clear();
    frame_times.clear();
    renders = 0;
    max_frames = c.frames;
    Run();
    ASSERT_EQ(frame_times.size(), static_cast<size_t>(c.frames));
    for (size_t i = 1; i < frame_times.size(); ++i) {
      EXPECT_GE(frame_times[i] - frame_times[i - 1], c.minGap) << i;
      EXPECT_LE(frame_times[i] - frame_times[i - 1], c.maxGap) << i;
    }
    EXPECT_EQ(!clock.sleeps.empty(), c.sleeps);
    EXPECT_EQ(renders, c.frames - 1);  // the frame that ends the loop is not rendered
    quarn->System_Finish();
  }
}

// A swap that does not wait for the display (the headless device never
// waits, nor does a software GL driver) must not let the loop run flat out:
// each frame sleeps, 1 ms at a time, to the desktop's refresh period.
TEST_F(LoopTest, VsyncFramesSleepToTheDisplaysPeriodWhenTheSwapDoesNotWait) {
  struct Case {
    int refresh;     // the desktop's, 0 unknown
    unsigned period;  // ms between frames
  } cases[] = {{60, 16}, {0, 16}, {100, 10}, {30, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refresh);
    window.desktop.refresh = c.refresh;
    quarn->System_SetStateInt(QUARN_FRAMERATE, -1);
    Initiate();
    clock.read_step = 1;
    clock.sleeps.clear();
    frame_times.clear();
    max_frames = 10;
    Run();
    ASSERT_EQ(frame_times.size(), 10u);
    for (size_t i = 1; i < frame_times.size(); ++i) {
      EXPECT_GE(frame_times[i] - frame_times[i - 1], c.period) << i;
      EXPECT_LE(frame_times[i] - frame_times[i - 1], c.period + 2) << i;
    }
    ASSERT_FALSE(clock.sleeps.empty());
    for (std::uint32_t ms : clock.sleeps) EXPECT_EQ(ms, 1u);
    // Sleeping, not spinning: the clock is read about once per millisecond.
    EXPECT_LE(clock.reads, static_cast<int>(frame_times.back() - frame_times.front()) * 2 + 40);
    quarn->System_Finish();
    clock.reads = 0;
  }
}

// Where the swap does wait, a frame already lasts the display's period and
// the loop sleeps not at all.
TEST_F(LoopTest, VsyncFramesThatAlreadyLastAPeriodDoNotSleep) {
  window.desktop.refresh = 60;
  quarn->System_SetStateInt(QUARN_FRAMERATE, -1);
  Initiate();
  clock.read_step = 1;
  std::size_t sleepsBeforeFirstFrame = 0;
  on_frame = [&] {
    if (frame_times.size() == 1) sleepsBeforeFirstFrame = clock.sleeps.size();
    clock.Advance(17);  // as a blocking swap would
  };
  max_frames = 10;
  Run();
  EXPECT_EQ(clock.sleeps.size(), sleepsBeforeFirstFrame);
}

TEST_F(LoopTest, DeltaIsClampedAfterALongFrame) {
  struct Case {
    int frame_rate;
    std::uint32_t gap;
    float expected;
  };
  const Case cases[] = {{0, 250, 0.01f}, {50, 250, 0.02f}, {0, 200, 0.2f}, {-1, 100, 0.1f}};
  for (const Case& c : cases) {
    quarn->System_SetStateInt(QUARN_FRAMERATE, c.frame_rate);
    Initiate();
    deltas.clear();
    frame_times.clear();
    clock.Advance(c.gap);
    max_frames = 1;
    Run();
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_FLOAT_EQ(deltas[0], c.expected) << c.gap << " ms at rate " << c.frame_rate;
    EXPECT_FLOAT_EQ(quarn->Timer_GetTime(), c.expected);
    quarn->System_Finish();
  }
}

TEST_F(LoopTest, FramesPerSecondIsTheLastCompletedSecond) {
  Initiate();
  // One frame every 10 ms, advanced from inside the frame.
  on_frame = [this] { clock.Advance(10); };
  clock.Advance(10);
  max_frames = 250;
  Run();
  // The first second reads 0; afterwards the count of the last completed second.
  EXPECT_EQ(fps[50], 0);
  EXPECT_EQ(fps[99], 0);
  EXPECT_GT(fps[150], 95);
  EXPECT_LE(fps[150], 101);
}

TEST_F(LoopTest, InactiveWindowRunsNoFrameUnlessAllowed) {
  quarn->System_SetStateFunc(QUARN_ONFOCUSLOST, FocusLost);
  quarn->System_SetStateFunc(QUARN_ONFOCUSGAINED, FocusGained);
  Initiate();
  clock.read_step = 1;
  int polls = 0;
  float time_when_lost = -1;
  window.on_empty = [&](ScriptedWindow& w) {
    ++polls;
    if (polls == 3) {
      WindowEvent e;
      e.type = WindowEventType::Activate;
      e.active = false;
      w.Push(e);
      time_when_lost = quarn->Timer_GetTime();
    }
    if (polls == 200) {
      EXPECT_EQ(quarn->Timer_GetTime(), time_when_lost);  // nothing ran meanwhile
      WindowEvent e;
      e.type = WindowEventType::Activate;
      e.active = true;
      w.Push(e);
    }
  };
  max_frames = 5;
  Run();
  EXPECT_EQ(frame_times.size(), 5u);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_GE(clock.sleeps.size(), 190u);  // the inactive passes slept

  // With RunWhileInactive frames go on without focus.
  quarn->System_SetStateBool(QUARN_RUNWHILEINACTIVE, true);
  polls = 0;
  window.on_empty = [&](ScriptedWindow& w) {
    if (++polls == 1) {
      WindowEvent e;
      e.type = WindowEventType::Activate;
      e.active = false;
      w.Push(e);
    }
  };
  frame_times.clear();
  max_frames = 5;
  Run();
  EXPECT_EQ(frame_times.size(), 5u);
}

TEST_F(LoopTest, CloseAndAltF4AskOnExitRequest) {
  clock.read_step = 1;
  struct Case {
    bool alt_f4;
    QuarnCallback exit_request;
    bool closes;
  };
  const Case cases[] = {{false, nullptr, true},     {false, &LoopTest::Refuse, false}, {false, &LoopTest::Allow, true},
                        {true, nullptr, true},      {true, &LoopTest::Refuse, false},  {true, &LoopTest::Allow, true}};
  for (const Case& c : cases) {
    Initiate();
    quarn->System_SetStateFunc(QUARN_ONEXITREQUEST, c.exit_request);
    frame_times.clear();
    exit_requests = 0;
    if (c.alt_f4) {
      window.HoldKey(vk::MENU, true);
      window.PushKey(vk::F4, true);
    } else {
      WindowEvent e;
      e.type = WindowEventType::CloseRequest;
      window.Push(e);
    }
    max_frames = 3;
    Run();
    window.HoldKey(vk::MENU, false);
    EXPECT_EQ(exit_requests, c.exit_request ? 1 : 0);
    // A close ends the loop before any frame; a refused one lets the frames run.
    EXPECT_EQ(frame_times.size(), c.closes ? 0u : 3u) << "alt_f4=" << c.alt_f4;
    quarn->System_Finish();
  }
}

TEST_F(LoopTest, EventsLeftInTheQueueAreDroppedAfterTheFrame) {
  Initiate();
  clock.read_step = 1;
  std::vector<int> popped;
  int frame = 0;
  window.PushKey('A', true);
  window.PushKey('B', true);
  on_frame = [&] {
    ++frame;
    InputEvent ev;
    if (frame == 1 && quarn->Input_PopEvent(&ev)) popped.push_back(ev.key);  // takes only 'A'
    if (frame == 2)
      while (quarn->Input_PopEvent(&ev)) popped.push_back(ev.key);
  };
  max_frames = 2;
  Run();
  EXPECT_EQ(popped, std::vector<int>{'A'});
}

TEST_F(LoopTest, PaintTellsTheDeviceTheScreenIsLostAndRendersInWindowMode) {
  Initiate();
  quarn->System_SetStateFunc(QUARN_ONRENDER, Render);
  WindowEvent paint;
  paint.type = WindowEventType::Paint;
  window.Push(paint);
  WindowEvent quit;
  quit.type = WindowEventType::Quit;
  window.Push(quit);
  quarn->System_SetStateFunc(QUARN_ONFRAME, Frame);
  quarn->System_Start();
  EXPECT_EQ(renders, 1);
  // A device that leaves out repeated frames must draw this one.
  EXPECT_EQ(device.screens_lost, 1);
  EXPECT_TRUE(frame_times.empty());
}

// --- start-up and shutdown ---

class RecordingHost final : public IEngineHost {
 public:
  void SetVideoMode(int w, int h, bool full, bool wide) override {
    modes.push_back({w, h, full, wide});
  }
  void SaveSettings() override { ++saves; }
  bool SettingsWantFullscreen() override { return want_fullscreen; }
  bool ProfilesFileExists() override { return profiles_exist; }
  const char* Translate(const char* text) override {
    translated.emplace_back(text);
    return text;
  }
  bool CanWorkInWindowedMode() override { return true; }
  struct Mode {
    int w, h;
    bool full, wide;
  };
  std::vector<Mode> modes;
  int saves = 0;
  bool want_fullscreen = true;
  bool profiles_exist = true;
  std::vector<std::string> translated;
};

using StartupTest = EngineTest;

TEST_F(StartupTest, FullScreenFallsBackToAWindowAndTellsThePlayer) {
  RecordingHost host;
  Quarn_SetHost(&host);
  quarn->System_SetStateBool(QUARN_WINDOWED, false);
  device.fail_create = 2;  // the first creation and its one retry
  Initiate();
  EXPECT_TRUE(quarn->System_IsWindowed());
  EXPECT_FALSE(window.fullscreen);
  EXPECT_EQ(device.create_calls, 3);
  ASSERT_EQ(host.modes.size(), 1u);
  EXPECT_EQ(host.modes[0].w, 1024);
  EXPECT_EQ(host.modes[0].h, 768);
  EXPECT_FALSE(host.modes[0].full);
  EXPECT_TRUE(host.modes[0].wide);
  EXPECT_EQ(host.saves, 1);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, "Problem launching");
  EXPECT_EQ(window.boxes[0].icon, MessageBoxIcon::Warning);
  EXPECT_NE(window.boxes[0].text.find("Game launched in windowed mode."), std::string::npos);
}

TEST_F(StartupTest, FallBackIsSilentWhenSettingsAskedForAWindowAndProfilesExist) {
  RecordingHost host;
  host.want_fullscreen = false;
  Quarn_SetHost(&host);
  quarn->System_SetStateBool(QUARN_WINDOWED, false);
  device.fail_create = 2;
  Initiate();
  EXPECT_TRUE(quarn->System_IsWindowed());
  EXPECT_TRUE(host.modes.empty());
  EXPECT_TRUE(window.boxes.empty());
}

TEST_F(StartupTest, DeviceFailureInWindowModeFinishesTheSystem) {
  device.fail_create = 2;
  EXPECT_FALSE(quarn->System_Initiate());
  EXPECT_EQ(window.destroy_count, 1);
  EXPECT_EQ(quarn->System_GetStateHwnd(QUARN_WINDOW), nullptr);
  // Finishing again, as the entry point does after a failed start, is harmless.
  size_t lines = log.size();
  quarn->System_Finish();
  EXPECT_EQ(log.size(), lines);
  EXPECT_EQ(window.destroy_count, 1);
}

TEST_F(StartupTest, WindowFailureReportsItsError) {
  window.fail_create = true;
  EXPECT_FALSE(quarn->System_Initiate());
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't create window");
  EXPECT_TRUE(LogHas("Can't create window"));
}

TEST_F(StartupTest, InitLogsAndFinishOnce) {
  Initiate();
  EXPECT_TRUE(LogHas("Quarn Started.."));
  EXPECT_TRUE(LogHas("Quarn version: 1.80"));
  EXPECT_TRUE(LogHas("Date: 21.12.2026, 12:00:00"));
  EXPECT_TRUE(LogHas("Init done."));
  quarn->System_Finish();
  quarn->System_Finish();
  int finishing = 0;
  for (const auto& l : log) finishing += l.find("Finishing..") != std::string::npos;
  EXPECT_EQ(finishing, 1);
  EXPECT_TRUE(LogHas("The End."));
  EXPECT_FALSE(window.Exists());
}

TEST_F(StartupTest, SplashRunsItsOwnLoopAndRestoresTheCallbacks) {
  quarn->System_SetStateBool(QUARN_SPLASH, true);
  quarn->System_SetStateFunc(QUARN_ONFRAME, LoopTest::Frame);
  clock.read_step = 5;
  Initiate();
  EXPECT_EQ(quarn->System_GetStateFunc(QUARN_ONFRAME), &LoopTest::Frame);
  EXPECT_GE(clock.sleeps.size(), 1u);
  EXPECT_EQ(clock.sleeps[0], 200u);
  // The splash took about 1.25 s of frames, each presented.
  EXPECT_GT(device.presents, 100);
  EXPECT_GE(quarn->Timer_GetTime(), 1.25f);
}

TEST_F(StartupTest, EngineSoundOnCannotStartWithoutItsLibrary) {
  quarn->System_SetStateBool(QUARN_ENGINESOUND, true);
  EXPECT_FALSE(quarn->System_Initiate());
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't load BASS.DLL");
  EXPECT_FALSE(window.Exists());
}

}  // namespace
