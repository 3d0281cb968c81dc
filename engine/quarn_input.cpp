// The input queue, per-frame key bits, mouse position and key names.
#include <algorithm>

#include "engine/quarn_impl.h"
#include "platform/keymap.h"
#include "platform/window.h"

namespace {

// Turns window events into a queue of InputEvent records and keeps the input state that the game
// polls. _QueueInputEvent is the single way in: it sets the pressed and released bits, appends the
// event, then updates the last key, mouse position and wheel total. That state builds up until the
// main loop calls _ResetFrameInput after a frame, so presses between two frames are not lost. The
// mouse position outlives the reset. Most queries read this stored state, while Input_IsKeyHeld
// asks the window at the moment of the call.
const char* KeyNameOf(int key) {
  // The lambda runs once, on the first call, and its static table keeps the returned pointers
  // valid. Every slot starts as "?", so a code without a name never gives null. The index is not
  // checked here; callers must pass 0 to 255.
  static const char* const* kNames = [] {
    static const char* t[256];
    for (auto& n : t) n = "?";
    t[1] = "Left Mouse Button"; t[2] = "Right Mouse Button"; t[4] = "Middle Mouse Button";
    t[8] = "Backspace"; t[9] = "Tab"; t[13] = "Enter"; t[16] = "Shift"; t[17] = "Ctrl"; t[18] = "Alt";
    t[19] = "Pause"; t[20] = "Caps Lock"; t[27] = "Escape"; t[32] = "Space"; t[33] = "Page Up";
    t[34] = "Page Down"; t[35] = "End"; t[36] = "Home"; t[37] = "Left Arrow"; t[38] = "Up Arrow";
    t[39] = "Right Arrow"; t[40] = "Down Arrow"; t[45] = "Insert"; t[46] = "Delete";
    static const char* const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i) t[48 + i] = digits[i];
    static const char* const letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                            "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) t[65 + i] = letters[i];
    t[91] = "Left Win"; t[92] = "Right Win"; t[93] = "Application";
    static const char* const pad[10] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3", "NumPad 4",
                                        "NumPad 5", "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9"};
    for (int i = 0; i < 10; ++i) t[96 + i] = pad[i];
    t[106] = "Multiply"; t[107] = "Add"; t[109] = "Subtract"; t[110] = "Decimal"; t[111] = "Divide";
    static const char* const fkeys[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) t[112 + i] = fkeys[i];
    t[144] = "Num Lock"; t[145] = "Scroll Lock"; t[186] = "Semicolon"; t[187] = "Equals"; t[188] = "Comma";
    t[189] = "Minus"; t[190] = "Period"; t[191] = "Slash"; t[192] = "Grave"; t[219] = "Left bracket";
    t[220] = "Backslash"; t[221] = "Right bracket"; t[222] = "Apostrophe";
    return t;
  }();
  return kNames[key];
}

bool ValidKey(int key) { return key > 0 && key < 256; }

}  // namespace

