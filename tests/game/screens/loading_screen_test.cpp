// The loading screen: one preload entry per frame with the bar following the
// weights, the finish one frame after the last entry, the click that leads on
// 0.1 s later with its sound, the music and fonts at the start, and a screen
// whose window file is missing.
#include "game/screens/loading_gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/screens/loading_screen_widget.h"
#include "gui/pictures/pictures_set.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/game/screen_test_support.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/fake_quarn.h"
#include "tests/support/ogg_fixture.h"

namespace {

// Runs CLoadingGUI frame by frame on fake files and an offline audio device, and reads the
// progress from the CLoadingScreenWidget that Run creates. Each frame works off one entry of
// "reslist.xml", a further frame finishes, and a click then starts a short countdown that ends
// with running false. A test therefore has to write its list and remove files before calling Run.
// The window reader and g_SoundManager are globals, set in SetUp and taken back in TearDown.
bool AcceptWindow(CWidgetMainWnd*, const char* name) { return std::string(name) == "dialogs\\loading.txt"; }

class LoadingScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g_SoundManager = &sm;
    SetWidgetWindowReader(AcceptWindow);
    sm.SetVolumeSource([] { return SoundVolumes{100, 100}; });
    sm.SetStreamThreading(StreamThreading::Manual);
    ASSERT_TRUE(sm.Init());
    // One second of tone, long enough to be still playing when a test looks for it right after the
    // screen has led on.
    fq->AddFile("sound\\mouse_click.ogg", MakeOgg(Tone(22050, 1, 22050, 440, 9000), 1, 22050));
    fq->AddFile("fonts\\fonts.xml", R"(<font name="main" tex="main.png" fnt="main.fnt"/>)");
    fq->AddFile("fonts\\main.fnt", TestGlyphFile());
    fq->AddTexture("fonts\\main.png", 64, 64);
    fq->AddFile("graph\\loading\\loading.xml", R"(<ElementsList fadein="0.25">
        <Texture id="20" fname="graph\loading\frame.png" x="100" y="600"/>
        <Texture id="22" fname="graph\loading\bar.png" x="110" y="610"/>
        <Texture id="21" fname="graph\loading\prompt.png" x="300" y="650"/>
      </ElementsList>)");
    for (const char* p : {"graph\\loading\\frame.png", "graph\\loading\\bar.png", "graph\\loading\\prompt.png"})
      fq->AddTexture(p, 200, 20);
    for (const char* p : {"graph\\1.png", "graph\\2.png", "graph\\3.png", "graph\\4.png"}) fq->AddTexture(p, 8, 8);
  }
  void TearDown() override {
    // The screen goes before the sound it plays.
    manager.DestroyAll();
    SetWidgetWindowReader(nullptr);
    sm.Shutdown();
    // Cleared here because the manager it points to is a fixture member and dies soon after.
    g_SoundManager = nullptr;
    ScreenTest::TearDown();
  }
  CLoadingScreenWidget* Widget() { return ScreenWidget<CLoadingScreenWidget>(); }
  // Runs the screen to its finish (at most 100 frames).
  void Finish() {
    // The limit turns a screen that never finishes into a failure instead of a hang. The assertion
    // below leaves only this helper, not the calling test.
    for (int i = 0; i < 100 && !Widget()->finished; ++i) manager.Update(kDt);
    ASSERT_TRUE(Widget()->finished);
  }
  void Click() { Send(INPUT_MBUTTONDOWN, QUARN_LBUTTON); }

  // Declared before the sound manager, which holds its address, and so destroyed after it.
  OfflineAudioDevice dev;
  CSoundManager sm{&dev};
  CLoadingGUI loading;
};

TEST_F(LoadingScreenTest, OneEntryPerFrameTheBarByWeightAndTheFinishAFrameLater) {
  // An entry without "val" weighs 1, and "total" adds nothing. With a total of 6, the texture of
  // weight 3 gives 3/6 = 0.5 and the bytes entry (3 + 1)/6. The total counts even for entries
  // listed before it: in the third list the fonts give 1/2 in the first frame, the total's own
  // frame leaves that, and the city makes it 2/2.
  struct Case {
    const char* list;              // null: no "reslist.xml"
    std::vector<double> progress;  // after each entry's frame; "total" takes one too
  } cases[] = {
      {R"(<total val="4"/><texture file="graph\1.png"/><texture file="graph\2.png"/>
          <texture file="graph\3.png"/><texture file="graph\4.png"/>)",
       {0, 0.25, 0.5, 0.75, 1.0}},
      {R"(<total val="6"/><texture file="graph\1.png" val="3"/><bytes file="x.bin"/>)", {0, 0.5, 4.0 / 6}},
      {R"(<fonts/><total val="2"/><city/>)", {0.5, 0.5, 1.0}},
      {R"(<bytes file="a.bin"/><bytes file="b.bin"/>)", {1.0, 1.0}},  // no total: full at once
      {R"(<total val="0"/><bytes file="a.bin"/>)", {0, 1.0}},
      {R"(<texture file="graph\1.png")", {}},  // damaged: empty
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    // Files outlast a case, so the previous list must go or the cases without one would load it.
    fq->files.erase("reslist.xml");
    if (c.list) fq->AddFile("reslist.xml", c.list);
    manager.DestroyAll();
    ASSERT_TRUE(loading.Run());
    EXPECT_TRUE(loading.running);
    CLoadingScreenWidget* w = Widget();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->dialog, nullptr);
    EXPECT_EQ(w->z, 1000);
    EXPECT_EQ(w->dialog->GetElement(CLoadingScreenWidget::kBar)->cropHTo, 0.0);
    const std::string what = c.list ? c.list : "no list";
    for (double p : c.progress) {
      // Looked at before each entry's frame, so the first pass proves that Run itself switched it
      // on.
      EXPECT_TRUE(fq->bools[QUARN_RUNWHILEINACTIVE]) << what;
      Frames(1);
      EXPECT_FALSE(w->finished) << what;
      EXPECT_DOUBLE_EQ(w->progress, p) << what;
      const CPicturesSet::Element* bar = w->dialog->GetElement(CLoadingScreenWidget::kBar);
      EXPECT_DOUBLE_EQ(bar->cropHTo, p) << what;  // filled from the left
      EXPECT_EQ(bar->cropHFrom, 0.0);
      EXPECT_EQ(bar->cropVTo, 1.0);
    }
    Frames(1);
    EXPECT_TRUE(w->finished) << what;
    // The finish fills the bar whatever the weights added up to: the second list stood at 4/6 one
    // frame earlier.
    EXPECT_EQ(w->progress, 1.0) << what;
    if (!c.progress.empty()) {
      EXPECT_FALSE(fq->bools[QUARN_RUNWHILEINACTIVE]) << what;
    }
  }
  // The four pictures of the first list are in the cache, still there.
  EXPECT_GE(fq->LiveTextures(), 4);
}

