// The mixer run offline: volumes and gain, buffer ends and wrapping,
// positions in each buffer's own bytes, resampling and saturation, locks.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/headless/failing_audio_device.h"
#include "platform/headless/offline_audio_device.h"

namespace {

// Checks the mixing arithmetic and buffer rules of an audio device by pulling finished frames from
// it as interleaved 16-bit stereo, so no sound hardware or real time takes part. A test builds a
// buffer with Make, starts it with Play and calls Pull, which is what moves playback on; the
// samples returned, then Position and Status, tell what happened. One device serves a whole test,
// so the tests that run through cases on playing buffers release them, or they would stay in the
// mix of the next case. The last test asks a device that cannot open.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dev.Open()); }

  // A buffer holding these interleaved samples, filled through a whole lock.
  AudioBuffer Make(int channels, int rate, const std::vector<std::int16_t>& samples) {
    AudioBuffer b = dev.CreateBuffer({channels, rate, static_cast<std::uint32_t>(samples.size() * 2),
                                      AudioBufferKind::Static});
    EXPECT_NE(b, 0u);
    AudioLock lk;
    // With the fourth argument true, the offset and length of 0 stand for the whole buffer; with
    // false a length of 0 is refused. A whole lock starts at byte 0 and so has no second region.
    EXPECT_EQ(dev.Lock(b, 0, 0, true, &lk), AudioResult::Ok);
    EXPECT_EQ(lk.bytes1, samples.size() * 2);
    EXPECT_EQ(lk.region2, nullptr);
    std::memcpy(lk.region1, samples.data(), lk.bytes1);
    EXPECT_EQ(dev.Unlock(b, lk), AudioResult::Ok);
    return b;
  }
  std::uint32_t Position(AudioBuffer b) {
    // Starts from a value no test expects, so a call that reports Ok without writing a position is
    // noticed.
    std::uint32_t p = 12345;
    EXPECT_EQ(dev.GetPosition(b, &p), AudioResult::Ok);
    return p;
  }
  std::uint32_t Status(AudioBuffer b) {
    std::uint32_t s = 99;
    EXPECT_EQ(dev.GetStatus(b, &s), AudioResult::Ok);
    return s;
  }

  OfflineAudioDevice dev;
};

// Interleaved test samples: channel c lies 7 above channel 0, so swapped channels show up. Ramp(2,
// 2, 1000, 3) gives 1000, 1007, 1003, 1010.
std::vector<std::int16_t> Ramp(int frames, int channels, int start, int step) {
  std::vector<std::int16_t> v;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) v.push_back(static_cast<std::int16_t>(start + i * step + c * 7));
  return v;
}

TEST_F(MixerTest, GainFollowsHundredthsOfADecibel) {
  // For -1666 the gain is 10^-0.833, about 0.1469, which makes 2938 of 20000. At -10000 the
  // product is 0.2 and rounds to silence.
  struct Case {
    int volume;
    std::int16_t expected;  // 20000 * 10^(volume / 2000), rounded
  } cases[] = {{0, 20000}, {-1, 19977}, {-1666, 2938}, {-10000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    AudioBuffer b = Make(1, 44100, std::vector<std::int16_t>(64, 20000));
    ASSERT_EQ(dev.SetVolume(b, c.volume), AudioResult::Ok);
    ASSERT_EQ(dev.Play(b, true), AudioResult::Ok);
    auto out = dev.Pull(32);
    for (std::int16_t s : out) ASSERT_EQ(s, c.expected);
    dev.ReleaseBuffer(b);
  }
}

TEST_F(MixerTest, VolumesOutsideTheRangeAreRefusedAndTheOldOneKept) {
  AudioBuffer b = Make(2, 44100, Ramp(8, 2, 0, 1));
  ASSERT_EQ(dev.SetVolume(b, -500), AudioResult::Ok);
  // -500 is read back after each refusal, so a value clamped into the range instead of refused
  // would fail too.
  for (int v : {1, 2, -10001, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(dev.SetVolume(b, v), AudioResult::InvalidParam);
    int now = 0;
    ASSERT_EQ(dev.GetVolume(b, &now), AudioResult::Ok);
    EXPECT_EQ(now, -500);
  }
  EXPECT_EQ(dev.SetVolume(b, 0), AudioResult::Ok);
  EXPECT_EQ(dev.SetVolume(b, -10000), AudioResult::Ok);
}

TEST_F(MixerTest, ABufferPlayedOnceStopsAtItsEnd) {
  auto pcm = Ramp(100, 2, 1000, 3);
  AudioBuffer b = Make(2, 44100, pcm);
  ASSERT_EQ(dev.Play(b, false), AudioResult::Ok);
  EXPECT_EQ(Status(b), kAudioPlaying);
  // Fifty frames more than the buffer has. The ramp runs from 1000 to 1304 and holds no zero, so
  // the silence after sample 200 cannot be mistaken for buffer content.
  auto out = dev.Pull(150);
  EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 200), pcm);
  for (std::size_t i = 200; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_EQ(Status(b), 0u);
  // Running out puts the position back at the start, whereas Stop leaves it where it was.
  EXPECT_EQ(Position(b), 0u);
}

TEST_F(MixerTest, ALoopingBufferWrapsAndKeepsPlaying) {
  auto pcm = Ramp(100, 2, -5000, 97);
  AudioBuffer b = Make(2, 44100, pcm);
  ASSERT_EQ(dev.Play(b, true), AudioResult::Ok);
  // Two whole passes of 100 frames and 50 frames of a third, hence the position of 50 frames at 4
  // bytes each.
  auto out = dev.Pull(250);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], pcm[i % pcm.size()]) << i;
  EXPECT_EQ(Status(b), kAudioPlaying | kAudioLooping);
  EXPECT_EQ(Position(b), 50u * 4);
}

