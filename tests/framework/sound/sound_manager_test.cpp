// The sound manager's effects side on the offline mixer: start-up with and
// without a device, the percent-to-attenuation mapping, sample volumes (the
// "one above, then the target" sequence), the restart rule, the volume table
// and case-insensitive sample names.
#include "framework/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/resource_manager.h"
#include "framework/sound/sound_sample.h"
#include "platform/headless/failing_audio_device.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/support/fake_quarn.h"
#include "tests/support/ogg_fixture.h"

namespace {

// Runs the sound manager on a device that mixes only when a test pulls sound and that records
// volume calls, so play positions and volumes can be checked exactly. Effect files come from the
// fake engine's file list and must be there before GetSample asks for them; the volume table must
// be there before Init. The manager reads the settings through a callback, so a test changes them
// by writing to the fixture's volumes.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ResourceManager = &rm;
    sm.SetVolumeSource([this] { return volumes; });
    // Manual mode keeps a real music thread from running beside the test.
    sm.SetStreamThreading(StreamThreading::Manual);
  }
  void TearDown() override {
    // The manager shuts down while the global resource manager is still set; the pointer is
    // cleared only afterwards.
    sm.Shutdown();
    g_ResourceManager = nullptr;
  }

  // One second of 22,050 Hz mono, as most of the game's effects are.
  void AddEffect(const std::string& name) {
    // Encoded once and shared by every later call, since all effects may sound alike.
    static const std::string ogg = MakeOgg(Tone(22050, 1, 22050, 440, 9000), 1, 22050);
    fq->AddFile("sound\\" + name, ogg);
  }
  // The position is in bytes of the sample's own format, not in output frames.
  std::uint32_t Position(const CSoundSample* s) {
    std::uint32_t p = 0;
    EXPECT_EQ(dev.GetPosition(s->buffer, &p), AudioResult::Ok);
    return p;
  }

  FakeQuarnScope fq;
  CResourceManager rm;  // the music tracks' raw-file cache
  OfflineAudioDevice dev;
  SoundVolumes volumes{100, 100};
  // Declared last and so destroyed first, while the device and the volumes it refers to still
  // exist.
  CSoundManager sm{&dev};
};

TEST(SoundVolumeMapping, PercentagesBecomeHundredthsOfADecibel) {
  // The values from 1 to 100 lie on a line of 100/3 per percent, cut towards zero: 62 is 38 below
  // full, -1266.67, so -1266. Zero leaves that line, which would give -3333, and goes straight to
  // -10000.
  struct Case {
    int percent, attenuation;
  } cases[] = {{0, -10000}, {1, -3300}, {50, -1666}, {62, -1266}, {99, -33}, {100, 0}};
  for (const Case& c : cases) EXPECT_EQ(PercentToAttenuation(c.percent), c.attenuation) << c.percent;
  int music = 1, sound = 1;
  VolumePercentToAttenuation(62, 0, &music, &sound);
  EXPECT_EQ(music, -1266);
  EXPECT_EQ(sound, -10000);
}

