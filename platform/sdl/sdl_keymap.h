// SDL key codes to Win32 virtual keys: one table for the whole backend.
// Internal to platform/sdl/.
#pragma once

#include <cstdint>

// SDL_Keycode in, virtual key out; 0 for a key the game has no code for.
int SdlKeyToVk(std::int32_t sdl_keycode);
