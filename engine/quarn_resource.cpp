// Resource files, paths, folder search and zip-pack registration.
//
// Names: relative asset names use backslashes, as the game spells them. The
// pack is asked first with the name exactly as given; on disk every backslash
// becomes a slash (the reverse of what a Windows build does with forward
// slashes) and a relative name that does not exist as spelled is matched
// again ignoring ASCII case, folder by folder (FolderCache). Absolute names
// start with '/' or '\'; a name with a drive letter counts as absolute too and
// simply is not found here.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include <minizip/unzip.h>

#include "engine/narrow_wide.h"
#include "engine/quarn_impl.h"
#include "engine/resource_pack.h"

namespace {

bool IsAbsoluteName(const char* name) {
  return name[0] == '\\' || name[0] == '/' || (name[0] != '\0' && name[1] == ':');
}

// "C:\..." names exist only on Windows; here they must not be opened
// relative to the working folder.
bool IsDriveName(const char* name) { return name[0] != '\0' && name[1] == ':'; }

void BackslashesToSlashes(std::string& s) {
  std::replace(s.begin(), s.end(), '\\', '/');
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}


// Windows wildcard matching: '*' any run, '?' one character, ASCII case
// ignored; "*.*" matches every name, dotted or not.
bool WildcardMatch(const char* pat, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  while (*name) {
    if (*pat == '*') {
      star = pat++;
      resume = name;
    } else if (*pat == '?' || (*pat && fold(*pat) == fold(*name))) {
      ++pat;
      ++name;
    } else if (star) {
      pat = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pat == '*') ++pat;
  return *pat == '\0';
}

// The read function of registered zip packs: their bytes are stored XORed
// with the pack key.
uLong ZCALLBACK Quarn_PackReadScrambled(voidpf, voidpf stream, void* buf, uLong size) {
  size_t got = std::fread(buf, 1, size, static_cast<std::FILE*>(stream));
  PackDescramble(buf, buf, got);
  return static_cast<uLong>(got);
}

}  // namespace

// The path rule of Resource_MakePath as a value: program folder for null,
// absolute names as given, else folder + name, case-resolved on disk.
static std::string MakeDiskPath(Quarn_Impl& q, const char* filename) {
  if (!filename) return q.app_path;
  std::string name = filename;
  BackslashesToSlashes(name);
  if (IsAbsoluteName(filename)) return name;
  return q.res.folders.Resolve(q.app_path, name);
}

char* Quarn_Impl::Resource_MakePath(const char* filename) {
  res.path_buffer = MakeDiskPath(*this, filename);
  return res.path_buffer.data();
}

std::wstring Quarn_Impl::Resource_MakePathW(const wchar_t* filename) {
  if (!filename || !*filename) return app_path_w;
  std::string narrow = ToNarrow(filename);
  return ToWide(MakeDiskPath(*this, narrow.c_str()));
}

void* Quarn_Impl::Resource_Load(const char* filename, std::uint32_t* size) {
  if (!filename || !*filename) {
    _SetError("Can't load resource: %s", "");
    return nullptr;
  }
  if (!IsAbsoluteName(filename) && g_ResourcePack) {
    if (void* block = g_ResourcePack->ReadFile(filename, size)) return block;
  }

  std::string path = MakeDiskPath(*this, filename);
  int fd = IsDriveName(filename) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  void* block = nullptr;
  bool ok = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 0xFFFFFFFFll;
  if (ok) {
    const size_t n = static_cast<size_t>(st.st_size);
    block = std::malloc(n ? n : 1);  // an empty file is a valid, empty block
    ok = block != nullptr;
    for (size_t done = 0; ok && done < n;) {
      ssize_t r = ::read(fd, static_cast<char*>(block) + done, n - done);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) ok = false;
      else done += static_cast<size_t>(r);
    }
    if (ok && size) *size = static_cast<std::uint32_t>(n);
  }
  if (fd >= 0) ::close(fd);
  if (!ok) {
    std::free(block);
    _SetError("Can't load resource: %s", filename);
    return nullptr;
  }
  return block;
}

void Quarn_Impl::Resource_Free(void* res_block) { std::free(res_block); }

// Starts a search (wildcard) or continues the open one (null), handing out
// the next entry of the wanted kind; the search closes when none is left.
static char* FindNext(Quarn_Impl& q, const char* wildcard, bool want_folder) {
  ResourceState& r = q.res;
  if (wildcard) {
    r.EndSearch();
    std::string path = MakeDiskPath(q, wildcard);
    size_t slash = path.rfind('/');
    if (!IsDriveName(wildcard) && slash != std::string::npos) {
      std::string folder = path.substr(0, slash + 1);
      std::string pattern = path.substr(slash + 1);
      if (pattern == "*.*") pattern = "*";
      if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
          if (!WildcardMatch(pattern.c_str(), e->d_name)) continue;
          struct stat st {};
          if (stat((folder + e->d_name).c_str(), &st) != 0) continue;
          r.search.push_back({e->d_name, S_ISDIR(st.st_mode)});
        }
        closedir(d);
      }
      // A fixed order keeps runs repeatable whatever the file system returns.
      std::sort(r.search.begin(), r.search.end(),
                [](const FolderSearchEntry& a, const FolderSearchEntry& b) { return a.name < b.name; });
      r.searching = true;
    }
  }
  if (!r.searching) return nullptr;
  while (r.search_next < r.search.size()) {
    const FolderSearchEntry& e = r.search[r.search_next++];
    if (e.is_folder != want_folder) continue;
    if (e.is_folder && (e.name == "." || e.name == "..")) continue;
    r.found = e.name;
    return r.found.data();
  }
  r.EndSearch();
  return nullptr;
}

char* Quarn_Impl::Resource_FindFile(const char* wildcard) { return FindNext(*this, wildcard, false); }
char* Quarn_Impl::Resource_FindFolder(const char* wildcard) { return FindNext(*this, wildcard, true); }

bool Quarn_Impl::Resource_RegisterPack(const char* filename, const char* password) {
  if (!filename || !*filename || IsDriveName(filename)) return false;
  std::string path = MakeDiskPath(*this, filename);
  std::string key = UpperAscii(path);
  for (const ZipPackNode& n : res.zip_packs)
    if (n.path == key) return false;
  zlib_filefunc64_def io;
  fill_fopen64_filefunc(&io);
  io.zread_file = Quarn_PackReadScrambled;
  unzFile zip = unzOpen2_64(path.c_str(), &io);
  if (!zip) return false;
  unzClose(zip);
  res.zip_packs.push_front({key, password ? password : ""});
  return true;
}

void Quarn_Impl::Resource_UnregisterPack(const char* filename) {
  if (!filename || !*filename) return;
  std::string key = UpperAscii(MakeDiskPath(*this, filename));
  res.zip_packs.remove_if([&](const ZipPackNode& n) { return n.path == key; });
}

void Quarn_Impl::Resource_UnregisterAllPacks() { res.zip_packs.clear(); }
