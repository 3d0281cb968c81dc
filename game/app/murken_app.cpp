// The screen sequence's frame: the logo, then the loading screen, then the game.
#include "game/app/murken_app.h"

#include "engine/quarn.h"
#include "framework/sound/sound_manager.h"

CMurkenApp* g_App = nullptr;

void CMurkenApp::CSoundVolumeSetter::Update(float) {
  if (g_SoundManager) {
    // Silence, almost silence, then the settings: the buffers made before
    // the first frame all end on the settings' values.
    g_SoundManager->SetVolumes(0, 0);
    g_SoundManager->SetVolumes(1, 1);
    g_SoundManager->ApplySettingsVolumes();
  }
  if (g_UpdaterList) g_UpdaterList->Remove(this);
}

bool CMurkenApp::Update(float) {
  switch (state) {
    case APP_STATE_LOGO:
      if (!logo.running) {
        loading.Run();
        state = APP_STATE_LOADING;
      }
      break;
    case APP_STATE_LOADING:
      if (!loading.running) {
        state = APP_STATE_GAME;
        if (g_SoundManager) g_SoundManager->ApplySettingsVolumes();
        if (!game) game.reset(CreateGameScreen());
        if (game) game->Run();
        else quarn->System_Log("Error: no game screen");
      }
      break;
    default:
      break;
  }
  return false;
}
