// Where the player's files live, and the one log line when that is not the
// per-user folder.
#include "game/app/user_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/quarn.h"

namespace {

// The XDG rule: a relative value is as good as none.
std::string AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable, an empty one and a relative one all count as none: the first byte of an
  // empty value is its terminator, not '/'.
  if (!v || v[0] != '/') return std::string();
  return v;
}

// Without an engine, or when it gives no path, the folder is "./", so the string is never empty
// when back() reads it.
std::string ProgramFolder() {
  const char* program = quarn ? quarn->Resource_MakePath(nullptr) : nullptr;
  std::string folder = program && *program ? program : "./";
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string UserDataFolder(std::string* why) {
  std::string base = AbsoluteEnv("XDG_DATA_HOME");
  if (base.empty()) {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
      if (why) *why = "neither XDG_DATA_HOME nor HOME names an absolute folder";
      return std::string();
    }
    base = home + "/.local/share";
  }
  std::filesystem::path folder = std::filesystem::path(base) / "Morvandine2";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // create_directories also returns false for a folder that already exists, so success is judged
  // by ec and by what is really there. A plain file under that name ends in *why.
  if (!ec && std::filesystem::is_directory(folder, ec)) return folder.string() + "/";
  if (why) *why = folder.string() + ": " + (ec ? ec.message() : std::string("not a folder"));
  return std::string();
}

std::string UserFilePath(const std::string& name) {
  std::string folder = UserDataFolder();
  // Both folders end in '/', so the name can be appended as it is.
  if (folder.empty()) folder = ProgramFolder();
  return folder + name;
}

void ReportUserFolder() {
  std::string why;
  // Asking for the folder also tries to create it.
  if (!UserDataFolder(&why).empty() || !quarn) return;
  quarn->System_Log("Cannot make the per-user folder (%s): Settings.dat, Profiles.dat and the log are kept beside "
                    "the program in %s",
                    why.c_str(), ProgramFolder().c_str());
}
