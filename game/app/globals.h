// Process-wide flags of the game shell.
#pragma once

// False when the desktop is too small for a 1024x768 window: the game then
// always runs in full screen. Set by RunGame from the desktop mode at each
// start; true until then.
extern bool CanWorkInWindowedMode;

// Set by the main menu's exit confirmation (and by a menu that cannot be
// shown): the frame callback returns it, so the engine's loop ends after the
// frame. Cleared by RunGame at each start.
extern bool g_ExitRequested;
