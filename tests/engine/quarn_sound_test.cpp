// The engine's own sound layer has no library on this platform: every
// operation is inert and returns its documented "nothing" value.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using SoundLayerTest = EngineTest;

TEST_F(SoundLayerTest, EveryOperationIsInertWithoutTheLibrary) {
  Initiate();
  Quarn* q = quarn;
  EXPECT_EQ(q->Effect_Load("sound\\click.ogg", 0), 0u);
  EXPECT_EQ(q->Effect_Play(1), 0u);
  EXPECT_EQ(q->Effect_PlayWith(1, 50, 0, 1.0f, true), 0u);
  EXPECT_EQ(q->Music_Load("music\\a.mod", 0), 0u);
  EXPECT_EQ(q->Music_Play(1, true, 100, -1, -1), 0u);
  EXPECT_EQ(q->Music_GetAmplify(1), -1);
  EXPECT_EQ(q->Music_GetOrderCount(1), -1);
  int order = 7, row = 7;
  EXPECT_FALSE(q->Music_GetOrderRow(1, &order, &row));
  EXPECT_EQ(q->Music_GetInstrumentVolume(1, 0), -1);
  EXPECT_EQ(q->Music_GetTrackVolume(1, 0), -1);
  EXPECT_EQ(q->Stream_Load("music\\a.ogg", 0), 0u);
  EXPECT_EQ(q->Stream_Play(1, false, 100), 0u);
  EXPECT_FALSE(q->Channel_IsActive(1));
  EXPECT_EQ(q->Channel_GetLength(1), -1.0f);
  EXPECT_EQ(q->Channel_GetPosition(1), -1.0f);
  EXPECT_FALSE(q->Channel_IsSliding(1));
  // The setters and controls just do nothing.
  q->Channel_SetVolume(1, 10);
  q->Channel_StopAll();
  q->Music_Free(1);
  q->Stream_Free(1);
  q->Effect_Free(1);
}

TEST_F(SoundLayerTest, SwitchingEngineSoundOnWithAWindowFailsToLoad) {
  Initiate();
  quarn->System_SetStateBool(QUARN_ENGINESOUND, true);
  EXPECT_TRUE(quarn->System_GetStateBool(QUARN_ENGINESOUND));
  EXPECT_STREQ(quarn->System_GetErrorMessage(), "Can't load BASS.DLL");
  // Volumes and the sample rate are plain states while nothing is loaded.
  quarn->System_SetStateInt(QUARN_SAMPLERATE, 22050);
  quarn->System_SetStateInt(QUARN_MUSICVOLUME, 40);
  EXPECT_EQ(quarn->System_GetStateInt(QUARN_SAMPLERATE), 22050);
  EXPECT_EQ(quarn->System_GetStateInt(QUARN_MUSICVOLUME), 40);
}

}  // namespace
