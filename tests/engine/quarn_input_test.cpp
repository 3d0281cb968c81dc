// Input as the frame callback sees it: the queue, flags, characters, key bits,
// mouse clamping and capture, wheel notches, key names.
#include <gtest/gtest.h>

#include "platform/keymap.h"
#include "tests/support/engine_fixture.h"

namespace {

// Events are queued in a scripted window, the engine loop runs for one frame, and the test
// compares what the frame callback saw. RunFrame installs Frame and starts the loop; Frame empties
// the event queue and samples the per-frame state into vectors whose last entries belong to the
// newest frame. The callback is a plain function pointer, so it reaches the running test through
// g_input, which is set from SetUp to TearDown. Push events before RunFrame, and read per-frame
// state from the vectors, because the engine clears it before RunFrame returns.
struct InputTest;
InputTest* g_input = nullptr;

struct InputTest : EngineTest {
  void SetUp() override {
    EngineTest::SetUp();
    g_input = this;
    Initiate();
    // No test here advances the clock by hand; this step moves it on while the loop runs.
    clock.read_step = 1;
  }
  void TearDown() override {
    g_input = nullptr;
    EngineTest::TearDown();
  }
  static bool Frame() {
    InputTest& t = *g_input;
    std::vector<InputEvent> got;
    InputEvent ev;
    while (quarn->Input_PopEvent(&ev)) got.push_back(ev);
    // Stored even when no event came, so every vector gains one entry per frame and their indexes
    // stay in step.
    t.frames.push_back(got);
    // Sampled after the queue was emptied: popping an event does not take back its key bits or its
    // wheel notches.
    t.pressed_a.push_back(quarn->Input_WasKeyPressed('A'));
    t.released_a.push_back(quarn->Input_WasKeyReleased('A'));
    t.wheel.push_back(quarn->Input_GetMouseWheel());
    t.last_key.push_back(quarn->Input_GetLastKey());
    return true;  // one frame per Run
  }
  // Plays what is queued in the window through one frame.
  std::vector<InputEvent> RunFrame() {
    quarn->System_SetStateFunc(QUARN_ONFRAME, Frame);
    quarn->System_Start();
    // Relies on the loop having reached Frame. A queued close or quit can end the loop before any
    // frame, and then there is no new entry to return.
    return frames.back();
  }
  std::vector<std::vector<InputEvent>> frames;
  std::vector<bool> pressed_a;
  std::vector<bool> released_a;
  std::vector<int> wheel;
  std::vector<int> last_key;
};

TEST_F(InputTest, HeldKeyRepeatsWithTheRepeatFlag) {
  window.PushKey('A', true);
  window.PushKey('A', true, true);
  window.PushKey('A', true, true);
  auto evs = RunFrame();
  // Stops the test on a wrong count, since the lines below index the events.
  ASSERT_EQ(evs.size(), 3u);
  EXPECT_EQ(evs[0].type, INPUT_KEYDOWN);
  EXPECT_EQ(evs[0].flags & INPUT_FLAG_REPEAT, 0);
  EXPECT_EQ(evs[1].flags & INPUT_FLAG_REPEAT, INPUT_FLAG_REPEAT);
  EXPECT_EQ(evs[2].flags & INPUT_FLAG_REPEAT, INPUT_FLAG_REPEAT);
  // One fresh press among the repeats is enough to count the key as pressed in this frame.
  EXPECT_TRUE(pressed_a.back());
  EXPECT_EQ(last_key.back(), 'A');
  // Next frame: repeats only, so the key was not pressed again.
  window.PushKey('A', true, true);
  RunFrame();
  EXPECT_FALSE(pressed_a.back());
  EXPECT_FALSE(released_a.back());
  window.PushKey('A', false);
  RunFrame();
  EXPECT_TRUE(released_a.back());
  // The per-frame bits are cleared once the frame is over.
  EXPECT_FALSE(quarn->Input_WasKeyReleased('A'));
}

TEST_F(InputTest, CharactersFollowShiftAndCapsLock) {
  struct Case {
    bool shift, caps;
    int key, chr;
  };
  // Shift and Caps Lock cancel each other for letters, so both together give 'a'. Caps Lock leaves
  // digits alone: '1' stays '1' and only Shift makes it '!'.
  const Case cases[] = {
      {false, false, 'A', 'a'}, {false, true, 'A', 'A'}, {true, true, 'A', 'a'}, {true, false, 'A', 'A'},
      {false, true, '1', '1'},  {true, false, '1', '!'}, {false, false, vk::RETURN, '\r'},
  };
  for (const Case& c : cases) {
    // Held keys and toggles stay as they are in the window between frames, so each case sets both,
    // also to false.
    window.HoldKey(vk::SHIFT, c.shift);
    window.SetToggle(vk::CAPITAL, c.caps);
    window.PushKey(c.key, true);
    auto evs = RunFrame();
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_EQ(evs[0].chr, c.chr) << "shift=" << c.shift << " caps=" << c.caps << " key=" << c.key;
    // The flags report the modifiers even where the character ignores them, as with '1' under Caps
    // Lock.
    EXPECT_EQ((evs[0].flags & INPUT_FLAG_SHIFT) != 0, c.shift);
    EXPECT_EQ((evs[0].flags & INPUT_FLAG_CAPSLOCK) != 0, c.caps);
  }
}

TEST_F(InputTest, KeyEventsCarryTheStoredMousePosition) {
  window.PushMouse(WindowEventType::MouseMove, 300, 200);
  window.PushKey('Q', true);
  WindowEvent caption;
  caption.type = WindowEventType::CaptionDoubleClick;
  window.Push(caption);
  auto evs = RunFrame();
  ASSERT_EQ(evs.size(), 3u);
  EXPECT_EQ(evs[1].x, 300);
  EXPECT_EQ(evs[1].y, 200);
  EXPECT_EQ(evs[2].type, INPUT_CAPTIONDBLCLICK);
  // Unlike the key event, the caption event does not take the stored position: it reports 0, 0
  // while the mouse is still at 300, 200.
  EXPECT_EQ(evs[2].x, 0);
  EXPECT_EQ(evs[2].y, 0);
}

TEST_F(InputTest, MousePositionsAreClampedToTheScreen) {
  window.PushMouse(WindowEventType::MouseMove, -20, 900);
  window.PushMouse(WindowEventType::MouseMove, 2000, -5);
  auto evs = RunFrame();
  ASSERT_EQ(evs.size(), 2u);
  // The screen is 1024 by 768, so the last valid position is 1023, 767. Each axis is clamped by
  // itself: -20 becomes 0 and 900 becomes 767.
  EXPECT_EQ(evs[0].x, 0);
  EXPECT_EQ(evs[0].y, 767);
  EXPECT_EQ(evs[1].x, 1023);
  EXPECT_EQ(evs[1].y, 0);
  float x, y;
  // The engine stores the clamped position of the last move, not the raw 2000, -5.
  quarn->Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 1023);
  EXPECT_EQ(y, 0);
}

