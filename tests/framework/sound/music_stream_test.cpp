// Music streaming, with the thread's body driven step by step against the
// offline mixer and a clock of the test's own: fades, track switches, stop,
// the loop seam, the playlist rule; then the real thread against Shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/sound/music_playlist.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "platform/headless/offline_audio_device.h"
#include "tests/support/fake_quarn.h"
#include "tests/support/ogg_fixture.h"

namespace {

constexpr int kFramesPerWake = 2205;  // 50 ms of output

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ResourceManager = &rm;
    sm.SetVolumeSource([this] { return volumes; });
    sm.SetTickSource([this] { return now; });
    sm.SetStreamThreading(StreamThreading::Manual);
    sm.SeedMusicRandom(7);
  }
  void TearDown() override {
    sm.Shutdown();
    g_ResourceManager = nullptr;
  }

  void AddTrack(const std::string& name, int frames, double hz) {
    fq->AddFile(name, MakeOgg(Tone(frames, 2, 44100, hz, 6000), 2, 44100));
  }
  void AddAllTracks() {
    for (const char* n : {"music\\menu.ogg", "music\\mustrack1.ogg", "music\\mustrack2.ogg", "music\\mustrack3.ogg",
                          "music\\mustrack4.ogg", "music\\silence.ogg"})
      AddTrack(n, 4410, 330);
  }
  // One wake of the thread: 50 ms of sound played, the clock moved, a step.
  bool Wake(std::uint32_t ms = 50) {
    auto out = dev.Pull(kFramesPerWake);
    played.insert(played.end(), out.begin(), out.end());
    now += ms;
    return sm.StreamThreadStep();
  }
  // The targets set on the stream buffer since the last call (every change is
  // "one above, then the target": the first of each pair is checked here).
  std::vector<int> TakeMusicVolumes() {
    std::vector<int> all = dev.VolumesSetOn(sm.StreamBuffer());
    dev.ClearVolumeCalls();
    std::vector<int> targets;
    for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
      EXPECT_EQ(all[i], all[i + 1] + 1);
      targets.push_back(all[i + 1]);
    }
    EXPECT_EQ(all.size() % 2, 0u);
    return targets;
  }
  // Runs a fade to its end; the targets it set.
  std::vector<int> RunFade(const std::vector<std::uint32_t>& wakes) {
    for (std::uint32_t ms : wakes) Wake(ms);
    return TakeMusicVolumes();
  }
  // After a fade-out's last step: the thread leaves, the next frame notices.
  void EndThread() {
    sm.StreamThreadFinish();
    sm.Update(0.02);
  }

  FakeQuarnScope fq;
  CResourceManager rm;  // the music tracks' raw-file cache
  OfflineAudioDevice dev;
  SoundVolumes volumes{100, 100};
  std::uint32_t now = 5000;
  std::vector<std::int16_t> played;
  CSoundManager sm{&dev};
};

TEST_F(MusicTest, FadeInRisesToTheSettingsVolumeThenPlays) {
  struct Case {
    int music_vol;
    std::vector<int> targets;  // after 0, 50, 750, 1450, 1500 ms
  } cases[] = {
      {100, {-10000, -9666, -4999, -332, 0}},
      // (int)(x + 0.5) truncates towards zero here: the fade ends one above.
      {50, {-10000, -9721, -5832, -1943, -1665}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music_vol);
    volumes.music = c.music_vol;
    AddTrack("music\\menu.ogg", 44100, 440);
    ASSERT_TRUE(sm.Init());
    dev.ClearVolumeCalls();
    sm.SetMusic(MUSIC_MENU, 1500);
    EXPECT_EQ(sm.State(), MusicState::FadingIn);
    EXPECT_TRUE(sm.StreamThreadExists());
    sm.StreamThreadStart();
    // The first wake only takes the start time.
    EXPECT_EQ(RunFade({0, 50, 700, 700, 50}), c.targets);
    EXPECT_EQ(sm.State(), MusicState::Playing);
    std::uint32_t status = 0;
    dev.GetStatus(sm.StreamBuffer(), &status);
    EXPECT_EQ(status, kAudioPlaying | kAudioLooping);
    // Asking for the track that plays does nothing.
    sm.SetMusic(MUSIC_MENU, 1500);
    EXPECT_EQ(sm.State(), MusicState::Playing);
    sm.Shutdown();
    EXPECT_EQ(sm.State(), MusicState::Idle);
  }
}

