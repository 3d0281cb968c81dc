// The SDL key table: SDL key codes to the virtual keys the game knows.
#include "platform/sdl/sdl_keymap.h"

#include <SDL.h>

#include "platform/keymap.h"

// Contiguous key ranges are handled by offset first, and the switch takes the rest. SDL letter
// codes are lowercase ASCII while the virtual keys are uppercase: SDLK_c is 2 past SDLK_a, so it
// gives 'A' + 2, which is 'C'.
int SdlKeyToVk(std::int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + (key - SDLK_F1);
  // SDL numbers the keypad 1 to 9 and then 0, so zero cannot join this range and has its own case
  // below. Keypad 5 gives NUMPAD0 + 1 + 4.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return vk::BACK;
    case SDLK_TAB: return vk::TAB;
    case SDLK_RETURN: return vk::RETURN;
    case SDLK_KP_ENTER: return vk::RETURN;
    // Both sides share one code here. SdlWindow::GetKeyboardState adds the left and right codes
    // itself, from scancodes.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return vk::CONTROL;
    case SDLK_LALT: case SDLK_RALT: return vk::MENU;
    case SDLK_PAUSE: return vk::PAUSE;
    case SDLK_CAPSLOCK: return vk::CAPITAL;
    case SDLK_ESCAPE: return vk::ESCAPE;
    case SDLK_SPACE: return vk::SPACE;
    case SDLK_PAGEUP: return vk::PRIOR;
    case SDLK_PAGEDOWN: return vk::NEXT;
    case SDLK_END: return vk::END;
    case SDLK_HOME: return vk::HOME;
    case SDLK_LEFT: return vk::LEFT;
    case SDLK_UP: return vk::UP;
    case SDLK_RIGHT: return vk::RIGHT;
    case SDLK_DOWN: return vk::DOWN;
    case SDLK_INSERT: return vk::INSERT;
    case SDLK_DELETE: return vk::DELETE_;
    case SDLK_LGUI: return vk::LWIN;
    case SDLK_RGUI: return vk::RWIN;
    case SDLK_APPLICATION: return vk::APPS;
    case SDLK_KP_0: return vk::NUMPAD0;
    case SDLK_KP_MULTIPLY: return vk::MULTIPLY;
    case SDLK_KP_PLUS: return vk::ADD;
    case SDLK_KP_MINUS: return vk::SUBTRACT;
    case SDLK_KP_PERIOD: return vk::DECIMAL;
    case SDLK_KP_DIVIDE: return vk::DIVIDE;
    case SDLK_NUMLOCKCLEAR: return vk::NUMLOCK;
    case SDLK_SCROLLLOCK: return vk::SCROLL;
    case SDLK_SEMICOLON: return vk::OEM_1;
    case SDLK_EQUALS: return vk::OEM_PLUS;
    case SDLK_COMMA: return vk::OEM_COMMA;
    case SDLK_MINUS: return vk::OEM_MINUS;
    case SDLK_PERIOD: return vk::OEM_PERIOD;
    case SDLK_SLASH: return vk::OEM_2;
    case SDLK_BACKQUOTE: return vk::OEM_3;
    case SDLK_LEFTBRACKET: return vk::OEM_4;
    case SDLK_BACKSLASH: return vk::OEM_5;
    case SDLK_RIGHTBRACKET: return vk::OEM_6;
    case SDLK_QUOTE: return vk::OEM_7;
    // PollEvent still delivers such a key, with key 0, while GetKeyboardState leaves it out of its
    // table.
    default: return 0;
  }
}
