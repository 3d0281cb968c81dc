// File fields of the engine object: the path buffer, the registered zip packs,
// the current folder search, the ini result buffer and the folder-listing
// cache behind case-insensitive disk lookups.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <vector>

#include "engine/folder_cache.h"

struct ZipPackNode {
  std::string path;      // absolute path in upper case (the key of the list)
  std::string password;  // empty when none
};

struct FolderSearchEntry {
  std::string name;
  bool is_folder = false;
};

struct ResourceState {
  std::string path_buffer;   // result of Resource_MakePath
  std::string ini_result;    // result of Ini_GetString
  std::list<ZipPackNode> zip_packs;  // newest first

  // One folder search at a time, shared by FindFile and FindFolder: the
  // entries of the folder that match the wildcard, and the next one to hand out.
  bool searching = false;
  std::vector<FolderSearchEntry> search;
  std::size_t search_next = 0;
  std::string found;  // the bare name last returned

  // Closes the folder search; FindFile/FindFolder(null) then return null.
  void EndSearch() {
    searching = false;
    search.clear();
    search_next = 0;
  }

  FolderCache folders;
};