TEST_F(SoundManagerTest, WithoutADeviceInitFailsAndEverythingStaysSilent) {
  FailingAudioDevice failing;
  // The same expectations hold for a device that fails to open and for no device at all.
  for (IAudioDevice* d : {static_cast<IAudioDevice*>(&failing), static_cast<IAudioDevice*>(nullptr)}) {
    CSoundManager silent(d);
    silent.SetStreamThreading(StreamThreading::Manual);
    AddEffect("mouse_click.ogg");
    fq->AddFile("music\\menu.ogg", MakeOgg(Tone(4410, 2, 44100, 220, 5000), 2, 44100));
    EXPECT_FALSE(silent.Init());
    EXPECT_FALSE(silent.IsInitialised());
    CSoundSample* s = silent.GetSample("mouse_click.ogg");
    EXPECT_EQ(s, nullptr);
    // The free functions accept the null sample, so callers need not test what GetSample returned.
    SamplePlay(s, 300, -1);
    SampleStop(s);
    EXPECT_FALSE(SampleIsPlaying(s));
    // The loading screen asks for music even so: it is recorded, never started.
    silent.SetMusic(MUSIC_MENU, 1500);
    silent.Update(0.02);
    silent.RequestMusicVolume();
    EXPECT_EQ(silent.State(), MusicState::Idle);
    EXPECT_FALSE(silent.StreamThreadExists());
    EXPECT_EQ(silent.CurrentTrack(), MUSIC_MENU);
    silent.Shutdown();
  }
  // Only the first pass used this device, so one attempt means that nothing after Init tried to
  // open it again.
  EXPECT_EQ(failing.open_attempts, 1);
  // The effect's file was available, so its absence here shows that GetSample gave up before
  // reading it.
  for (const std::string& f : fq->loaded_files) EXPECT_NE(f, "sound\\mouse_click.ogg");
}

TEST_F(SoundManagerTest, InitMakesTheStreamBufferAtTheSettingsMusicVolume) {
  // Set before Init, which gives the new stream buffer its first volume from these settings.
  volumes = {50, 80};
  ASSERT_TRUE(sm.Init());
  EXPECT_TRUE(sm.IsInitialised());
  ASSERT_NE(sm.StreamBuffer(), 0u);
  AudioLock lk;
  ASSERT_EQ(dev.Lock(sm.StreamBuffer(), 0, 0, true, &lk), AudioResult::Ok);
  // 264,600 bytes hold 1.5 seconds of 44,100 Hz stereo at 16 bits, which takes 176,400 bytes a
  // second.
  EXPECT_EQ(lk.bytes1, 264600u);
  dev.Unlock(sm.StreamBuffer(), lk);
  EXPECT_EQ(dev.VolumesSetOn(sm.StreamBuffer()), (std::vector<int>{-1665, -1666}));

  // Full volume asks for +1 first, which the device refuses, then 0.
  dev.ClearVolumeCalls();
  sm.SetMusicVolume(100, 0);
  auto calls = dev.VolumeCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].volume, 1);
  EXPECT_EQ(calls[0].result, AudioResult::InvalidParam);
  EXPECT_EQ(calls[1].volume, 0);
  EXPECT_EQ(calls[1].result, AudioResult::Ok);
}

