// quarn_pack: the game's resource pack tool.
//
//   quarn_pack build <folder> <pack> [--skip-empty]
//       packs every file under <folder>; names are the paths relative to it
//       with backslashes ("graph\cursor.png"), as the game asks for them.
//       An empty file stops the build (a pack cannot hold one) unless
//       --skip-empty is given, which leaves it out with a warning.
//   quarn_pack list <pack>                      name, offset, size per line
//   quarn_pack extract <pack> <name> <file>     one entry
//   quarn_pack extract-all <pack> <folder>      every entry, backslashes as folders
//
// Packs are read with the engine's own reader, so a pack this tool lists is a
// pack the game opens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// A pack name as a path under the output folder; empty when the name could
// reach outside it (absolute, "..", empty components).
fs::path SafeRelative(const std::string& name) {
  fs::path rel;
  size_t pos = 0;
  while (true) {
    size_t sep = name.find_first_of("\\/", pos);
    std::string comp = name.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos);
    if (comp.empty() || comp == "." || comp == ".." || (comp.size() >= 2 && comp[1] == ':')) return {};
    rel /= comp;
    if (sep == std::string::npos) return rel;
    pos = sep + 1;
  }
}

int ExtractAll(CResourcePack& p, const std::string& folder) {
  int failures = 0;
  for (const auto& [name, entry] : p.Directory()) {
    fs::path rel = SafeRelative(name);
    if (rel.empty()) {
      std::fprintf(stderr, "quarn_pack: skipped unsafe name %s\n", name.c_str());
      ++failures;
      continue;
    }
    fs::path out = fs::path(folder) / rel;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    if (!WriteEntry(p, name, out)) ++failures;
  }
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
