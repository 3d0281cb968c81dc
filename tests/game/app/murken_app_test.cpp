// The application's screen sequence through the frame callback: logo, then
// loading, then the game screen, each once; the first frame's sound volumes.
#include "game/app/murken_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "game/app/app_callbacks.h"
#include "game/screens/loading_screen_widget.h"
#include "game/screens/logo_widget.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/support/fake_quarn.h"

namespace {

// Counted outside FakeGame, since the factory hands the instance to the application; SetUp sets it
// back to zero because the tests may share one process.
int g_game_runs = 0;

struct FakeGame : CGameScreenController {
  bool Run() override {
    ++g_game_runs;
    return true;
  }
  void OnCommand(int, int, int, CWidgetWnd*) override {}
};

class MurkenAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ResourceManager = &rm;
    g_RenderQueue = &queue;
    g_WidgetManager = &manager;
    g_UpdaterList = &updaters;
    g_SoundManager = &sm;
    g_App = &app;
    g_game_runs = 0;
    sm.SetVolumeSource([] { return SoundVolumes{62, 80}; });
    sm.SetStreamThreading(StreamThreading::Manual);
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(sm.Init());
    fq->AddFile("reslist.xml", "<fonts/>");
    // The loading screen's picture, with its prompt to click.
    fq->AddFile("graph\\loading\\loading.xml", "<ElementsList><Ghost id=\"21\"/></ElementsList>");
  }
  void TearDown() override {
    // The factory outlives the fixture, so it is cleared here; the test without a game screen
    // relies on finding none.
    SetGameScreenFactory(nullptr);
    // The widgets go while the global pointers are still set; the pointers are cleared last,
    // before the members they point to are destroyed.
    manager.DestroyAll();
    sm.Shutdown();
    g_App = nullptr;
    g_SoundManager = nullptr;
    g_UpdaterList = nullptr;
    g_WidgetManager = nullptr;
    g_RenderQueue = nullptr;
    g_ResourceManager = nullptr;
  }
  template <class W>
  W* Screen() {
    CWidgetMainWnd* wnd = manager.GetMainWindow();
    // Null when there is no main window, no widget 100, or one of another class.
    return wnd ? dynamic_cast<W*>(wnd->FindWidget(100)) : nullptr;
  }
  // Frames until the state changes (at most 10 s); true when it did.
  bool RunUntilStateChanges() {
    const int from = app.state;
    // 640 frames for 10 s makes a frame 1/64 s, so the loops of 64 calls in the tests stand for
    // about one second.
    for (int i = 0; i < 640 && app.state == from; ++i) AppFrameFunc();
    return app.state != from;
  }
  void Click() {
    InputEvent e;
    e.type = INPUT_MBUTTONDOWN;
    e.key = QUARN_LBUTTON;
    // Only queues the press; a later AppFrameFunc has to take it.
    fq->events.push_back(e);
  }

  FakeQuarnScope fq;
  CResourceManager rm;
  CRenderQueue queue;
  CWidgetManager manager;
  CUpdaterList updaters;
  // Declared before the sound manager, which keeps its address, so that it is destroyed after it.
  OfflineAudioDevice dev;
  CSoundManager sm{&dev};
  CMurkenApp app;
};

TEST_F(MurkenAppTest, LogoThenLoadingThenTheGameScreenOnce) {
  SetGameScreenFactory([]() -> CGameScreenController* { return new FakeGame; });
  app.logo.Run();
  EXPECT_EQ(app.state, APP_STATE_LOGO);
  ASSERT_TRUE(RunUntilStateChanges());
  EXPECT_EQ(app.state, APP_STATE_LOADING);
  EXPECT_FALSE(app.logo.running);
  EXPECT_TRUE(app.loading.running);
  ASSERT_NE(Screen<CLoadingScreenWidget>(), nullptr);
  EXPECT_EQ(g_game_runs, 0);

  // The loading screen waits for a click once its list is done.
  for (int i = 0; i < 64; ++i) AppFrameFunc();
  EXPECT_EQ(app.state, APP_STATE_LOADING);
  Click();
  ASSERT_TRUE(RunUntilStateChanges());
  EXPECT_EQ(app.state, APP_STATE_GAME);
  ASSERT_NE(app.game, nullptr);
  EXPECT_EQ(g_game_runs, 1);
  for (int i = 0; i < 64; ++i) AppFrameFunc();
  EXPECT_EQ(app.state, APP_STATE_GAME);
  // Still one after 64 more frames: staying in the game state does not run the screen again.
  EXPECT_EQ(g_game_runs, 1);
}

TEST_F(MurkenAppTest, WithoutAGameScreenTheGameStateSaysSo) {
  // With neither screen marked as running, the next frame moves on without playing the logo.
  app.logo.running = false;
  app.loading.running = false;
  AppFrameFunc();  // opens the loading screen
  EXPECT_EQ(app.state, APP_STATE_LOADING);
  // Ends the loading screen without its list or the click.
  app.loading.running = false;
  AppFrameFunc();
  EXPECT_EQ(app.state, APP_STATE_GAME);
  EXPECT_EQ(app.game, nullptr);
  EXPECT_NE(std::find(fq->log.begin(), fq->log.end(), "Error: no game screen"), fq->log.end());
}

TEST_F(MurkenAppTest, TheVolumeSetterRunsOnceInTheFirstFrame) {
  updaters.Add(&app.volumeSetter);
  app.logo.Run();
  // Drops the calls made during set-up and the logo's start, so that only the frame's own are
  // compared.
  dev.ClearVolumeCalls();
  AppFrameFunc();
  // Each change is the attenuation plus one, then the attenuation: silence,
  // 1 %, then the settings' 62 %.
  const std::vector<int> music = {-9999, -10000, -3299, -3300, -1265, -1266};
  // The last pair follows from the 62 given in SetUp.
  EXPECT_EQ(dev.VolumesSetOn(sm.StreamBuffer()), music);
  // The setter has left the updater list after its one frame, so the next frame changes no volume.
  EXPECT_EQ(updaters.Count(), 0);
  dev.ClearVolumeCalls();
  AppFrameFunc();
  EXPECT_TRUE(dev.VolumeCalls().empty());
}

}  // namespace
