// The program's whole run: start-up, the engine loop, shutdown. main() calls
// it with the SDL platform; tests may call it with the headless one.
#pragma once

struct PlatformServices;

int RunGame(PlatformServices& platform);
