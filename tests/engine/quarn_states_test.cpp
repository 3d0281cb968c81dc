// Engine states: defaults, round trips, and the settings that are refused
// once the window or device exists.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

// One row of a defaults table. The id is streamed after each expectation, so a failure inside the
// loop tells which state was wrong.
struct BoolDefault {
  BoolStateId id;
  bool value;
};
struct IntDefault {
  IntStateId id;
  int value;
};

// Creates the engine directly instead of through the fixture, so no state has been set before the
// reads. The checks are EXPECTs, which carry on after a failure, so the release at the end is
// still reached.
TEST(QuarnStates, DefaultsOfAFreshEngine) {
  Quarn* q = Quarn_Create(QUARN_VERSION);
  const BoolDefault bools[] = {
      {QUARN_WINDOWED, false},        {QUARN_DEPTHBUFFER, false}, {QUARN_LINEARFILTER, true},
      {QUARN_ENGINESOUND, true},      {QUARN_RUNWHILEINACTIVE, false}, {QUARN_HIDECURSOR, true},
      {QUARN_SPLASH, true},           {QUARN_ALLOWWIDESCREEN, false},  {QUARN_DEPTHTEST, true},
  };
  for (const auto& b : bools) EXPECT_EQ(q->System_GetStateBool(b.id), b.value) << b.id;
  const IntDefault ints[] = {
      {QUARN_SCREENWIDTH, 800}, {QUARN_SCREENHEIGHT, 600},  {QUARN_BITSPERPIXEL, 32},
      {QUARN_SAMPLERATE, 44100}, {QUARN_EFFECTVOLUME, 100}, {QUARN_MUSICVOLUME, 100},
      {QUARN_STREAMVOLUME, 100}, {QUARN_FRAMERATE, 0},      {QUARN_POWERSTATUS, QUARN_POWER_UNKNOWN},
  };
  for (const auto& i : ints) EXPECT_EQ(q->System_GetStateInt(i.id), i.value) << i.id;
  EXPECT_STREQ(q->System_GetStateString(QUARN_TITLE), "Quarn");
  EXPECT_EQ(q->System_GetStateString(QUARN_ICON), nullptr);
  EXPECT_EQ(q->System_GetStateString(QUARN_INIFILE), nullptr);
  EXPECT_EQ(q->System_GetStateString(QUARN_LOGFILE), nullptr);
  for (FuncStateId f : {QUARN_ONFRAME, QUARN_ONRENDER, QUARN_ONFOCUSLOST, QUARN_ONFOCUSGAINED,
                        QUARN_ONDEVICERESTORED, QUARN_ONEXITREQUEST})
    EXPECT_EQ(q->System_GetStateFunc(f), nullptr);
  EXPECT_EQ(q->System_GetStateHwnd(QUARN_WINDOW), nullptr);
  q->System_Release();
}

// Only its address matters here: the test stores it, compares it and clears it again with null.
bool Callback() { return false; }

// Both flags are set to the opposite of their defaults (false to true, true to false), so a setter
// that did nothing would fail the reads.
TEST(QuarnStates, RoundTripsAndUnknownIds) {
  Quarn* q = Quarn_Create(QUARN_VERSION);
  q->System_SetStateBool(QUARN_ALLOWWIDESCREEN, true);
  q->System_SetStateBool(QUARN_DEPTHTEST, false);
  EXPECT_TRUE(q->System_GetStateBool(QUARN_ALLOWWIDESCREEN));
  EXPECT_FALSE(q->System_GetStateBool(QUARN_DEPTHTEST));
  q->System_SetStateFunc(QUARN_ONEXITREQUEST, Callback);
  EXPECT_EQ(q->System_GetStateFunc(QUARN_ONEXITREQUEST), &Callback);
  q->System_SetStateFunc(QUARN_ONEXITREQUEST, nullptr);
  EXPECT_EQ(q->System_GetStateFunc(QUARN_ONEXITREQUEST), nullptr);
  // Ids outside an enumeration (14 belongs to none) change nothing.
  q->System_SetStateInt(static_cast<IntStateId>(14), 5);
  q->System_SetStateBool(static_cast<BoolStateId>(17), true);
  EXPECT_EQ(q->System_GetStateInt(static_cast<IntStateId>(14)), 0);
  // Still the default, so the stray write of 5 did not land on this state.
  EXPECT_EQ(q->System_GetStateInt(QUARN_SCREENWIDTH), 800);
  // Power status is read only.
  q->System_SetStateInt(QUARN_POWERSTATUS, 50);
  EXPECT_EQ(q->System_GetStateInt(QUARN_POWERSTATUS), QUARN_POWER_UNKNOWN);
  // The title is kept whole, multi-byte characters included.
  std::string long_title(300, 'x');
  // Two bytes forming one UTF-8 character, which makes the title 302 bytes long; a cut at a
  // shorter length or inside the character would break the comparison.
  long_title += "\xC3\xA9";
  q->System_SetStateString(QUARN_TITLE, long_title.c_str());
  EXPECT_EQ(q->System_GetStateString(QUARN_TITLE), long_title);
  q->System_Release();
}

