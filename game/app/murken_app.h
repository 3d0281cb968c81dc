// CMurkenApp: the program's screen sequence, logo -> loading -> game, run
// from the frame callback. One instance, g_App, made at the end of start-up:
//
//   g_App = new CMurkenApp();
//   g_UpdaterList->Add(&g_App->volumeSetter);   // sound volumes on frame one
//   g_App->logo.Run();
//   ... every frame: g_App->Update(dt);
//
// Each step happens once the screen before it stops running; the state never
// goes back. The game screen comes from the factory of game_screen_controller.h.
//
// What it does NOT do: it owns no window (the widget manager does) and never
// ends the loop; the game quits from its own screen.
#pragma once

#include <memory>

#include "framework/updater_list.h"
#include "game/screens/game_screen_controller.h"
#include "game/screens/loading_gui.h"
#include "game/screens/logo_gui.h"

enum AppState {
  APP_STATE_LOGO = 0,
  APP_STATE_LOADING = 1,
  APP_STATE_GAME = 5,
};

class CMurkenApp {
 public:
  // Applies the settings' volumes on the first frame, then leaves the
  // updater list.
  class CSoundVolumeSetter : public CUpdatingObject {
   public:
    void Update(float dt) override;
  };

  CMurkenApp() = default;
  CMurkenApp(const CMurkenApp&) = delete;
  CMurkenApp& operator=(const CMurkenApp&) = delete;

  bool Update(float dt);

  CSoundVolumeSetter volumeSetter;
  int state = APP_STATE_LOGO;
  CLogoGUI logo;
  std::unique_ptr<CGameScreenController> game;  // made when the game screen opens
  CLoadingGUI loading;
};

// Set by RunGame before the engine starts, deleted and cleared at its shutdown; null outside a run.
extern CMurkenApp* g_App;
