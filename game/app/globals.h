// Process-wide flags of the game shell.
#pragma once

// False when the desktop is too small for a 1024x768 window: the game then
// always runs in full screen.
extern bool CanWorkInWindowedMode;

// Set by the main menu's exit confirmation: the frame callback returns it, so
// the engine's loop ends after the frame.
extern bool g_ExitRequested;
