// The frame, render, device-restored and focus callbacks the program hands to the engine.
#include "game/app/app_callbacks.h"

#include "engine/quarn.h"
#include "framework/sound/sound_manager.h"
#include "framework/updater_list.h"
#include "game/app/cursor.h"
#include "game/app/globals.h"
#include "game/app/murken_app.h"
#include "game/profiles/profile_manager.h"
#include "game/app/settings.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_manager.h"

bool AppFrameFunc() {
  // Events not taken here are dropped by the engine at the end of the frame.
  InputEvent ev;
  const float dt = quarn->Timer_GetDelta();
  while (quarn->Input_PopEvent(&ev)) {
    // The window-mode hot keys come first; what they take no widget sees.
    if (g_Settings && g_Settings->OnInputEvent(&ev)) continue;
    if (g_WidgetManager) g_WidgetManager->OnInput(ev);
  }
  if (g_UpdaterList) g_UpdaterList->UpdateAll(dt);
  if (g_WidgetManager) g_WidgetManager->Update(dt);
  if (g_App) g_App->Update(dt);
  if (g_Cursor) g_Cursor->Update(dt);
  if (g_SoundManager) g_SoundManager->Update(dt);
  if (g_WidgetManager) {
    g_WidgetManager->DeleteClosedModal();
    g_WidgetManager->DeleteRetiredWindows();
    g_WidgetManager->UpdateModalFlags();
  }
  // A change of video mode happens between frames, once.
  if (g_Settings) g_Settings->ApplyVideoMode();
  // Play time counts for whoever is the current player, on every screen.
  if (g_ProfileManager) g_ProfileManager->AddTotalTime(dt);
  // The exit confirmation ends the engine's loop after this frame.
  return g_ExitRequested;
}

bool AppRenderFunc() {
  if (!quarn->Gfx_BeginScene(0)) return false;
  quarn->Gfx_Clear(0xFF000000);
  if (g_RenderQueue) g_RenderQueue->RenderAll();
  // Last, above everything: the pointer, then the side borders or bars.
  if (g_Cursor) g_Cursor->Render();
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
