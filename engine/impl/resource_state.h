// File fields of the engine object: path buffer, registered zip packs, the
// current folder search, the ini result buffer.
#pragma once

#include <string>

struct ResourceState {
  std::string path_buffer;   // result of Resource_MakePath
  std::string ini_result;    // result of Ini_GetString
};
