// The options dialog: what it shows from the settings and the profile, what
// OK applies and saves, what Cancel puts back, the volume preview, the
// full-screen notice, and the closed notice to the owner.
#include "game/screens/options.h"

#include <gtest/gtest.h>

#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/app/globals.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/game/dialog_test_support.h"
#include "tests/support/ogg_fixture.h"

namespace {

class OptionsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    AddDialog("dialogs\\options.xml", {6, 7}, {3, 4, 10, 11, 12, 13}, {1, 2});
    AddDialog("dialogs\\no_windowed_mode.xml", {2});
    AddProfiles({"Anna"}, 0);
    fq->AddFile("sound\\volume_adjust.ogg", MakeOgg(Tone(22050, 1, 22050, 440, 9000), 1, 22050));
    sm.SetStreamThreading(StreamThreading::Manual);
    sm.SetVolumeSource([this] { return SoundVolumes{settings.MusicVol, settings.SoundVol}; });
    ASSERT_TRUE(sm.Init());
    g_SoundManager = &sm;
    settings.SoundVol = 80;
    settings.MusicVol = 40;
    settings.CustomCursor = false;
    fq->bools[QUARN_WINDOWED] = true;
  }
  void TearDown() override {
    options.reset();
    g_SoundManager = nullptr;
    sm.Shutdown();
    CanWorkInWindowedMode = true;
    DialogTest::TearDown();
  }
  void Open() {
    options = std::make_unique<COptions>();
    options->Show(&owner, 0);
    Frames([this] { return options->dialog.get(); }, 1.0);  // fully shown, as when a player clicks
  }
  void Press(int id) { options->OnMessage(id, options->dialog.get()); }
  void Close() { Frames([this] { return options->dialog.get(); }, 2.0); }
  bool Checked(int id) { return options->dialog->GetElementChecked(id); }

  OfflineAudioDevice dev;
  CSoundManager sm{&dev};
  Recorder owner;
  std::unique_ptr<COptions> options;
};

TEST_F(OptionsTest, OpensWithTheSettingsAndTheProfilesMode) {
  struct Case {
    bool timed, moves;
    int mode, box;
  } cases[] = {{false, false, 0, 12}, {true, false, 1, 11}, {false, true, 2, 10}, {true, true, 2, 10}};
  for (const Case& c : cases) {
    pm.SetTimedMode(c.timed);
    pm.SetMovesLimitMode(c.moves);
    options = std::make_unique<COptions>();
    ASSERT_TRUE(options->Show(&owner, 0));
    EXPECT_EQ(options->modeAtOpen, c.mode);
    Frames([this] { return options->dialog.get(); }, 1.0);
    EXPECT_EQ(options->selectedMode, c.mode);
    for (int box : {10, 11, 12}) EXPECT_EQ(Checked(box), box == c.box) << c.mode << " box " << box;
  }
  EXPECT_DOUBLE_EQ(options->dialog->GetElementValue(1), 0.8);
  EXPECT_DOUBLE_EQ(options->dialog->GetElementValue(2), 0.4);
  EXPECT_FALSE(Checked(3));  // windowed
  EXPECT_FALSE(Checked(4));
  EXPECT_TRUE(Checked(13));
  pm.SetHintsEnabled(false);
  fq->bools[QUARN_WINDOWED] = false;
  settings.CustomCursor = true;
  Open();
  EXPECT_FALSE(Checked(13));
  EXPECT_TRUE(Checked(3));
  EXPECT_TRUE(Checked(4));
}

TEST_F(OptionsTest, OkAppliesAndSavesTheSettingsAndLeavesAnUnchangedModeAlone) {
  pm.SetTimedMode(true);
  Open();
  options->dialog->SetElementValue(1, 0.255);  // rounds to 26
  options->dialog->SetElementValue(2, 0.994);  // rounds to 99
  options->dialog->SetElementChecked(4, true);
  options->dialog->SetElementChecked(13, false);
  Press(12);  // relaxed, then back to the mode it opened with
  Press(11);
  Press(7);
  EXPECT_EQ(settings.SoundVol, 26);
  EXPECT_EQ(settings.MusicVol, 99);
  EXPECT_TRUE(settings.CustomCursor);
  EXPECT_TRUE(std::filesystem::exists(home.SettingsFile()));
  EXPECT_TRUE(pm.AreHintsOff());
  EXPECT_FALSE(settings.VideoModePending());
  EXPECT_FALSE(options->modesChanged);
  EXPECT_TRUE(pm.IsTimedMode());
  EXPECT_FALSE(pm.IsMovesLimitMode());
  // The dialog fades out; only then is the owner told, once.
  EXPECT_TRUE(owner.got.empty());
  Close();
  EXPECT_EQ(options->dialog.get(), nullptr);
  EXPECT_EQ(owner.Ids(), (std::vector<int>{MSG_OPTIONS_CLOSED}));
  EXPECT_EQ(owner.got[0].second, nullptr);
}

