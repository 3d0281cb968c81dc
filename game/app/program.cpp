// RunGame: the phases of a run (engine, files, subsystems, application), the engine loop, and the shutdown.
#include "game/app/program.h"

#include <string>

#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "engine/resource_pack.h"
#include "framework/resource_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/string_table.h"
#include "framework/updater_list.h"
#include "game/app/app_callbacks.h"
#include "game/app/cursor.h"
#include "game/app/game_engine_host.h"
#include "game/screens/game_gui.h"
#include "game/app/globals.h"
#include "game/screens/main_menu.h"
#include "game/app/murken_app.h"
#include "game/profiles/profile_manager.h"
#include "game/profiles/profiles_file.h"
#include "game/app/settings.h"
#include "game/app/user_folder.h"
#include "gui/gui_effect_flags.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "gui/widgets/widget_window_file.h"
#include "platform/platform.h"

bool CanWorkInWindowedMode = true;

namespace {

GameEngineHost g_engine_host;

// The end of every run, normal or failed: the settings go, then the engine.
int FinishEngine(int code = 0) {
  delete g_Settings;
  g_Settings = nullptr;
  quarn->System_Finish();
  quarn->System_Release();
  Quarn_SetHost(nullptr);
  return code;
}

// The files the first screen cannot do without. With neither a readable
// pack nor these beside the program, nothing could ever be shown: the
// window would stay black for good.
const char* const kFirstScreenFiles[] = {"dialogs\\logogui.txt", "graph\\logo\\KWB_Logo.png"};

// The first of them that cannot be read, or null when all can.
const char* MissingFirstScreenFile() {
  for (const char* name : kFirstScreenFiles) {
    void* data = quarn->Resource_Load(name, nullptr);
    if (!data) return name;
    quarn->Resource_Free(data);
  }
  return nullptr;
}

// The phases of a run, in their order.

// 1 to 5: the engine wired to the platform, its log, and the states it needs
// before anything opens; false when there is no engine at all.
bool StartEngine(PlatformServices& platform) {
  // 1. The engine.
  quarn = Quarn_Create(QUARN_VERSION);
  if (!quarn) {
    platform.window->MessageBox("Morvandine2", "Cannot initialize system", MessageBoxIcon::Error);
    return false;
  }
  Quarn_SetPlatform(PlatformRefs{platform.clock.get(), platform.window.get(), platform.graphics.get()});
  Quarn_SetHost(&g_engine_host);

  // 2. The log, started afresh in the player's folder beside the settings.
  quarn->System_SetStateString(QUARN_LOGFILE, UserFilePath("Morvandine2.log").c_str());
  ReportUserFolder();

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
  return true;
}

// 6 to 9: the settings, the pack, the texts; false (the player told why)
// when the first screen's files cannot be read.
bool OpenGameFiles(PlatformServices& platform) {
  // 6. Settings: read, pushed into the engine, and written back whole.
  g_Settings = new CSettings();
  g_Settings->Init();
  g_Settings->Save();

  // 7. The assets' pack; without it every file comes from disk.
  delete g_ResourcePack;  // a second run in one process opens it afresh
  g_ResourcePack = new CResourcePack();
  if (!g_ResourcePack->Open()) quarn->System_Log("Error: resource pack init failure");
  if (const char* missing = MissingFirstScreenFile()) {
    // Told before any window opens (the log's error lines reach standard
    // error too), and the run ends as a failure.
    const std::string text = std::string("The game's files cannot be found or read (") + missing +
                             " is missing): data.bin is damaged or absent and the files are not beside the program. "
                             "Please reinstall the game.";
    quarn->System_Log("Error: %s", text.c_str());
    platform.window->MessageBox("Morvandine 2", text, MessageBoxIcon::Error);
    return false;
  }

  // 8. The texts, before the window: its failure box is translated.
  delete g_StringTable;
  g_StringTable = new CStringTable();
  g_StringTable->Load();

  // 9.
  quarn->System_SetStateBool(QUARN_LINEARFILTER, false);

  // A profiles file that is there but cannot be read is never written over
  // in this run (CProfileManager::Load); the player hears of it now, before
  // the window opens, since a box over a full-screen window would hide the
  // game behind it.
  const std::string notice = UnreadableProfilesNotice();
  if (!notice.empty()) platform.window->MessageBox("Morvandine2", notice, MessageBoxIcon::Warning);
  return true;
}

// 11: the widget toolkit, the caches, the players, the pointer and the sound.
void CreateSubsystems(PlatformServices& platform) {
  // The widget toolkit's objects before anything builds widgets, the
  // asset cache before anything that loads files.
  g_RenderQueue = new CRenderQueue();
  g_WidgetManager = new CWidgetManager();
  g_UpdaterList = new CUpdaterList();
  g_GuiEffects = GuiEffectFlags{true, true, true};
  SetWidgetWindowReader(&ReadWidgetWindowFile);
  g_ResourceManager = new CResourceManager();
  // The level table and the players, before any screen asks for them.
  g_ProfileManager = new CProfileManager();
  g_ProfileManager->Load();
  // The pointer and the wide-screen borders, ready before the first frame.
  g_Cursor = new CCursor();
  g_Cursor->Init();
  // The sound manager comes last; without a sound device the game runs silently.
  g_SoundManager = new CSoundManager(platform.audio.get());
  g_SoundManager->SetVolumeSource([] {
    return g_Settings ? SoundVolumes{g_Settings->MusicVol, g_Settings->SoundVol} : SoundVolumes{};
  });
  if (!g_SoundManager->Init()) quarn->System_Log("Error: sound init failure");
}

// 12, 13: the engine's callbacks, the run's first state, the application.
void InstallApplication() {
  quarn->System_SetStateFunc(QUARN_ONFRAME, AppFrameFunc);
  quarn->System_SetStateFunc(QUARN_ONRENDER, AppRenderFunc);
  quarn->System_SetStateFunc(QUARN_ONDEVICERESTORED, AppDeviceRestoredFunc);
  quarn->System_SetStateFunc(QUARN_ONFOCUSLOST, AppFocusLostFunc);
  quarn->System_SetStateFunc(QUARN_ONFOCUSGAINED, AppFocusGainedFunc);

  // A run starts as a process does: no exit asked for yet, and the next
  // menu is the first one (a second run in one process, as tests make,
  // must not end at its first frame on the last run's exit).
  g_ExitRequested = false;
  g_FirstMenuShow = true;

  // 13. The volume setter applies the sound volumes in the first frame.
  SetGameScreenFactory(&CGameGUI::Create);
  g_App = new CMurkenApp();
  g_UpdaterList->Add(&g_App->volumeSetter);
}

// The shutdown, in the order the run's parts depend on each other.
void ShutDown() {
  quarn->System_SetStateFunc(QUARN_ONFRAME, nullptr);
  quarn->System_SetStateFunc(QUARN_ONRENDER, nullptr);
  quarn->System_SetStateFunc(QUARN_ONDEVICERESTORED, nullptr);

  // 2. Every window and everything in it.
  g_WidgetManager->DestroyAll();
  delete g_WidgetManager;
  g_WidgetManager = nullptr;

  // 3.
  delete g_Cursor;
  g_Cursor = nullptr;

  // 4. The players' last changes (coins, records, play time) reach the file.
  if (!g_ProfileManager->profiles.empty()) g_ProfileManager->Save();
  g_ProfileManager->Clear();
  delete g_ProfileManager;
  g_ProfileManager = nullptr;

  // 5. The music thread stops before the raw files it streams from go.
  g_SoundManager->Shutdown();
  delete g_SoundManager;
  g_SoundManager = nullptr;

  // 6. Its screens' windows went with the widget manager.
  g_UpdaterList->Remove(&g_App->volumeSetter);
  delete g_App;
  g_App = nullptr;

  // 7, 8.
  delete g_RenderQueue;
  g_RenderQueue = nullptr;
  g_UpdaterList->Clear();
  delete g_UpdaterList;
  g_UpdaterList = nullptr;

  // 9. Every cached resource goes, after everything that draws with them.
  delete g_ResourceManager;
  g_ResourceManager = nullptr;
}

}  // namespace

int RunGame(PlatformServices& platform) {
  if (!StartEngine(platform)) return 0;
  if (!OpenGameFiles(platform)) return FinishEngine(1);

  // 10.
  if (!quarn->System_Initiate()) {
    platform.window->MessageBox("Tindle", "Cannot initialize system, please reinstall", MessageBoxIcon::Error);
    return FinishEngine();
  }

  CreateSubsystems(platform);
  InstallApplication();

  // 14.
  g_App->logo.Run();

  // 15.
  quarn->System_Log("quarn->System_Start();");
  quarn->System_Start();

  ShutDown();

  // 10, 11. No final save: the file is written whenever something changes.
  return FinishEngine();
}
