// The frame and render callbacks as far as the settings, the updating list,
// the widgets and the render queue go: who gets an event, the update order,
// the end-of-frame steps, one video-mode change per frame.
#include "game/app/app_callbacks.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/updater_list.h"
#include "game/app/settings.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "tests/support/fake_quarn.h"

namespace {

// Runs the frame and render callbacks against a fake engine and checks what they did from one
// shared log. The fixture points the game's globals at its own objects and puts a Probe widget in
// the main window; Probe and the self-removing updater append a line to g_calls whenever they are
// called. A test queues input or sets a flag, runs a callback and compares the whole log, so a
// missing, extra or misplaced call fails it.
std::vector<std::string> g_calls;

struct Probe : CWidget {
  void OnKeyDown(int key, int) override { g_calls.push_back("key " + std::to_string(key)); }
  void OnMouseDown(double, double) override { g_calls.push_back("click"); }
  void Update(float, bool) override {
    g_calls.push_back("widget update");
    // Cleared before the call, so the window is replaced only once. The replacement happens while
    // this widget's own Update is still running, so the old window has to outlive the call.
    if (replace) {
      replace = false;
      g_WidgetManager->CreateMainWindow();  // this widget's window is retired
    }
  }
  void Render() override { g_calls.push_back("render"); }
  ~Probe() override { g_calls.push_back("widget deleted"); }
  bool replace = false;
};

struct Once : CUpdatingObject {
  void Update(float) override {
    g_calls.push_back("updater");
    // Leaves the list from inside its own update, so the list must cope with removal while it is
    // being walked.
    g_UpdaterList->Remove(this);
  }
};

class AppCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("app_callbacks_" + std::to_string(getpid()));
    // Set before settings.Init(), so user data goes to a scratch folder; the process id keeps
    // parallel runs apart.
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    g_calls.clear();
    g_Settings = &settings;
    settings.Init();
    settings.Fullscreen = false;
    g_RenderQueue = &queue;
    g_WidgetManager = &manager;
    g_UpdaterList = &updaters;
    manager.CreateMainWindow();
    auto owned = std::make_unique<Probe>();
    // Taken before the move, since the window owns the widget afterwards.
    probe = owned.get();
    manager.GetMainWindow()->AddWidget(std::move(owned));
  }
  void TearDown() override {
    // Deletes the widgets while the globals still point at live objects.
    manager.DestroyAll();
    g_WidgetManager = nullptr;
    g_RenderQueue = nullptr;
    g_UpdaterList = nullptr;
    g_Settings = nullptr;
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir_);
  }
  static InputEvent Key(int key, int flags) {
    InputEvent e;
    e.type = INPUT_KEYDOWN;
    e.key = key;
    e.flags = flags;
    return e;
  }

  std::filesystem::path dir_;
  FakeQuarnScope fq;
  CSettings settings;
  CRenderQueue queue;
  CWidgetManager manager;
  CUpdaterList updaters;
  // Not owned; dangles once the window holding it is deleted.
  Probe* probe = nullptr;
};

TEST_F(AppCallbacksTest, HotKeysComeFirstThenTheUpdatesInOrder) {
  Once once;
  updaters.Add(&once);
  InputEvent click;
  click.type = INPUT_MBUTTONDOWN;
  click.key = QUARN_LBUTTON;
  // Only the plain key 13 and the click reach the widget. The three Alt presses take Fullscreen
  // from false to true, false and true again.
  fq->events = {Key(13, INPUT_FLAG_ALT), Key(13, 0), click, Key(13, INPUT_FLAG_ALT), Key(13, INPUT_FLAG_ALT)};
  EXPECT_FALSE(AppFrameFunc());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"key 13", "click", "updater", "widget update"}));
  EXPECT_EQ(fq->reset_device_calls, 1);  // three toggles, one change
  EXPECT_TRUE(settings.Fullscreen);
  EXPECT_FALSE(fq->bools[QUARN_WINDOWED]);

  g_calls.clear();
  EXPECT_FALSE(AppFrameFunc());  // the updater left; nothing pending
  EXPECT_EQ(g_calls, (std::vector<std::string>{"widget update"}));
  EXPECT_EQ(fq->reset_device_calls, 1);
}

TEST_F(AppCallbacksTest, ARetiredWindowGoesAtTheEndOfItsFrame) {
  probe->replace = true;
  AppFrameFunc();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"widget update", "widget deleted"}));
  EXPECT_EQ(queue.Count(), 0);
}

TEST_F(AppCallbacksTest, RenderDrawsTheQueueUnlessTheDeviceIsLost) {
  EXPECT_FALSE(AppRenderFunc());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"render"}));
  EXPECT_EQ(fq->clears.size(), 1u);
  g_calls.clear();
  // Stands for the lost device: the widgets must not be asked to render.
  fq->begin_scene_result = false;
  EXPECT_FALSE(AppRenderFunc());
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
