#include "game/app_callbacks.h"

#include "engine/quarn.h"

bool AppFrameFunc() {
  // Events not taken here are dropped by the engine at the end of the frame.
  InputEvent ev;
  while (quarn->Input_PopEvent(&ev)) {
  }
  return false;
}

bool AppRenderFunc() {
  if (!quarn->Gfx_BeginScene(0)) return false;
  quarn->Gfx_Clear(0xFF000000);
  quarn->Gfx_EndScene();
  return false;
}

bool AppDeviceRestoredFunc() { return true; }
bool AppFocusLostFunc() { return false; }
bool AppFocusGainedFunc() { return false; }
