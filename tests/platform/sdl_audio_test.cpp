// The SDL output over the mixer, on SDL's dummy driver (set by the test run).
#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(SdlAudioDevice, OpensOnTheDummyDriverAndReleasesBuffersOnClose) {
  auto dev = CreateSdlAudioDevice();
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(dev->CreateBuffer({2, 44100, 400}), 0u);  // not open yet
  ASSERT_TRUE(dev->Open());
  AudioBuffer b = dev->CreateBuffer({2, 44100, 264600, AudioBufferKind::Streaming});
  ASSERT_NE(b, 0u);
  EXPECT_EQ(dev->Play(b, true), AudioResult::Ok);
  dev->Close();
  std::uint32_t status = 0;
  EXPECT_EQ(dev->GetStatus(b, &status), AudioResult::NoDevice);
  // A second open after a close works again.
  ASSERT_TRUE(dev->Open());
  EXPECT_EQ(dev->GetStatus(b, &status), AudioResult::InvalidCall);
  dev->Close();
}