TEST_F(MusicTest, ATrackSwitchFadesOutFromTheSettingsVolumeAndStartsOnTheNextFrame) {
  AddAllTracks();
  ASSERT_TRUE(sm.Init());
  sm.SetMusic(MUSIC_MENU, 1500);
  sm.StreamThreadStart();
  RunFade({0, 50, 700});  // half way in: about -5000
  TakeMusicVolumes();

  sm.SetMusic(MUSIC_MINIGAME, 1500);
  EXPECT_EQ(sm.State(), MusicState::FadingOut);
  EXPECT_EQ(sm.PendingTrack(), MUSIC_MINIGAME);
  // The fade-out starts at the settings' volume, not where the fade-in was.
  EXPECT_EQ(RunFade({0, 50, 700}), (std::vector<int>{-332, -4999}));
  // A second request during the fade-out replaces the pending track; asking
  // for it again changes nothing.
  sm.SetMusic(MUSIC_MATCH3, 300);
  sm.SetMusic(MUSIC_MATCH3, 300);
  EXPECT_EQ(sm.PendingTrack(), MUSIC_MATCH3);
  EXPECT_TRUE(Wake(700));
  EXPECT_FALSE(Wake(50));  // 1500 ms: the thread leaves at once
  EXPECT_EQ(TakeMusicVolumes(), (std::vector<int>{-9666, -9999}));
  EXPECT_EQ(sm.State(), MusicState::Stopping);

  sm.Update(0.02);  // the thread has not finished yet
  EXPECT_EQ(sm.State(), MusicState::Stopping);
  EndThread();
  EXPECT_EQ(sm.State(), MusicState::Idle);
  EXPECT_EQ(sm.CurrentTrack(), -1);
  EXPECT_FALSE(sm.StreamThreadExists());
  sm.Update(0.02);
  EXPECT_EQ(sm.State(), MusicState::FadingIn);
  EXPECT_EQ(sm.CurrentTrack(), MUSIC_MATCH3);
  EXPECT_EQ(sm.PendingTrack(), -1);
  EXPECT_EQ(sm.Playlist().size(), 5u);
  EXPECT_EQ(sm.Playlist().back().name, "music\\silence.ogg");
  EXPECT_EQ(TakeMusicVolumes(), (std::vector<int>{-10000}));
}

TEST_F(MusicTest, StopFadesOutAndLeavesTheMusicStopped) {
  AddAllTracks();
  ASSERT_TRUE(sm.Init());
  sm.SetMusic(MUSIC_MENU, 1500);
  sm.StreamThreadStart();
  RunFade({0, 1500});
  EXPECT_EQ(sm.State(), MusicState::Playing);
  TakeMusicVolumes();

  sm.SetMusic(-1, 700);
  EXPECT_EQ(RunFade({0, 350}), (std::vector<int>{-4999}));
  EXPECT_FALSE(Wake(350));
  EXPECT_EQ(TakeMusicVolumes(), (std::vector<int>{-9999}));
  EndThread();
  for (int i = 0; i < 3; ++i) sm.Update(0.02);
  EXPECT_EQ(sm.State(), MusicState::Idle);
  EXPECT_EQ(sm.CurrentTrack(), -1);
  EXPECT_FALSE(sm.StreamThreadExists());
  std::uint32_t status = 1;
  dev.GetStatus(sm.StreamBuffer(), &status);
  EXPECT_EQ(status, 0u);
}

TEST_F(MusicTest, AVolumeRequestReachesTheBufferOnTheNextWakeOutsideFades) {
  AddAllTracks();
  ASSERT_TRUE(sm.Init());
  sm.SetMusic(MUSIC_MENU, 1500);
  sm.StreamThreadStart();
  sm.RequestMusicVolume();  // during the fade-in: waits for it
  RunFade({0, 1500});
  TakeMusicVolumes();
  volumes.music = 62;
  sm.RequestMusicVolume();
  EXPECT_TRUE(TakeMusicVolumes().empty());
  Wake();
  EXPECT_EQ(TakeMusicVolumes(), (std::vector<int>{-1266}));
  Wake();
  EXPECT_TRUE(TakeMusicVolumes().empty());
}