TEST_F(InputTest, DoubleClickAndCapture) {
  window.PushMouse(WindowEventType::ButtonDown, 10, 20, QUARN_LBUTTON);
  window.PushMouse(WindowEventType::ButtonUp, 10, 20, QUARN_LBUTTON);
  window.PushMouse(WindowEventType::ButtonDoubleClick, 10, 20, QUARN_LBUTTON);
  window.PushMouse(WindowEventType::ButtonUp, 10, 20, QUARN_LBUTTON);
  window.PushMouse(WindowEventType::ButtonDown, 5, 5, QUARN_RBUTTON);
  window.PushMouse(WindowEventType::ButtonDown, 5, 5, QUARN_MBUTTON);
  auto evs = RunFrame();
  ASSERT_EQ(evs.size(), 6u);
  // A double click has no type of its own: it arrives as a second button down, told apart by the
  // repeat flag.
  const int types[] = {INPUT_MBUTTONDOWN, INPUT_MBUTTONUP, INPUT_MBUTTONDOWN, INPUT_MBUTTONUP, INPUT_MBUTTONDOWN,
                       INPUT_MBUTTONDOWN};
  // The buttons are numbered 1, 2 and 4, for left, right and middle.
  const int keys[] = {1, 1, 1, 1, 2, 4};
  const int repeat[] = {0, 0, INPUT_FLAG_REPEAT, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(evs[i].type, types[i]) << i;
    EXPECT_EQ(evs[i].key, keys[i]) << i;
    EXPECT_EQ(evs[i].flags & INPUT_FLAG_REPEAT, repeat[i]) << i;
  }
  // Every down takes the capture and every up gives it back, the double click included. The right
  // and middle buttons are never released here, so the list ends with two captures in a row.
  EXPECT_EQ(window.capture_calls, (std::vector<bool>{true, false, true, false, true, true}));
}

