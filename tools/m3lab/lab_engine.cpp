// The lab's engine: the headless platform wired in, the program folder opened, and all of it closed again.
#include "tools/m3lab/lab_engine.h"

#include <cstdio>
#include <filesystem>

#include "engine/narrow_wide.h"
#include "engine/quarn.h"
#include "engine/quarn_impl.h"
#include "engine/quarn_wiring.h"
#include "engine/resource_pack.h"
#include "framework/resource_manager.h"

bool LabEngine::Open(const std::string& dataDir, std::string* error) {
  std::error_code ec;
  if (!dataDir.empty() && !std::filesystem::is_directory(dataDir, ec)) {
    *error = "--data: \"" + dataDir + "\" is not a folder";
    return false;
  }
  Quarn_SetPlatform(PlatformRefs{&clock_, &window_, &device_});
  // The board's own complaints reach the user; its chatter does not.
  Quarn_SetLogSink([](const std::string& line) {
    if (line.rfind("Error", 0) == 0) std::fprintf(stderr, "m3lab: %s\n", line.c_str());
  });
  quarn = Quarn_Create(QUARN_VERSION);
  if (!quarn) {
    *error = "cannot create the engine";
    return false;
  }
  open_ = true;
  if (!dataDir.empty()) {
    auto* impl = static_cast<Quarn_Impl*>(quarn);
    std::string folder = std::filesystem::absolute(dataDir, ec).string();
    if (folder.empty()) folder = dataDir;
    if (folder.back() != '/') folder += '/';
    impl->app_path = folder;
    impl->app_path_w = ToWide(folder);
  }
  quarn->System_SetStateBool(QUARN_SPLASH, false);
  quarn->System_SetStateBool(QUARN_ENGINESOUND, false);
  quarn->System_SetStateBool(QUARN_WINDOWED, true);
  quarn->System_SetStateInt(QUARN_SCREENWIDTH, 1024);
  quarn->System_SetStateInt(QUARN_SCREENHEIGHT, 768);

  // Without the pack every file comes from the folder, as in the game.
  delete g_ResourcePack;
  g_ResourcePack = new CResourcePack();
  g_ResourcePack->Open();
  if (!quarn->System_Initiate()) {
    *error = std::string("cannot start the headless engine: ") + quarn->System_GetErrorMessage();
    return false;
  }
  g_ResourceManager = new CResourceManager();
  return true;
}

LabEngine::~LabEngine() {
  delete g_ResourceManager;
  g_ResourceManager = nullptr;
  if (open_ && quarn) {
    quarn->System_Finish();
    quarn->System_Release();
  }
  quarn = nullptr;
  delete g_ResourcePack;
  g_ResourcePack = nullptr;
  Quarn_SetLogSink(nullptr);
  Quarn_SetPlatform(PlatformRefs{});
}