TEST_F(MusicTest, ASingleTrackLoopsBitExactWithSilenceToTheChunkBoundary) {
  // 0.75 s: the track ends in the second half-second chunk.
  const int frames = 33075;
  const std::string ogg = MakeOgg(Tone(frames, 2, 44100, 523, 7000), 2, 44100);
  fq->AddFile("music\\menu.ogg", ogg);
  const std::vector<std::int16_t> decoded = DecodeOgg(ogg);
  ASSERT_GT(decoded.size(), 2u * 22050);
  ASSERT_LE(decoded.size(), 2u * 44100);

  ASSERT_TRUE(sm.Init());
  sm.SetMusic(MUSIC_MENU, 1500);
  sm.StreamThreadStart();
  // Finish the fade before any sound leaves, so the mix is at 0 dB.
  sm.StreamThreadStep();
  now += 1500;
  sm.StreamThreadStep();
  ASSERT_EQ(sm.State(), MusicState::Playing);
  for (int i = 0; i < 60; ++i) Wake();  // three seconds

  std::vector<std::int16_t> period(decoded);
  period.resize(2 * 44100, 0);
  ASSERT_EQ(played.size(), 3 * period.size());
  for (std::size_t i = 0; i < played.size(); ++i)
    ASSERT_EQ(played[i], period[i % period.size()]) << "sample " << i;
}

// The playlist rule alone, over many changes.
TEST(MusicPlaylist, NeverRepeatsEitherOfTheLastTwoAndPlaysSilenceThreeOrFourTimes) {
  for (std::uint32_t seed : {1u, 2u, 99u, 12345u}) {
    CMusicPlaylist p;
    p.Reset();
    p.Seed(seed);
    const int count = 5;
    p.Begin(count);
    std::vector<int> tracks;
    int silence_run = 0;
    std::vector<int> runs;
    while (tracks.size() < 200) {
      const int i = p.next();
      ASSERT_GE(i, 0);
      ASSERT_LT(i, count);
      if (i == count - 1) {
        ++silence_run;
      } else {
        if (!tracks.empty()) runs.push_back(silence_run);
        silence_run = 0;
        const std::size_t n = tracks.size();
        for (std::size_t back = 1; back <= 2 && back <= n; ++back) {
          ASSERT_NE(i, tracks[n - back]) << "seed " << seed << " change " << n;
        }
        tracks.push_back(i);
      }
      p.Advance(i, count);
    }
    for (int r : runs) ASSERT_TRUE(r == 3 || r == 4) << r;
    EXPECT_EQ(std::set<int>(tracks.begin(), tracks.end()).size(), 4u);
    EXPECT_EQ(p.last_played(0), tracks.back());
  }
}