// For a wheel event, key carries the wheel amount. x and y count only when has_position is true.
void Quarn_Impl::_QueueInputEvent(int type, int key, int flags, int x, int y, bool has_position) {
  InputEvent e;
  e.type = type;
  // Zeroed so that without a window no modifier or lock flag gets set below.
  std::uint8_t kbd[256] = {};
  if (window) window->GetKeyboardState(kbd);

  if (type == INPUT_KEYDOWN || type == INPUT_KEYUP) {
    if (ValidKey(key)) {
      if (type == INPUT_KEYDOWN) {
        // Bit 1 means pressed and bit 2 released since the last reset. They are ORed in, so a
        // quick tap leaves 3 and both queries report it. Auto-repeat does not count as a new
        // press.
        if (!(flags & INPUT_FLAG_REPEAT)) key_bits[key] |= 1;
      } else {
        key_bits[key] |= 2;
      }
    }
    e.chr = KeyToChar(key, kbd);
  }

  if (type == INPUT_MOUSEWHEEL) {
    e.wheel = key;
    e.key = 0;
  } else {
    e.key = key;
    e.wheel = 0;
    if (type == INPUT_MBUTTONDOWN) {
      if (ValidKey(key)) key_bits[key] |= 1;
      if (window) window->SetCapture(true);
      mouse_captured = true;
    } else if (type == INPUT_MBUTTONUP) {
      if (ValidKey(key)) key_bits[key] |= 2;
      if (window) window->SetCapture(false);
      // A release is reported at the stored position, not the one passed in: with the last move at
      // (100, 50), a release at (103, 50) is queued as (100, 50), and the cursor is warped back
      // there.
      Input_SetMousePos(mouse_x, mouse_y);
      x = static_cast<int>(mouse_x);
      y = static_cast<int>(mouse_y);
      mouse_captured = false;
    }
  }

  e.flags = flags;
  // 0x80 marks a key that is down, 0x01 a lock key that is switched on.
  if (kbd[vk::SHIFT] & 0x80) e.flags |= INPUT_FLAG_SHIFT;
  if (kbd[vk::CONTROL] & 0x80) e.flags |= INPUT_FLAG_CTRL;
  if (kbd[vk::MENU] & 0x80) e.flags |= INPUT_FLAG_ALT;
  if (kbd[vk::CAPITAL] & 0x01) e.flags |= INPUT_FLAG_CAPSLOCK;
  if (kbd[vk::SCROLL] & 0x01) e.flags |= INPUT_FLAG_SCROLLLOCK;
  if (kbd[vk::NUMLOCK] & 0x01) e.flags |= INPUT_FLAG_NUMLOCK;

  if (has_position) {
    int w, h;
    GfxInputBounds(&w, &h);
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With w = 800, x = 800 becomes 799.
    x = std::clamp(x, 0, std::max(0, w - 1));
    y = std::clamp(y, 0, std::max(0, h - 1));
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
  } else {
    e.x = mouse_x;
    e.y = mouse_y;
  }

  events.push_back(e);

  if (type == INPUT_KEYDOWN || type == INPUT_MBUTTONDOWN) {
    last_key = e.key;
    last_char = e.chr;
  } else if (type == INPUT_MOUSEMOVE) {
    mouse_x = e.x;
    mouse_y = e.y;
  } else if (type == INPUT_MOUSEWHEEL) {
    wheel += e.wheel;
  }
}

void Quarn_Impl::_ResetFrameInput() {
  std::fill(std::begin(key_bits), std::end(key_bits), 0);
  events.clear();
  last_key = 0;
  last_char = 0;
  wheel = 0;
}

void Quarn_Impl::_InputStart() {
  int x = 0, y = 0;
  if (window) window->GetCursorPos(&x, &y);
  mouse_x = static_cast<float>(x);
  mouse_y = static_cast<float>(y);
  std::fill(std::begin(key_bits), std::end(key_bits), 0);
}

void Quarn_Impl::_TrackMouseOver() {
  // Capture counts as being over the window, so a drag that leaves the client area keeps
  // mouse_over true.
  mouse_over = mouse_captured || (window && window->CursorInClient());
  // The system cursor is hidden over the client area while the game is active.
  if (window) window->ShowCursor(!(active && hide_mouse && mouse_over));
}

void Quarn_Impl::Input_GetMousePos(float* x, float* y) {
  if (x) *x = mouse_x;
  if (y) *y = mouse_y;
}

void Quarn_Impl::Input_SetMousePos(float x, float y) {
  // Only the cursor moves here; mouse_x and mouse_y follow with the next INPUT_MOUSEMOVE event.
  if (window) window->WarpCursor(static_cast<int>(x), static_cast<int>(y));
}

int Quarn_Impl::Input_GetMouseWheel() { return wheel; }
bool Quarn_Impl::Input_IsMouseOver() { return mouse_over; }
bool Quarn_Impl::Input_WasKeyPressed(int key) { return ValidKey(key) && (key_bits[key] & 1); }
bool Quarn_Impl::Input_WasKeyReleased(int key) { return ValidKey(key) && (key_bits[key] & 2); }

bool Quarn_Impl::Input_IsKeyHeld(int key) {
  if (!ValidKey(key) || !window) return false;
  std::uint8_t kbd[256];
  window->GetKeyboardState(kbd);
  return (kbd[key] & 0x80) != 0;
}

const char* Quarn_Impl::Input_GetKeyName(int key) {
  if (key < 0 || key > 255) return "?";
  return KeyNameOf(key);
}

int Quarn_Impl::Input_GetLastKey() { return last_key; }
int Quarn_Impl::Input_GetLastChar() { return last_char; }

// Hands out the oldest event first. A null pointer still discards that event, and the key bits are
// unaffected.
bool Quarn_Impl::Input_PopEvent(InputEvent* event) {
  if (events.empty()) return false;
  if (event) *event = events.front();
  events.pop_front();
  return true;
}