TEST_F(InputTest, ButtonReleasedOutsideUsesTheLastPositionInside) {
  window.PushMouse(WindowEventType::MouseMove, 500, 400);
  window.PushMouse(WindowEventType::ButtonDown, 500, 400, QUARN_LBUTTON);
  // This release lies beyond the 1024 by 768 screen. Clamping would give 1023, 767, but the event
  // must report 500, 400, and the pointer is moved back there too.
  window.PushMouse(WindowEventType::ButtonUp, 1500, 1200, QUARN_LBUTTON);
  auto evs = RunFrame();
  ASSERT_EQ(evs.size(), 3u);
  EXPECT_EQ(evs[2].x, 500);
  EXPECT_EQ(evs[2].y, 400);
  ASSERT_FALSE(window.warps.empty());
  EXPECT_EQ(window.warps.back(), std::make_pair(500, 400));
}

TEST_F(InputTest, WheelNotchesSumOverTheFrame) {
  for (int i = 0; i < 2; ++i) {
    WindowEvent w;
    w.type = WindowEventType::Wheel;
    w.wheel = -1;
    w.x = 100;
    w.y = 100;
    window.Push(w);
  }
  auto evs = RunFrame();
  ASSERT_EQ(evs.size(), 2u);
  EXPECT_EQ(evs[0].type, INPUT_MOUSEWHEEL);
  EXPECT_EQ(evs[0].wheel, -1);
  EXPECT_EQ(evs[0].key, 0);
  // The two notches stay separate events of -1 each, while the per-frame query returns their sum.
  EXPECT_EQ(wheel.back(), -2);
}

TEST_F(InputTest, KeyQueriesCheckTheirCode) {
  EXPECT_STREQ(quarn->Input_GetKeyName(13), "Enter");
  EXPECT_STREQ(quarn->Input_GetKeyName('Z'), "Z");
  EXPECT_STREQ(quarn->Input_GetKeyName(0x7B), "F12");
  EXPECT_STREQ(quarn->Input_GetKeyName(222), "Apostrophe");
  // Code 3 is within range but has no name, and gets the same answer as a code out of range.
  EXPECT_STREQ(quarn->Input_GetKeyName(3), "?");
  // -1 and 256 lie just outside the codes 0 to 255; the queries must answer for them without
  // failing.
  for (int bad : {-1, 256, 100000}) {
    EXPECT_STREQ(quarn->Input_GetKeyName(bad), "?");
    EXPECT_FALSE(quarn->Input_WasKeyPressed(bad));
    EXPECT_FALSE(quarn->Input_WasKeyReleased(bad));
    EXPECT_FALSE(quarn->Input_IsKeyHeld(bad));
  }
  // A key the window could not map arrives as 0 and marks nothing.
  window.PushKey(0, true);
  auto evs = RunFrame();
  ASSERT_EQ(evs.size(), 1u);
  EXPECT_EQ(evs[0].key, 0);
  EXPECT_EQ(evs[0].chr, 0);
  // No event is pushed and no frame is run: the held state comes from the window at the moment of
  // the call, not from the queue.
  window.HoldKey('K', true);
  EXPECT_TRUE(quarn->Input_IsKeyHeld('K'));
}

}  // namespace
