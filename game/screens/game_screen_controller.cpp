// The factory that makes the game screen's controller, set by the program.
#include "game/screens/game_screen_controller.h"

namespace {
GameScreenFactory g_factory = nullptr;
}

void SetGameScreenFactory(GameScreenFactory factory) { g_factory = factory; }

CGameScreenController* CreateGameScreen() { return g_factory ? g_factory() : nullptr; }
