// Win32 virtual-key codes the game and the engine use, and the key-to-character
// translation of a US keyboard (what ToAscii gives for a VK code under a
// keyboard state). Pure functions: every window backend shares them.
#pragma once

#include <cstdint>

namespace vk {
inline constexpr int LBUTTON = 0x01, RBUTTON = 0x02, MBUTTON = 0x04;
inline constexpr int BACK = 0x08, TAB = 0x09, RETURN = 0x0D;
inline constexpr int SHIFT = 0x10, CONTROL = 0x11, MENU = 0x12, PAUSE = 0x13, CAPITAL = 0x14;
inline constexpr int ESCAPE = 0x1B, SPACE = 0x20, PRIOR = 0x21, NEXT = 0x22, END = 0x23, HOME = 0x24;
inline constexpr int LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28;
inline constexpr int INSERT = 0x2D, DELETE_ = 0x2E;
inline constexpr int LWIN = 0x5B, RWIN = 0x5C, APPS = 0x5D;
inline constexpr int NUMPAD0 = 0x60, MULTIPLY = 0x6A, ADD = 0x6B, SUBTRACT = 0x6D, DECIMAL = 0x6E, DIVIDE = 0x6F;
inline constexpr int F1 = 0x70, F4 = 0x73, F12 = 0x7B;
inline constexpr int NUMLOCK = 0x90, SCROLL = 0x91;
inline constexpr int LSHIFT = 0xA0, RSHIFT = 0xA1, LCONTROL = 0xA2, RCONTROL = 0xA3, LMENU = 0xA4, RMENU = 0xA5;
inline constexpr int OEM_1 = 0xBA, OEM_PLUS = 0xBB, OEM_COMMA = 0xBC, OEM_MINUS = 0xBD, OEM_PERIOD = 0xBE;
inline constexpr int OEM_2 = 0xBF, OEM_3 = 0xC0, OEM_4 = 0xDB, OEM_5 = 0xDC, OEM_6 = 0xDD, OEM_7 = 0xDE;
}  // namespace vk

// The character a key gives under the keyboard state (0x80 down, 0x01
// toggled), as ToAscii does on a US layout: Shift and Caps Lock pick the
// letter case, Ctrl+letter gives 1..26, Alt alone gives nothing extra.
// 0 when the key produces no character.
int KeyToChar(int vk, const std::uint8_t state[256]);