TEST(MusicPlaylist, ShortPlaylistsExcludeOnlyWhatTheyCan) {
  struct Case {
    int count;
    int distinct_tracks;
    bool alternates;  // never the newest again
  } cases[] = {{4, 3, true}, {3, 2, true}, {2, 1, false}, {1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CMusicPlaylist p;
    p.Reset();
    p.Seed(3);
    p.Begin(c.count);
    std::vector<int> tracks;
    for (int step = 0; step < 1000 && tracks.size() < 50; ++step) {
      const int i = p.next();
      if (c.count == 1 || i != c.count - 1) {
        if (c.alternates && !tracks.empty()) {
          ASSERT_NE(i, tracks.back());
        }
        tracks.push_back(i);
      }
      p.Advance(i, c.count);
    }
    ASSERT_EQ(tracks.size(), 50u);
    EXPECT_EQ(static_cast<int>(std::set<int>(tracks.begin(), tracks.end()).size()), c.distinct_tracks);
  }
}

// Two tracks (one music file missing beside the silence file) through the
// thread's body: the music keeps coming back, each time after the silence
// file's three or four half-second chunks.
TEST_F(MusicTest, APlaylistMissingFilesKeepsChangingTracks) {
  AddTrack("music\\mustrack2.ogg", 2205, 300);
  fq->AddFile("music\\silence.ogg", MakeOgg(std::vector<std::int16_t>(2 * 2205, 0), 2, 44100));
  ASSERT_TRUE(sm.Init());
  sm.SetMusic(MUSIC_MATCH3, 1500);
  ASSERT_EQ(sm.Playlist().size(), 2u);
  sm.StreamThreadStart();
  sm.StreamThreadStep();
  now += 1500;
  sm.StreamThreadStep();
  for (int i = 0; i < 400; ++i) Wake();  // 20 s

  // Each track fills one half-second chunk (a short file, then silence).
  std::vector<int> loud_chunks;
  for (std::size_t c = 0; c + 1 < played.size() / (2 * 22050); ++c) {
    int peak = 0;
    for (std::size_t i = c * 2 * 22050; i < (c + 1) * 2 * 22050; ++i) peak = std::max(peak, std::abs(int{played[i]}));
    if (peak > 2000) loud_chunks.push_back(static_cast<int>(c));
  }
  ASSERT_GE(loud_chunks.size(), 6u);
  EXPECT_EQ(loud_chunks[0], 0);
  for (std::size_t k = 1; k < loud_chunks.size(); ++k) {
    const int gap = loud_chunks[k] - loud_chunks[k - 1] - 1;
    // The start fills three chunks with no chance to prepare between them, so
    // the first gap may hold one empty chunk more.
    const int most = k == 1 ? 5 : 4;
    EXPECT_TRUE(gap >= 3 && gap <= most) << "gap " << gap << " before chunk " << loud_chunks[k];
  }
}

// The real thread: a second run of a playlist too short for the rule must not
// hang at its start, and Shutdown must not wait on it.
TEST_F(MusicTest, TheRealThreadStartsAndStopsWithAShortPlaylist) {
  AddTrack("music\\mustrack1.ogg", 2205, 300);
  AddTrack("music\\silence.ogg", 2205, 100);
  ASSERT_TRUE(sm.Init());
  // A first run (step-driven) puts the only track into the last-played list.
  sm.SetMusic(MUSIC_MATCH3, 1500);
  sm.StreamThreadStart();
  for (int i = 0; i < 10; ++i) Wake();
  sm.SetMusic(-1, 0);
  Wake();
  ASSERT_FALSE(Wake());
  EndThread();
  ASSERT_EQ(sm.State(), MusicState::Idle);

  sm.SetStreamThreading(StreamThreading::Thread);
  sm.SetMusic(MUSIC_MATCH3, 1500);
  EXPECT_TRUE(sm.StreamThreadExists());
  EXPECT_EQ(sm.State(), MusicState::FadingIn);
  // The music thread fills the buffer while this thread mixes it.
  for (int i = 0; i < 20; ++i) dev.Pull(kFramesPerWake);
  sm.Shutdown();
  EXPECT_FALSE(sm.StreamThreadExists());
  EXPECT_EQ(sm.State(), MusicState::Idle);
}

// The main thread's calls against the running thread, for the race checker:
// requests, volume changes and hand-overs while the thread fades and fills.
TEST_F(MusicTest, MainAndMusicThreadsShareStateOnlyUnderTheLock) {
  AddAllTracks();
  std::atomic<std::uint32_t> ticks{0};
  sm.SetTickSource([&ticks] { return ticks.fetch_add(40) + 40; });
  sm.SetStreamThreading(StreamThreading::Thread);
  ASSERT_TRUE(sm.Init());
  sm.SetMusic(MUSIC_MENU, 200);
  ASSERT_TRUE(sm.StreamThreadExists());
  // Switch tracks until the thread has handed over at least twice. The bound
  // is in steps, not in wall-clock time: each step mixes, asks and yields to
  // the music thread. Two hand-overs take some 200 000 steps; ten times that
  // means they never come.
  constexpr int kMaxSteps = 2000000;
  int handovers = 0;
  int last_track = sm.CurrentTrack();
  int steps = 0;
  for (; handovers < 2 && steps < kMaxSteps; ++steps) {
    const int i = steps;
    dev.Pull(64);
    sm.RequestMusicVolume();
    if (i % 64 == 0) sm.SetMusic(last_track == MUSIC_MENU ? MUSIC_MINIGAME : MUSIC_MENU, 100);
    sm.Update(0.001);
    if (sm.CurrentTrack() > 0 && sm.CurrentTrack() != last_track) {
      ++handovers;
      last_track = sm.CurrentTrack();
    }
    std::this_thread::yield();
  }
  EXPECT_GE(handovers, 2) << "after " << steps << " steps";
  sm.Shutdown();
  EXPECT_EQ(sm.State(), MusicState::Idle);
}

}  // namespace
