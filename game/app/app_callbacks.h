// The engine callbacks of the game: frame, render, device restored, focus.
#pragma once

bool AppFrameFunc();
bool AppRenderFunc();
bool AppDeviceRestoredFunc();
bool AppFocusLostFunc();
bool AppFocusGainedFunc();
