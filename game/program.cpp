#include "game/program.h"

#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "engine/resource_pack.h"
#include "framework/resource_manager.h"
#include "framework/sound_manager.h"
#include "framework/string_table.h"
#include "game/app_callbacks.h"
#include "game/game_engine_host.h"
#include "game/globals.h"
#include "game/settings.h"
#include "platform/platform.h"

bool CanWorkInWindowedMode = true;

namespace {
GameEngineHost g_engine_host;
}

int RunGame(PlatformServices& platform) {
  // 1. The engine.
  quarn = Quarn_Create(QUARN_VERSION);
  if (!quarn) {
    platform.window->MessageBox("Morvandine2", "Cannot initialize system", MessageBoxIcon::Error);
    return 0;
  }
  Quarn_SetPlatform(PlatformRefs{platform.clock.get(), platform.window.get(), platform.graphics.get()});
  Quarn_SetHost(&g_engine_host);

  // 2.
  quarn->System_SetStateString(QUARN_LOGFILE, "Morvandine2.log");

  // 4. A window needs a desktop larger than the game in both directions.
  DisplayMode desktop = platform.window->GetDesktopMode();
  CanWorkInWindowedMode = desktop.width > 1024 && desktop.height > 768;

  // 5.
  quarn->System_SetStateString(QUARN_ICON, "101");
  quarn->System_Log("Initial mode:%dx%d -> CanWorkInWindowedMode=%d", desktop.width, desktop.height,
                    CanWorkInWindowedMode ? 1 : 0);
  quarn->System_SetStateString(QUARN_TITLE, "Morvandine 2");
  quarn->System_SetStateBool(QUARN_SPLASH, false);
  quarn->System_SetStateBool(QUARN_ENGINESOUND, false);
  quarn->System_SetStateBool(QUARN_DEPTHBUFFER, true);
  quarn->System_SetStateBool(QUARN_DEPTHTEST, false);
  quarn->System_SetStateInt(QUARN_FRAMERATE, -1);

  // 6. Settings (until they exist: a 1024x768 window where one is allowed).
  quarn->System_SetStateBool(QUARN_WINDOWED, CanWorkInWindowedMode);
  quarn->System_SetStateInt(QUARN_SCREENWIDTH, 1024);
  quarn->System_SetStateInt(QUARN_SCREENHEIGHT, 768);
  quarn->System_SetStateInt(QUARN_BITSPERPIXEL, 32);

  // 7. The assets' pack; without it every file comes from disk.
  delete g_ResourcePack;  // a second run in one process opens it afresh
  g_ResourcePack = new CResourcePack();
  if (!g_ResourcePack->Open()) quarn->System_Log("Error: resource pack init failure");

  // 8. The texts, before the window: its failure box is translated.
  delete g_StringTable;
  g_StringTable = new CStringTable();
  g_StringTable->Load();

  // 9.
  quarn->System_SetStateBool(QUARN_LINEARFILTER, false);

  // 10.
  if (!quarn->System_Initiate()) {
    platform.window->MessageBox("Tindle", "Cannot initialize system, please reinstall", MessageBoxIcon::Error);
    quarn->System_Finish();
    quarn->System_Release();
    Quarn_SetHost(nullptr);
    return 0;
  }

  // 11. The asset cache, before anything that loads files.
  g_ResourceManager = new CResourceManager();
  // The sound manager comes last; without a sound device the game runs silently.
  g_SoundManager = new CSoundManager(platform.audio.get());
  g_SoundManager->SetVolumeSource([] {
    return g_Settings ? SoundVolumes{g_Settings->MusicVol, g_Settings->SoundVol} : SoundVolumes{};
  });
  if (!g_SoundManager->Init()) quarn->System_Log("Error: sound init failure");

  // 12.
  quarn->System_SetStateFunc(QUARN_ONFRAME, AppFrameFunc);
  quarn->System_SetStateFunc(QUARN_ONRENDER, AppRenderFunc);
  quarn->System_SetStateFunc(QUARN_ONDEVICERESTORED, AppDeviceRestoredFunc);
  quarn->System_SetStateFunc(QUARN_ONFOCUSLOST, AppFocusLostFunc);
  quarn->System_SetStateFunc(QUARN_ONFOCUSGAINED, AppFocusGainedFunc);

  // 15.
  quarn->System_Log("quarn->System_Start();");
  quarn->System_Start();

  // Shutdown.
  quarn->System_SetStateFunc(QUARN_ONFRAME, nullptr);
  quarn->System_SetStateFunc(QUARN_ONRENDER, nullptr);
  quarn->System_SetStateFunc(QUARN_ONDEVICERESTORED, nullptr);

  // 5. The music thread stops before the raw files it streams from go.
  g_SoundManager->Shutdown();
  delete g_SoundManager;
  g_SoundManager = nullptr;

  // 9. Every cached resource goes, after everything that draws with them.
  delete g_ResourceManager;
  g_ResourceManager = nullptr;

  quarn->System_Finish();
  quarn->System_Release();
  Quarn_SetHost(nullptr);
  return 0;
}