TEST_F(SoundManagerTest, PlaySetsOneAboveTheTargetThenTheTarget) {
  AddEffect("mouse_click.ogg");
  ASSERT_TRUE(sm.Init());
  CSoundSample* s = sm.GetSample("mouse_click.ogg");
  ASSERT_NE(s, nullptr);
  // The percentage is the settings' volume times the factor times the call's volume, where a
  // negative call volume counts as 1: 50 * 1.0 * 0.5 = 25 % gives -2500. A product of 100 % or
  // more ends at -1, so here even the first call of the pair stays at 0.
  struct Case {
    int sound_vol;
    float factor;
    double volume;
    std::vector<int> calls;
  } cases[] = {
      {99, 1.0f, -1, {-32, -33}},       {100, 1.0f, -1, {0, -1}},      {100, 1.5f, -1, {0, -1}},
      {100, 0.0f, -1, {-9999, -10000}}, {50, 1.0f, 0.5, {-2499, -2500}}, {0, 1.0f, 1.0, {-9999, -10000}},
      {62, 1.0f, -5, {-1265, -1266}},   {80, 0.5f, 1.0, {-1999, -2000}},  {100, 1.0f, 0.0, {-9999, -10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound_vol);
    volumes.sound = c.sound_vol;
    s->volume_factor = c.factor;
    dev.ClearVolumeCalls();
    // A minimum time of 0 lets each case restart the sample that the case before left playing.
    s->Play(0, c.volume);
    EXPECT_EQ(dev.VolumesSetOn(s->buffer), c.calls);
    EXPECT_TRUE(s->IsPlaying());
  }
  // A negative factor leaves the volume alone but still plays.
  s->volume_factor = -1.0f;
  dev.ClearVolumeCalls();
  s->Play(0, 1.0);
  EXPECT_TRUE(dev.VolumeCalls().empty());
}

TEST_F(SoundManagerTest, ARepeatWithinTheMinimumRestartTimeIsSwallowed) {
  AddEffect("mouse_click.ogg");
  ASSERT_TRUE(sm.Init());
  CSoundSample* s = sm.GetSample("mouse_click.ogg");
  ASSERT_NE(s, nullptr);
  // 22,050 mono frames of two bytes each.
  EXPECT_EQ(s->bytes_per_second, 44100u);

  s->Play(300, -1);
  // The output runs at 44,100 Hz and the sample at half that, so 4410 output frames use up 2205
  // sample frames, or 4410 bytes.
  dev.Pull(4410);  // 0.1 s
  EXPECT_EQ(Position(s), 4410u);
  // 300 ms are 13,230 bytes at this rate; the sample is only at 4410, so the call is ignored.
  s->Play(300, -1);
  EXPECT_EQ(Position(s), 4410u);  // left alone

  s->Play(0, -1);
  EXPECT_EQ(Position(s), 0u);  // restarted

  // Counted from the restart above, this reaches 17,640 bytes, beyond the 13,230 that 300 ms
  // require.
  dev.Pull(4410 * 4);  // 0.4 s: past the minimum time
  s->Play(300, -1);
  EXPECT_EQ(Position(s), 0u);

  // 44100 * 97392 passes 2^32 by only 19,904: in 32 bits that would be a
  // minimum of 19 bytes and a restart.
  dev.Pull(4410);
  s->Play(97392, -1);
  EXPECT_EQ(Position(s), 4410u);

  s->Stop();
  EXPECT_FALSE(SampleIsPlaying(s));
  s->Play(300, -1);  // not playing: starts again
  EXPECT_EQ(Position(s), 0u);
  EXPECT_TRUE(SampleIsPlaying(s));
}

TEST_F(SoundManagerTest, VolumeTableFactorsMatchExactNamesAndSamplesAnyCase) {
  const std::string long_name = std::string(120, 'x') + ".ogg";
  fq->AddFile("sound\\volumes.xml",
              "<?xml version=\"1.0\"?>\n"
              "<Sample file=\"mouse_click.ogg\" volume=\"0.5\"/>\n"
              "<Sample file=\"beep.ogg\" volume=\"2\"/>\n"
              "<Other file=\"thud.ogg\" volume=\"0.1\"/>\n"
              "<Sample file=\"thud.ogg\"/>\n"
              "<Sample file=\"" + long_name + "\" volume=\"0.25\"/>\n");
  for (const char* n : {"mouse_click.ogg", "Beep.ogg", "thud.ogg"}) AddEffect(n);
  AddEffect(long_name);
  ASSERT_TRUE(sm.Init());
  // The three are mouse_click.ogg, beep.ogg and the long name. The entry with another tag and the
  // one without a volume do not count, so thud.ogg keeps factor 1.
  EXPECT_EQ(sm.VolumeTable().size(), 3u);

  struct Case {
    std::string name;
    // Beep.ogg gets 1 and not 2, because the table holds it in lower case and factors are matched
    // by exact spelling.
    float factor;
  } cases[] = {{"mouse_click.ogg", 0.5f}, {"Beep.ogg", 1.0f}, {"thud.ogg", 1.0f}, {long_name, 0.25f}};
  for (const Case& c : cases) {
    CSoundSample* s = sm.GetSample(c.name);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->volume_factor, c.factor) << c.name;
  }

  // Taken after every sample has been loaded once; the lookups below must find those samples and
  // read no file.
  const std::size_t loads = fq->loaded_files.size();
  CSoundSample* lower = sm.GetSample("mouse_click.ogg");
  EXPECT_EQ(sm.GetSample("MOUSE_CLICK.OGG"), lower);
  EXPECT_EQ(sm.GetSample("Mouse_Click.ogg"), lower);
  EXPECT_EQ(fq->loaded_files.size(), loads);

  // SetVolumes: the settings' sound percentage times the factor.
  volumes.sound = 80;
  dev.ClearVolumeCalls();
  // The 10 has no effect on the samples, whose percentage comes from the settings: 80 * 0.5 = 40 %
  // for the first, and 80 * 1 = 80 %, or -666, for the second. The 100 does set the stream.
  sm.SetVolumes(100, 10);
  EXPECT_EQ(dev.VolumesSetOn(lower->buffer), (std::vector<int>{-1999, -2000}));  // 40 %
  EXPECT_EQ(dev.VolumesSetOn(sm.GetSample("beep.ogg")->buffer), (std::vector<int>{-665, -666}));
  // The list includes the +1 that the device refuses.
  EXPECT_EQ(dev.VolumesSetOn(sm.StreamBuffer()), (std::vector<int>{1, 0}));
}