TEST_F(MixerTest, PositionAdvancesInTheBuffersOwnBytes) {
  // Pulled frames count at 44100 Hz, positions in source bytes: 10 frames pulled from mono 22050
  // use 5 source frames of 2 bytes, so 10; 5 pulled from stereo 88200 use 10 of 4 bytes, so 40.
  struct Case {
    int channels, rate, pulled;
    std::uint32_t bytes;
  } cases[] = {{2, 44100, 10, 40}, {1, 44100, 10, 20}, {1, 22050, 10, 10}, {2, 11025, 8, 8}, {2, 88200, 5, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    AudioBuffer b = Make(c.channels, c.rate, std::vector<std::int16_t>(1000 * c.channels, 1));
    ASSERT_EQ(dev.Play(b, true), AudioResult::Ok);
    dev.Pull(c.pulled);
    EXPECT_EQ(Position(b), c.bytes);
    // A set position is rounded down to a whole frame; past the end is refused.
    ASSERT_EQ(dev.SetPosition(b, 2 * c.channels + 1), AudioResult::Ok);
    EXPECT_EQ(Position(b), 2u * c.channels);
    // 1000 frames of 2 bytes per channel make this offset exactly the buffer's size, the first one
    // refused.
    EXPECT_EQ(dev.SetPosition(b, 2000 * c.channels), AudioResult::InvalidParam);
    dev.ReleaseBuffer(b);
  }
}

TEST_F(MixerTest, Mono22050ResamplesToTwiceItsLengthOnBothChannels) {
  auto pcm = Ramp(1000, 1, -10000, 20);
  AudioBuffer b = Make(1, 22050, pcm);
  ASSERT_EQ(dev.Play(b, false), AudioResult::Ok);
  auto out = dev.Pull(2100);
  // Source frame i lands on output frame 2i, whose left and right samples are out[4i] and out[4i +
  // 1]. The ramp's step of 20 keeps each mean a whole number.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(out[4 * i], pcm[i]) << i;
    ASSERT_EQ(out[4 * i + 1], pcm[i]) << i;
    // Half way between two frames: their mean.
    if (i + 1 < 1000) {
      ASSERT_EQ(out[4 * i + 2], (pcm[i] + pcm[i + 1]) / 2) << i;
    }
  }
  // The last output frame lies half way past the last source frame, with no neighbour to average
  // with; it must still sound.
  EXPECT_NE(out[2 * 1999], 0);
  for (std::size_t i = 2 * 2000; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_EQ(Status(b), 0u);
}

TEST_F(MixerTest, SumsSaturateToSixteenBits) {
  // 20000 + 12767 is exactly 32767, the largest sum that needs no clamping.
  struct Case {
    std::int16_t a, b, expected;
  } cases[] = {{30000, 30000, 32767}, {-30000, -30000, -32768}, {30000, -30000, 0}, {20000, 12767, 32767}};
  for (const Case& c : cases) {
    AudioBuffer x = Make(1, 44100, std::vector<std::int16_t>(16, c.a));
    AudioBuffer y = Make(1, 44100, std::vector<std::int16_t>(16, c.b));
    dev.Play(x, true);
    dev.Play(y, true);
    for (std::int16_t s : dev.Pull(8)) ASSERT_EQ(s, c.expected) << c.a << " + " << c.b;
    dev.ReleaseBuffer(x);
    dev.ReleaseBuffer(y);
  }
}

TEST_F(MixerTest, PlayOnAPlayingBufferDoesNotRestartIt) {
  AudioBuffer b = Make(2, 44100, Ramp(100, 2, 0, 1));
  dev.Play(b, false);
  dev.Pull(10);
  // The second Play changes the looping flag alone: 10 stereo frames of 4 bytes keep the position
  // at 40.
  ASSERT_EQ(dev.Play(b, true), AudioResult::Ok);
  EXPECT_EQ(Position(b), 40u);
  EXPECT_EQ(Status(b), kAudioPlaying | kAudioLooping);
  ASSERT_EQ(dev.Stop(b), AudioResult::Ok);
  dev.Pull(10);
  EXPECT_EQ(Position(b), 40u);
  EXPECT_EQ(Status(b), 0u);
}

TEST_F(MixerTest, ALockPastTheEndWrapsIntoTwoRegions) {
  AudioBuffer b = Make(2, 44100, std::vector<std::int16_t>(200, 0));  // 400 bytes
  AudioLock lk;
  // 300 + 200 runs 100 bytes past the 400: region1 covers bytes 300 to 399, region2 bytes 0 to 99.
  ASSERT_EQ(dev.Lock(b, 300, 200, false, &lk), AudioResult::Ok);
  EXPECT_EQ(lk.bytes1, 100u);
  EXPECT_EQ(lk.bytes2, 100u);
  ASSERT_NE(lk.region2, nullptr);
  std::vector<std::int16_t> tail(50, 111), head(50, -222);
  std::memcpy(lk.region1, tail.data(), 100);
  std::memcpy(lk.region2, head.data(), 100);
  // Only one lock at a time.
  AudioLock other;
  EXPECT_EQ(dev.Lock(b, 0, 4, false, &other), AudioResult::InvalidCall);
  ASSERT_EQ(dev.Unlock(b, lk), AudioResult::Ok);
  EXPECT_EQ(dev.Unlock(b, lk), AudioResult::InvalidCall);

  dev.Play(b, false);
  auto out = dev.Pull(100);
  // Byte 300 is sample 150, so the tail plays last and the wrapped part first; the 100 samples
  // between were never locked and stay 0.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(out[i], -222) << i;
  for (int i = 50; i < 150; ++i) ASSERT_EQ(out[i], 0) << i;
  for (int i = 150; i < 200; ++i) ASSERT_EQ(out[i], 111) << i;

  // An offset equal to the size is already outside, and a length may not exceed the buffer even
  // though it may wrap.
  struct Bad {
    std::uint32_t offset, bytes;
  } bad[] = {{400, 4}, {0, 0}, {0, 401}, {1000, 1}};
  for (const Bad& c : bad) EXPECT_EQ(dev.Lock(b, c.offset, c.bytes, false, &other), AudioResult::InvalidParam);
}

TEST_F(MixerTest, BuffersOutsideTheFormatAreRefused) {
  // Channels must be 1 or 2, the rate 100 to 200000, and the size a whole, non-zero number of
  // frames: 402 is no multiple of 4, nor 3 of 2.
  AudioBufferDesc bad[] = {{0, 44100, 400}, {3, 44100, 600}, {2, 99, 400}, {2, 200001, 400},
                           {2, 44100, 0}, {2, 44100, 402}, {1, 44100, 3}};
  for (const AudioBufferDesc& d : bad) EXPECT_EQ(dev.CreateBuffer(d), 0u) << d.channels << " " << d.rate << " " << d.bytes;
  EXPECT_NE(dev.CreateBuffer({1, 100, 2}), 0u);
  EXPECT_NE(dev.CreateBuffer({2, 200000, 4, AudioBufferKind::Streaming}), 0u);

  dev.Close();
  EXPECT_EQ(dev.CreateBuffer({2, 44100, 400}), 0u);
  int v = 0;
  EXPECT_EQ(dev.GetVolume(1, &v), AudioResult::NoDevice);
}

TEST(FailingAudioDevice, HasNoOutputAndNoBuffers) {
  FailingAudioDevice dev;
  EXPECT_FALSE(dev.Open());
  EXPECT_EQ(dev.CreateBuffer({2, 44100, 400}), 0u);
  EXPECT_EQ(dev.Play(1, false), AudioResult::NoDevice);
}

}  // namespace
