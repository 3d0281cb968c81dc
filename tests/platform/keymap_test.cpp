// Virtual-key translation of SDL keys, and characters as ToAscii gives them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/keymap.h"
#include "platform/sdl/sdl_keymap.h"

namespace {

TEST(SdlKeyToVk, EveryKeyTheGameUses) {
  struct Case {
    SDL_Keycode sdl;
    int vk;
  };
  const Case cases[] = {
      {SDLK_a, 'A'},          {SDLK_m, 'M'},          {SDLK_z, 'Z'},          {SDLK_0, '0'},
      {SDLK_5, '5'},          {SDLK_9, '9'},          {SDLK_RETURN, vk::RETURN}, {SDLK_KP_ENTER, vk::RETURN},
      {SDLK_ESCAPE, vk::ESCAPE}, {SDLK_BACKSPACE, vk::BACK}, {SDLK_DELETE, vk::DELETE_}, {SDLK_LEFT, vk::LEFT},
      {SDLK_RIGHT, vk::RIGHT}, {SDLK_UP, vk::UP},      {SDLK_DOWN, vk::DOWN},  {SDLK_LSHIFT, vk::SHIFT},
      {SDLK_RSHIFT, vk::SHIFT}, {SDLK_LCTRL, vk::CONTROL}, {SDLK_RCTRL, vk::CONTROL}, {SDLK_LALT, vk::MENU},
      {SDLK_RALT, vk::MENU},  {SDLK_F1, vk::F1},      {SDLK_F4, vk::F4},      {SDLK_F12, vk::F12},
      {SDLK_SPACE, vk::SPACE}, {SDLK_TAB, vk::TAB},   {SDLK_CAPSLOCK, vk::CAPITAL}, {SDLK_KP_0, vk::NUMPAD0},
      {SDLK_KP_7, vk::NUMPAD0 + 7}, {SDLK_MINUS, vk::OEM_MINUS}, {SDLK_QUOTE, vk::OEM_7},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlKeyToVk(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
  // Keys with no code of their own become 0.
  EXPECT_EQ(SdlKeyToVk(SDLK_AUDIOPLAY), 0);
  EXPECT_EQ(SdlKeyToVk(SDLK_F13), 0);
}

TEST(KeyToChar, UsLayoutLikeToAscii) {
  std::uint8_t s[256] = {};
  auto with = [&](std::initializer_list<int> held, std::initializer_list<int> toggled) {
    for (auto& b : s) b = 0;
    for (int k : held) s[k] |= 0x80;
    for (int k : toggled) s[k] |= 0x01;
  };
  with({}, {});
  EXPECT_EQ(KeyToChar('A', s), 'a');
  EXPECT_EQ(KeyToChar(vk::OEM_2, s), '/');
  EXPECT_EQ(KeyToChar(vk::F1, s), 0);
  EXPECT_EQ(KeyToChar(vk::LEFT, s), 0);
  EXPECT_EQ(KeyToChar(vk::BACK, s), 8);
  EXPECT_EQ(KeyToChar(vk::ESCAPE, s), 27);
  with({vk::SHIFT}, {});
  EXPECT_EQ(KeyToChar('A', s), 'A');
  EXPECT_EQ(KeyToChar('2', s), '@');
  EXPECT_EQ(KeyToChar(vk::OEM_2, s), '?');
  with({}, {vk::CAPITAL});
  EXPECT_EQ(KeyToChar('A', s), 'A');
  EXPECT_EQ(KeyToChar('2', s), '2');  // Caps Lock leaves digits alone
  with({vk::SHIFT}, {vk::CAPITAL});
  EXPECT_EQ(KeyToChar('A', s), 'a');
  with({vk::CONTROL}, {});
  EXPECT_EQ(KeyToChar('A', s), 1);
  EXPECT_EQ(KeyToChar('Z', s), 26);
  EXPECT_EQ(KeyToChar('1', s), 0);
  with({vk::LSHIFT}, {});  // only the left key recorded
  EXPECT_EQ(KeyToChar('B', s), 'B');
  with({}, {vk::NUMLOCK});
  EXPECT_EQ(KeyToChar(vk::NUMPAD0 + 3, s), '3');
  with({}, {});
  EXPECT_EQ(KeyToChar(vk::NUMPAD0 + 3, s), 0);
  EXPECT_EQ(KeyToChar(-1, s), 0);
  EXPECT_EQ(KeyToChar(999, s), 0);
}

}  // namespace
