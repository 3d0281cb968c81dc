// Hint bubbles: kind 0 closed by a press after its first second, other kinds by their owner, bad files open nothing.
#include "gui/pictures/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "gui/pictures/pictures_set.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/ogg_fixture.h"

namespace {

class HintTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    sm.SetVolumeSource([] { return SoundVolumes{100, 100}; });
    sm.SetStreamThreading(StreamThreading::Manual);
    fq->AddFile("sound\\hint_appears.ogg", MakeOgg(Tone(22050, 1, 22050, 440, 9000), 1, 22050));
    ASSERT_TRUE(sm.Init());
    g_SoundManager = &sm;
    Pic("Hints\\ok.png", 40, 20);
    fq->AddFile("Hints\\h.xml", R"(<ElementsList fadein="0.25"><Button id="5" fname="Hints\ok.png" x="500" y="500"/></ElementsList>)");
  }
  void TearDown() override {
    g_SoundManager = nullptr;
    sm.Shutdown();
    GuiTest::TearDown();
  }
  static void Frames(CHint* h, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n && h->set; ++i) h->set->Update(1.0f / 64, true);
  }

  OfflineAudioDevice dev;
  CSoundManager sm{&dev};
  Recorder owner;
};

TEST_F(HintTest, AnyPressAfterTheFirstSecondClosesAKindZeroHint) {
  auto hint = std::make_unique<CHint>();
  owner.onMessage = [&](int id, CPicturesSet*) {
    if (id == MSG_HINT_CLOSED) hint.reset();  // the owner frees it inside the notice
  };
  hint->Create(&owner, "Hints\\h.xml", 0);
  EXPECT_EQ(fq->log.back(), "hint Hints\\h.xml creating");
  EXPECT_EQ(hint->set->z, 1000);
  EXPECT_TRUE(SampleIsPlaying(hint->appearSound));
  Frames(hint.get(), 0.75);
  hint->set->OnMouseDown(3, 900);  // shown, but within its first second
  Frames(hint.get(), 0.75);
  EXPECT_EQ(hint->set->fadeLevel, 1.0);
  hint->set->OnMouseDown(3, 900);
  Frames(hint.get(), 0.5 - 1.0 / 64);
  EXPECT_TRUE(owner.Ids().empty());
  Frames(hint.get(), 1.0 / 64);
  EXPECT_EQ(owner.Ids(), (std::vector<int>{531}));
  EXPECT_EQ(owner.got[0].second, nullptr);
  EXPECT_EQ(hint, nullptr);
  EXPECT_TRUE(g_PicturesSets.empty());
}

TEST_F(HintTest, OtherKindsCloseOnlyWhenTheirOwnerFadesThemOut) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    owner.got.clear();
    CHint hint;
    sm.GetSample("hint_appears.ogg")->Stop();
    hint.Create(&owner, "Hints\\h.xml", kind);
    EXPECT_FALSE(SampleIsPlaying(hint.appearSound));
    ASSERT_NE(hint.appearSound, nullptr);
    Frames(&hint, 1.5);
    hint.set->OnMouseDown(3, 900);
    Frames(&hint, 1);
    EXPECT_EQ(hint.set->fadeLevel, 1.0);
    hint.set->OnMouseDown(510, 510);  // the file's own button is reported, to the hint
    Frames(&hint, 1);
    EXPECT_TRUE(owner.Ids().empty());
    hint.FadeOut();
    Frames(&hint, 0.5);
    EXPECT_EQ(owner.Ids(), (std::vector<int>{MSG_HINT_CLOSED + kind}));
  }
}

// A bubble that cannot be read would lie invisible over the screen and take
// the presses meant for what lies under it: it does not open at all.
TEST_F(HintTest, AHintWhoseFileIsMissingOrBrokenOpensNothing) {
  fq->AddFile("Hints\\broken.xml", "<ElementsList><Button id=");
  fq->AddFile("Hints\\empty.xml", "<ElementsList/>");
  for (const char* file : {"Hints\\missing.xml", "Hints\\broken.xml", "Hints\\empty.xml"})
    for (int kind : {0, 1, 2}) {
      SCOPED_TRACE(std::string(file) + " kind " + std::to_string(kind));
      owner.got.clear();
      fq->log.clear();
      CHint hint;
      EXPECT_FALSE(hint.Create(&owner, file, kind));
      EXPECT_EQ(hint.set, nullptr);
      EXPECT_TRUE(g_PicturesSets.empty());
      EXPECT_NE(std::find(fq->log.begin(), fq->log.end(),
                          std::string("Error: dialog ") + file + " is missing or unreadable; it is not opened"),
                fq->log.end());
      EXPECT_TRUE(owner.Ids().empty());  // nothing opened, so nothing closes
    }
}

}  // namespace
