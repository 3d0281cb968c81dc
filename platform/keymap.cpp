// Virtual keys to characters as a US keyboard gives them, with shift and caps lock.
#include "platform/keymap.h"

namespace {

bool Down(const std::uint8_t s[256], int k) { return (s[k] & 0x80) != 0; }

// Unshifted and shifted characters of the US punctuation keys.
struct Punct {
  int vk;
  char plain, shifted;
};
constexpr Punct kPunct[] = {
    {vk::OEM_1, ';', ':'},      {vk::OEM_PLUS, '=', '+'},  {vk::OEM_COMMA, ',', '<'}, {vk::OEM_MINUS, '-', '_'},
    {vk::OEM_PERIOD, '.', '>'}, {vk::OEM_2, '/', '?'},     {vk::OEM_3, '`', '~'},     {vk::OEM_4, '[', '{'},
    {vk::OEM_5, '\\', '|'},     {vk::OEM_6, ']', '}'},     {vk::OEM_7, '\'', '"'},
};

}  // namespace

int KeyToChar(int key, const std::uint8_t s[256]) {
  if (key <= 0 || key > 255) return 0;
  const bool shift = Down(s, vk::SHIFT) || Down(s, vk::LSHIFT) || Down(s, vk::RSHIFT);
  const bool ctrl = Down(s, vk::CONTROL) || Down(s, vk::LCONTROL) || Down(s, vk::RCONTROL);
  const bool alt = Down(s, vk::MENU) || Down(s, vk::LMENU) || Down(s, vk::RMENU);
  const bool caps = (s[vk::CAPITAL] & 0x01) != 0;
  const bool numlock = (s[vk::NUMLOCK] & 0x01) != 0;

  if (ctrl) {
    if (alt) return 0;  // AltGr has nothing on a US layout
    if (key >= 'A' && key <= 'Z') return key - 'A' + 1;
    switch (key) {
      case vk::OEM_4: return 27;
      case vk::OEM_5: return 28;
      case vk::OEM_6: return 29;
      case vk::BACK: return 127;
      case vk::RETURN: return 10;
      case vk::ESCAPE: return 27;
      case vk::SPACE: return ' ';
      default: return 0;
    }
  }

  if (key >= 'A' && key <= 'Z') return (shift != caps) ? key : key - 'A' + 'a';
  if (key >= '0' && key <= '9') {
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    return shift ? kShiftedDigits[key - '0'] : key;
  }
  switch (key) {
    case vk::SPACE: return ' ';
    case vk::RETURN: return '\r';
    case vk::BACK: return '\b';
    case vk::TAB: return '\t';
    case vk::ESCAPE: return 27;
    case vk::MULTIPLY: return '*';
    case vk::ADD: return '+';
    case vk::SUBTRACT: return '-';
    case vk::DIVIDE: return '/';
    case vk::DECIMAL: return numlock ? '.' : 0;
    default: break;
  }
  if (key >= vk::NUMPAD0 && key <= vk::NUMPAD0 + 9) return numlock ? '0' + (key - vk::NUMPAD0) : 0;
  for (const Punct& p : kPunct) {
    if (p.vk == key) return shift ? p.shifted : p.plain;
  }
  return 0;
}