TEST_F(LoadingScreenTest, StartsTheMenuMusicAndTheFontsAndFinishesWithThePrompt) {
  fq->AddFile("reslist.xml", "<fonts/>");
  loading.Run();
  // No frame has run yet, so the font comes from Run itself and not from the list's entry.
  EXPECT_NE(rm.FindFont("main"), nullptr);
  EXPECT_EQ(sm.CurrentTrack(), MUSIC_MENU);
  CLoadingScreenWidget* w = Widget();
  Finish();
  CPicturesSet* d = w->dialog.get();
  for (const CPicturesSet::Element& e : d->elements) {
    const bool fades = e.id == CLoadingScreenWidget::kBar || e.id == CLoadingScreenWidget::kBarFrame;
    EXPECT_EQ(e.animation.fadingOut, fades) << e.id;
    EXPECT_EQ(e.animation.blinkOn, e.id == CLoadingScreenWidget::kPrompt) << e.id;
  }
  EXPECT_EQ(d->GetElement(CLoadingScreenWidget::kPrompt)->animation.blinkHigh, 1.0);
}

TEST_F(LoadingScreenTest, OnlyAClickAfterTheEndLeadsOnATenthOfASecondLaterWithTheClickSound) {
  fq->AddFile("reslist.xml", "<fonts/><fonts/>");
  loading.Run();
  ASSERT_NE(loading.clickSound, nullptr);
  Frames(1);
  Click();  // still loading
  InputEvent escape;
  escape.type = INPUT_KEYDOWN;
  escape.key = 27;
  manager.OnInput(escape);
  Finish();
  // About half a second without a new click: the click and the Escape sent during loading must
  // have been dropped, not kept for the end.
  Frames(30);
  EXPECT_TRUE(loading.running);
  EXPECT_FALSE(SampleIsPlaying(loading.clickSound));

  Click();
  Frames(4);
  Click();  // restarts the countdown
  // Ten frames, 0.156 s, have passed since the first click, so the screen would be gone had the
  // second not restarted the count. The seventh frame after the second click, at 0.109 s, passes
  // the 0.1 s.
  Frames(6);
  EXPECT_TRUE(loading.running);  // 0.094 s after the second click
  // The finish has already switched this off; setting it again shows that leading on clears it
  // too.
  fq->bools[QUARN_RUNWHILEINACTIVE] = true;
  Frames(1);
  EXPECT_FALSE(loading.running);
  EXPECT_FALSE(fq->bools[QUARN_RUNWHILEINACTIVE]);
  EXPECT_TRUE(SampleIsPlaying(loading.clickSound));
  EXPECT_EQ(Widget()->clickCountdown, 0.0);
}

TEST_F(LoadingScreenTest, WithoutItsWindowFileTheScreenStillLoadsAndLeadsOn) {
  SetWidgetWindowReader(nullptr);
  fq->AddFile("reslist.xml", R"(<texture file="graph\1.png"/>)");
  // Run reports the failure but still creates its widget, so loading and the click work as usual.
  EXPECT_FALSE(loading.Run());
  EXPECT_NE(std::find(fq->log.begin(), fq->log.end(), "Error: cannot load dialogs\\loading.txt"), fq->log.end());
  ASSERT_NE(Widget(), nullptr);
  Finish();
  Click();
  Frames(8);
  EXPECT_FALSE(loading.running);
}

// Nothing on the screen asks for a click: the game goes on by itself.
TEST_F(LoadingScreenTest, WithoutItsPictureTheScreenLeadsOnByItself) {
  fq->files.erase("graph\\loading\\loading.xml");
  fq->AddFile("reslist.xml", R"(<texture file="graph\1.png"/>)");
  loading.Run();
  EXPECT_TRUE(g_PicturesSets.empty());
  Finish();
  // Eight frames are 0.125 s, and no click was sent: the finish alone has to start the way on.
  Frames(8);
  EXPECT_FALSE(loading.running);
}

TEST_F(LoadingScreenTest, TheDialogGoesWithTheScreen) {
  loading.Run();
  EXPECT_EQ(g_PicturesSets.size(), 1u);
  // The old window is replaced first and deleted by the next call; only after both must the
  // picture set and the render queue entries be gone.
  manager.CreateMainWindow();  // the game screen
  manager.DeleteRetiredWindows();
  EXPECT_TRUE(g_PicturesSets.empty());
  EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
