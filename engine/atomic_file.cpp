// Whole-file writes through a temp file and a rename, and the clearing of
// temp files that a killed write left.
#include "engine/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr char kTempMark[] = ".tmp-";
constexpr std::size_t kTempLetters = 6;  // mkstemp's XXXXXX

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  std::string tmp = path + kTempMark + std::string(kTempLetters, 'X');
  int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; keep the mode the file had (never one
  // that would lock its owner out), or the usual one.
  struct stat st {};
  const mode_t mode = stat(path.c_str(), &st) == 0 ? ((st.st_mode & 07777) | S_IRUSR | S_IWUSR) : 0644;
  fchmod(fd, mode);
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(tmp.c_str());
    return false;
  }
  bool ok = write(f);
  if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) ok = false;
  if (std::fclose(f) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

int RemoveStaleTempFiles(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string prefix = target.filename().string() + kTempMark;
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kTempLetters || name.compare(0, prefix.size(), prefix) != 0) continue;
    // Only plain files: a folder or a link of that name is somebody else's.
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}
