// Morvandine 2: the program's entry point. It takes no options and reads no
// environment of its own.
#include "game/app/program.h"
#include "platform/platform.h"

int main() {
  PlatformServices platform = CreateSdlPlatform();
  return RunGame(platform);
}
