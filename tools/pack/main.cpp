// quarn_pack: the game's resource pack tool.
//
//   quarn_pack build <folder> <pack> [--skip-empty]
//       packs every file under <folder>; names are the paths relative to it
//       with backslashes ("graph\cursor.png"), as the game asks for them.
//       An empty file stops the build (a pack cannot hold one) unless
//       --skip-empty is given, which leaves it out with a warning.
//   quarn_pack list <pack>                      name, offset, size per line
//   quarn_pack extract <pack> <name> <file>     one entry
//   quarn_pack extract-all <pack> <folder>      every entry, backslashes as folders;
//       never written through a symbolic link found in the folder
//
// Packs are read with the engine's own reader, so a pack this tool lists is a
// pack the game opens.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/pack_writer.h"
#include "engine/resource_pack.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: quarn_pack build <folder> <pack> [--skip-empty]\n"
               "       quarn_pack list <pack>\n"
               "       quarn_pack extract <pack> <name> <file>\n"
               "       quarn_pack extract-all <pack> <folder>\n");
  return 2;
}

int Build(const std::string& folder, const std::string& pack, bool skip_empty) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "quarn_pack: %s is not a folder\n", folder.c_str());
    return 1;
  }
  std::vector<PackSource> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = fs::relative(it->path(), folder, ec).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    if (it->file_size(ec) == 0) {
      if (!skip_empty) {
        std::fprintf(stderr, "quarn_pack: %s is empty; a pack cannot hold empty files\n", name.c_str());
        return 1;
      }
      std::fprintf(stderr, "quarn_pack: warning: left out empty file %s\n", name.c_str());
      continue;
    }
    files.push_back({name, it->path().string()});
  }
  if (ec) {
    std::fprintf(stderr, "quarn_pack: cannot read %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end(), [](const PackSource& a, const PackSource& b) { return a.name < b.name; });
  std::string error;
  if (!WritePack(files, pack, &error)) {
    std::fprintf(stderr, "quarn_pack: %s\n", error.c_str());
    return 1;
  }
  std::printf("%zu files packed into %s\n", files.size(), pack.c_str());
  return 0;
}

bool OpenPack(CResourcePack& p, const std::string& path) {
  if (p.OpenFile(path)) return true;
  std::fprintf(stderr, "quarn_pack: %s is missing or not a valid pack\n", path.c_str());
  return false;
}

bool WriteBytes(int fd, const void* data, std::uint32_t size) {
  const char* p = static_cast<const char*>(data);
  for (std::uint32_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::uint32_t>(n);
  }
  return true;
}

bool WriteEntry(CResourcePack& p, const std::string& name, const fs::path& out) {
  std::uint32_t size = 0;
  void* data = p.ReadFile(name.c_str(), &size);
  if (!data) {
    std::fprintf(stderr, "quarn_pack: no entry named %s\n", name.c_str());
    return false;
  }
  std::FILE* f = std::fopen(out.c_str(), "wb");
  bool ok = f && std::fwrite(data, 1, size, f) == size;
  if (f && std::fclose(f) != 0) ok = false;
  std::free(data);
  if (!ok) std::fprintf(stderr, "quarn_pack: cannot write %s\n", out.c_str());
  return ok;
}

// A pack name split into path components; empty when the name could reach
// outside the output folder (absolute, "..", empty components, a drive).
std::vector<std::string> SafeComponents(const std::string& name) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (true) {
    size_t sep = name.find_first_of("\\/", pos);
    std::string comp = name.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos);
    if (comp.empty() || comp == "." || comp == ".." || (comp.size() >= 2 && comp[1] == ':')) return {};
    parts.push_back(comp);
    if (sep == std::string::npos) return parts;
    pos = sep + 1;
  }
}

// Writes one entry under the folder open as root, walking its folders one by
// one without following a symbolic link: a link already standing in the
// output folder (planted, or left by an earlier run) is never written
// through, and a file already there is replaced, not written into (it may
// be a hard link to a file elsewhere). Returns the reason on failure.
std::string ExtractUnder(int root, const std::vector<std::string>& parts, const void* data, std::uint32_t size) {
  int dir = ::dup(root);
  for (size_t i = 0; dir >= 0 && i + 1 < parts.size(); ++i) {
    ::mkdirat(dir, parts[i].c_str(), 0755);  // an existing one is fine, a link is refused below
    const int next = ::openat(dir, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int why = errno;
    ::close(dir);
    if (next < 0) return parts[i] + (why == ELOOP || why == ENOTDIR ? " is a link or not a folder" : ": " + std::string(std::strerror(why)));
    dir = next;
  }
  if (dir < 0) return std::strerror(errno);
  const char* leaf = parts.back().c_str();
  if (::unlinkat(dir, leaf, 0) != 0 && errno != ENOENT) {
    const std::string why = std::strerror(errno);
    ::close(dir);
    return parts.back() + ": " + why;
  }
  const int fd = ::openat(dir, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  const int why = errno;
  ::close(dir);
  if (fd < 0) return parts.back() + ": " + std::strerror(why);
  const bool ok = WriteBytes(fd, data, size);
  if (::close(fd) != 0 || !ok) return parts.back() + ": cannot write";
  return std::string();
}

int ExtractAll(CResourcePack& p, const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const int root = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    std::fprintf(stderr, "quarn_pack: cannot open the folder %s\n", folder.c_str());
    return 1;
  }
  int failures = 0;
  for (const auto& [name, entry] : p.Directory()) {
    const std::vector<std::string> parts = SafeComponents(name);
    if (parts.empty() || name.find('\0') != std::string::npos) {
      std::fprintf(stderr, "quarn_pack: skipped unsafe name %s\n", name.c_str());
      ++failures;
      continue;
    }
    std::uint32_t size = 0;
    void* data = p.ReadFile(name.c_str(), &size);
    const std::string why = data ? ExtractUnder(root, parts, data, size) : std::string("cannot be read");
    std::free(data);
    if (!why.empty()) {
      std::fprintf(stderr, "quarn_pack: skipped %s: %s\n", name.c_str(), why.c_str());
      ++failures;
    }
  }
  ::close(root);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string cmd = argv[1];
  if (cmd == "build" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "--skip-empty")))
    return Build(argv[2], argv[3], argc == 5);
  CResourcePack pack;
  if (cmd == "list" && argc == 3) {
    if (!OpenPack(pack, argv[2])) return 1;
    for (const auto& [name, entry] : pack.Directory()) std::printf("%s\t%u\t%u\n", name.c_str(), entry.offset, entry.size);
    return 0;
  }
  if (cmd == "extract" && argc == 5) {
    if (!OpenPack(pack, argv[2])) return 1;
    return WriteEntry(pack, argv[3], argv[4]) ? 0 : 1;
  }
  if (cmd == "extract-all" && argc == 4) {
    if (!OpenPack(pack, argv[2])) return 1;
    return ExtractAll(pack, argv[3]);
  }
  return Usage();
}
