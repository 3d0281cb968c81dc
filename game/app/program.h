// The program's whole run: start-up, the engine loop, shutdown. main() calls
// it with the SDL platform; tests may call it with the headless one. It
// returns the process's exit code: 0 after a normal run, 1 when the game's
// files cannot be found (the player is told first).
#pragma once

struct PlatformServices;

int RunGame(PlatformServices& platform);