TEST_F(OptionsTest, AChangedModeSetsBothProfileFlagsAndSavesTheProfiles) {
  struct Case {
    bool timed, moves;  // at opening
    int press;
    bool timedAfter, movesAfter;
  } cases[] = {
      {true, false, 12, false, false},   // time limit -> relaxed
      {false, false, 11, true, false},   // relaxed -> time limit
      {true, false, 10, false, true},    // time limit -> moves limit
      {false, true, 11, true, false},    // moves limit -> time limit
  };
  for (const Case& c : cases) {
    pm.SetTimedMode(c.timed);
    pm.SetMovesLimitMode(c.moves);
    Open();
    Press(c.press);
    for (int box : {10, 11, 12}) EXPECT_EQ(Checked(box), box == c.press) << c.press;
    Press(7);
    EXPECT_TRUE(options->modesChanged) << c.press;
    EXPECT_EQ(pm.IsTimedMode(), c.timedAfter) << c.press;
    EXPECT_EQ(pm.IsMovesLimitMode(), c.movesAfter) << c.press;
    // What a new start of the game reads back.
    CProfileManager reread;
    reread.Load();
    ASSERT_NE(reread.Current(), nullptr);
    EXPECT_EQ(reread.IsTimedMode(), c.timedAfter) << c.press;
    EXPECT_EQ(reread.IsMovesLimitMode(), c.movesAfter) << c.press;
  }
}

TEST_F(OptionsTest, CancelDropsEverythingAndPutsTheSettingsVolumesBack) {
  Open();
  options->dialog->SetElementValue(1, 0.1);
  options->dialog->SetElementValue(2, 0.9);
  options->dialog->SetElementChecked(4, true);
  Press(11);
  Press(1);
  Press(2);
  const AudioBuffer preview = options->previewSound->buffer;
  dev.ClearVolumeCalls();
  Press(6);
  EXPECT_EQ(settings.SoundVol, 80);
  EXPECT_EQ(settings.MusicVol, 40);
  EXPECT_FALSE(settings.CustomCursor);
  EXPECT_FALSE(pm.IsTimedMode());
  EXPECT_FALSE(options->modesChanged);
  EXPECT_FALSE(std::filesystem::exists(home.SettingsFile()));
  // The samples are back at the settings' 80 percent.
  EXPECT_EQ(dev.VolumesSetOn(preview), (std::vector<int>{PercentToAttenuation(80) + 1, PercentToAttenuation(80)}));
  Close();
  EXPECT_EQ(owner.Ids(), (std::vector<int>{MSG_OPTIONS_CLOSED}));
}

TEST_F(OptionsTest, TheSoundSliderPreviewsAtItsOwnLevelOnlyWhenThePreviewIsNotPlaying) {
  Open();
  ASSERT_NE(options->previewSound, nullptr);
  const AudioBuffer preview = options->previewSound->buffer;
  dev.ClearVolumeCalls();
  options->dialog->SetElementValue(1, 0.5);
  Press(1);
  EXPECT_EQ(dev.VolumesSetOn(preview), (std::vector<int>{PercentToAttenuation(50) + 1, PercentToAttenuation(50)}));
  EXPECT_TRUE(options->previewSound->IsPlaying());
  // Still playing: the next move is not heard.
  dev.ClearVolumeCalls();
  options->dialog->SetElementValue(1, 0.2);
  Press(1);
  EXPECT_TRUE(dev.VolumesSetOn(preview).empty());
  // Once it has ended the next move plays it again at the new level.
  dev.Pull(22050 * 2);
  ASSERT_FALSE(options->previewSound->IsPlaying());
  options->dialog->SetElementValue(1, 0.3);
  Press(1);
  EXPECT_EQ(dev.VolumesSetOn(preview).back(), PercentToAttenuation(30));
  EXPECT_TRUE(options->previewSound->IsPlaying());
  // The music slider never plays the preview.
  dev.Pull(22050 * 2);
  Press(2);
  EXPECT_FALSE(options->previewSound->IsPlaying());
}

TEST_F(OptionsTest, FullScreen) {
  // A change is only requested, and only when it differs from the opening.
  Open();
  options->dialog->SetElementChecked(3, true);
  Press(3);
  EXPECT_EQ(options->notice.get(), nullptr);
  Press(7);
  EXPECT_TRUE(settings.VideoModePending());
  EXPECT_TRUE(settings.Fullscreen);

  // A machine that may only run full screen puts the box back and explains.
  CanWorkInWindowedMode = false;
  fq->bools[QUARN_WINDOWED] = false;
  Open();
  options->dialog->SetElementChecked(3, false);
  Press(3);
  EXPECT_TRUE(Checked(3));
  ASSERT_NE(options->notice.get(), nullptr);
  CPicturesSet* notice = options->notice.get();
  Press(3);  // a second click keeps the one notice
  EXPECT_EQ(options->notice.get(), notice);
  Frames([this] { return options->notice.get(); }, 1.0);
  options->OnMessage(2, options->notice.get());
  Frames([this] { return options->notice.get(); }, 1.0);
  EXPECT_EQ(options->notice.get(), nullptr);
  EXPECT_NE(options->dialog.get(), nullptr);
  // A notice still open when the owner deletes the dialog goes with it.
  Press(3);
  EXPECT_NE(options->notice.get(), nullptr);
  const size_t live = g_PicturesSets.size();
  options.reset();
  EXPECT_EQ(g_PicturesSets.size(), live - 2);
}

}  // namespace
