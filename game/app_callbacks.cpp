#include "game/app_callbacks.h"

#include "engine/quarn.h"
#include "framework/sound_manager.h"

bool AppFrameFunc() {
  // Events not taken here are dropped by the engine at the end of the frame.
  InputEvent ev;
  const float dt = quarn->Timer_GetDelta();
  while (quarn->Input_PopEvent(&ev)) {
  }
  if (g_SoundManager) g_SoundManager->Update(dt);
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
bool AppFocusGainedFunc() {
  // The music thread restores the settings' music volume in its next step.
  if (g_SoundManager) g_SoundManager->RequestMusicVolume();
  return false;
}