using QuarnStatesAfterInit = EngineTest;

// The depth buffer is switched on before the start; afterwards each setting is given a different
// value, and the reads must still return the old one.
TEST_F(QuarnStatesAfterInit, DeviceAndWindowSettingsAreFixedOnceCreated) {
  quarn->System_SetStateBool(QUARN_DEPTHBUFFER, true);
  Initiate();
  EXPECT_EQ(quarn->System_GetStateHwnd(QUARN_WINDOW), &window);
  quarn->System_SetStateBool(QUARN_DEPTHBUFFER, false);
  quarn->System_SetStateBool(QUARN_DEPTHTEST, false);
  quarn->System_SetStateInt(QUARN_BITSPERPIXEL, 16);
  quarn->System_SetStateHwnd(QUARN_PARENTWINDOW, &window);
  quarn->System_SetStateHwnd(QUARN_WINDOW, nullptr);
  EXPECT_TRUE(quarn->System_GetStateBool(QUARN_DEPTHBUFFER));
  EXPECT_TRUE(quarn->System_GetStateBool(QUARN_DEPTHTEST));
  EXPECT_EQ(quarn->System_GetStateInt(QUARN_BITSPERPIXEL), 32);
  EXPECT_EQ(quarn->System_GetStateHwnd(QUARN_PARENTWINDOW), nullptr);
  EXPECT_EQ(quarn->System_GetStateHwnd(QUARN_WINDOW), &window);
  EXPECT_TRUE(device.params.depth_buffer);
  EXPECT_EQ(window.depth_bits, 16);
}

// The depth buffer state keeps what was asked for, yet device and window get none: both flags must
// be on, as in the test above, where the window gets 16 bits.
TEST_F(QuarnStatesAfterInit, ADepthBufferWithoutTheDepthTestIsNotMade) {
  quarn->System_SetStateBool(QUARN_DEPTHBUFFER, true);
  quarn->System_SetStateBool(QUARN_DEPTHTEST, false);
  Initiate();
  EXPECT_TRUE(quarn->System_GetStateBool(QUARN_DEPTHBUFFER));
  EXPECT_FALSE(device.params.depth_buffer);
  EXPECT_EQ(window.depth_bits, 0);
}

TEST_F(QuarnStatesAfterInit, TitleReachesTheOpenWindow) {
  Initiate();
  // Each hex escape runs until the first character that is not a hex digit. The space and the "t"
  // end theirs; a letter from a to f there would be absorbed.
  quarn->System_SetStateString(QUARN_TITLE, "Morvandine 2 \xE2\x80\x94 \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(window.title, "Morvandine 2 \xE2\x80\x94 \xC3\xA9t\xC3\xA9");
}

TEST_F(QuarnStatesAfterInit, PowerStatusFromThePlatform) {
  struct Case {
    PowerInfo info;
    int expected;
  };
  // The rows show the precedence: a false first flag gives unknown, a true second flag gives mains
  // even with 80 present, and otherwise the number itself is returned unless it is -1.
  const Case cases[] = {
      {{false, false, -1}, QUARN_POWER_UNKNOWN},
      {{true, true, 80}, QUARN_POWER_MAINS},
      {{true, false, 57}, 57},
      {{true, false, -1}, QUARN_POWER_UNKNOWN},
  };
  for (const Case& c : cases) {
    // Set before the start, so that a status read during initiation already sees this row.
    window.power = c.info;
    ASSERT_TRUE(quarn->System_Initiate());
    EXPECT_EQ(quarn->System_GetStateInt(QUARN_POWERSTATUS), c.expected);
    // Ends this round so that the next row goes through a full start again.
    quarn->System_Finish();
  }
}

}  // namespace