TEST_F(SoundManagerTest, TheVolumeTableKeepsItsFirstTwoHundredEntries) {
  std::string xml;
  for (int i = 0; i < 200; ++i) xml += "<Sample file=\"s" + std::to_string(i) + ".ogg\" volume=\"0.5\"/>";
  // Entry 201 is dropped, so late.ogg still loads but with the default factor 1, while s199.ogg,
  // the last to fit, keeps its 0.5.
  xml += "<Sample file=\"late.ogg\" volume=\"0.5\"/>";
  fq->AddFile("sound\\volumes.xml", xml);
  AddEffect("late.ogg");
  AddEffect("s199.ogg");
  ASSERT_TRUE(sm.Init());
  EXPECT_EQ(sm.VolumeTable().size(), 200u);
  EXPECT_EQ(sm.GetSample("s199.ogg")->volume_factor, 0.5f);
  EXPECT_EQ(sm.GetSample("late.ogg")->volume_factor, 1.0f);
}

TEST_F(SoundManagerTest, FilesThatAreNotSamplesLoadNothingAndAreTriedAgain) {
  fq->AddFile("sound\\text.ogg", "this is not an Ogg file");
  // Three channels: it decodes as Ogg but is refused as a sample.
  fq->AddFile("sound\\surround.ogg", MakeOgg(Tone(2205, 3, 22050, 300, 5000), 3, 22050));
  fq->AddFile("sound\\volumes.xml", "<Sample file=");  // damaged: every factor stays 1
  ASSERT_TRUE(sm.Init());
  EXPECT_TRUE(sm.VolumeTable().empty());
  for (const char* n : {"missing.ogg", "text.ogg", "surround.ogg"}) {
    SCOPED_TRACE(n);
    const std::size_t loads = fq->loaded_files.size();
    EXPECT_EQ(sm.GetSample(n), nullptr);
    EXPECT_EQ(sm.GetSample(n), nullptr);
    // A failure is not remembered: each of the two calls asks for the file again, even for the one
    // that does not exist.
    EXPECT_EQ(fq->loaded_files.size(), loads + 2);
  }
  // File blocks handed out by the fake engine must be given back on the failing paths too.
  EXPECT_EQ(fq->live_blocks, 0);

  // Stereo at its own rate is fine.
  fq->AddFile("sound\\wide.ogg", MakeOgg(Tone(4800, 2, 48000, 300, 5000), 2, 48000));
  CSoundSample* wide = sm.GetSample("wide.ogg");
  ASSERT_NE(wide, nullptr);
  // Two channels of two bytes make four bytes a frame, so 192,000 a second.
  EXPECT_EQ(wide->bytes_per_second, 48000u * 4);
}

}  // namespace
