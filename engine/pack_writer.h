// WritePack: writes a "data.bin" resource pack (the format CResourcePack
// reads; see engine/resource_pack.h) from files on disk.
//
// Every file becomes one entry under the name given (the game's relative
// name with backslashes). Entries follow the directory in the order given.
// The pack is refused, with a message naming the reason, rather than written
// in a form the reader would reject: no files, an empty file (the format
// cannot hold one), a name of 0 or more than 999 bytes, a repeated name, more
// than 9999 entries, a directory over 1 MiB or a pack over 4 GiB. The output
// appears atomically (temp file + rename); a failure leaves no file behind.
#pragma once

#include <string>
#include <vector>

struct PackSource {
  std::string name;  // as stored, e.g. "graph\\cursor.png"
  std::string path;  // the file to read
};

bool WritePack(const std::vector<PackSource>& files, const std::string& out_path, std::string* error);
