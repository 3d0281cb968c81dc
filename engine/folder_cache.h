// FolderCache: maps an asset name spelled in any letter case onto the file
// that exists on a case-sensitive disk ("Graph/Cursor.PNG" -> "graph/cursor.png").
//
// Resolve walks the relative part component by component under a base folder
// that is known to exist. A component found as spelled is kept; otherwise the
// first folder entry (in byte order) equal to it ignoring ASCII case is used;
// when nothing matches, the rest is appended as spelled (so a path to a file
// about to be created still comes back usable). The fast path is a single
// stat of the full path when it exists as spelled.
//
// Folder listings are cached and re-read only when the folder's modification
// time changes, so a miss costs a stat per component, not a directory scan.
// Not thread-safe; the engine uses it from the main thread.
#pragma once

#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>

class FolderCache {
 public:
  // base: an existing folder ending with '/'; rel: slash-separated, relative.
  std::string Resolve(const std::string& base, const std::string& rel);
  void Clear() { folders_.clear(); }

 private:
  struct Listing {
    timespec mtime{};
    unsigned long long inode = 0;
    std::unordered_set<std::string> names;                        // names present
    std::unordered_map<std::string, std::string> folded_to_name;  // lower case -> first name
  };
  const Listing* Get(const std::string& folder);
  std::unordered_map<std::string, Listing> folders_;
};
