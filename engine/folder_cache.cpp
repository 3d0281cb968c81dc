// Case-blind asset name lookup over folder listings, each kept while its folder is unchanged.
#include "engine/folder_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

// Only the ASCII letters change, whatever the locale; other bytes, such as those of UTF-8 names,
// must match exactly.
std::string Fold(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

}  // namespace

// Gives null when the path is not a folder, dropping any listing kept for it. The pointer leads
// into folders_, so it must not be held across a later Get or Clear.
const FolderCache::Listing* FolderCache::Get(const std::string& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    folders_.erase(folder);
    return nullptr;
  }
  auto it = folders_.find(folder);
  // The inode catches a different folder put in the same place with an equal time.
  if (it != folders_.end() && it->second.inode == st.st_ino && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
      it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
    return &it->second;

  Listing listing;
  // The time comes from the stat made before the scan, so a change during the scan that moves the
  // time causes a re-read on the next call.
  listing.mtime = st.st_mtim;
  listing.inode = st.st_ino;
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(std::move(n));
    }
    closedir(d);
  }
  // readdir promises no order; sorting makes the choice between "A.png" and "a.png" stable, with
  // "A.png" winning.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    listing.names.insert(n);
    listing.folded_to_name.emplace(Fold(n), n);  // the first in byte order stays
  }
  return &(folders_[folder] = std::move(listing));
}

std::string FolderCache::Resolve(const std::string& base, const std::string& rel) {
  std::string full = base + rel;
  struct stat st {};
  if (rel.empty() || stat(full.c_str(), &st) == 0) return full;

  std::string out = base;
  size_t pos = 0;
  // The <= admits the empty last component of a path ending in a slash.
  while (pos <= rel.size()) {
    size_t slash = rel.find('/', pos);
    size_t end = slash == std::string::npos ? rel.size() : slash;
    std::string comp = rel.substr(pos, end - pos);
    std::string chosen = comp;
    if (!comp.empty() && comp != "." && comp != "..") {
      const Listing* listing = Get(out);
      if (!listing) return out + rel.substr(pos);
      if (!listing->names.count(comp)) {
        auto f = listing->folded_to_name.find(Fold(comp));
        // Folders already matched keep their corrected spelling: with only "graph" on disk,
        // "Graph/New.png" becomes "graph/New.png".
        if (f == listing->folded_to_name.end()) return out + rel.substr(pos);
        chosen = f->second;
      }
    }
    out += chosen;
    if (slash == std::string::npos) break;
    out += '/';
    pos = slash + 1;
  }
  return out;
}
