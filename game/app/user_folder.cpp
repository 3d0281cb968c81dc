#include "game/app/user_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/quarn.h"

namespace {

// The XDG rule: a relative value is as good as none.
std::string AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return std::string();
  return v;
}

}  // namespace

std::string UserDataFolder() {
  std::string base = AbsoluteEnv("XDG_DATA_HOME");
  if (base.empty()) {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) return std::string();
    base = home + "/.local/share";
  }
  std::filesystem::path folder = std::filesystem::path(base) / "Morvandine2";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return std::string();
  return folder.string() + "/";
}

std::string UserFilePath(const std::string& name) {
  std::string folder = UserDataFolder();
  if (folder.empty()) {
    if (quarn) quarn->System_Log("No per-user folder: %s is kept beside the program", name.c_str());
    const char* program = quarn ? quarn->Resource_MakePath(nullptr) : nullptr;
    folder = program && *program ? program : "./";
    if (folder.back() != '/') folder += '/';
  }
  return folder + name;
}
