// Writing a whole file so that a reader (or the next start of the game) sees
// either the old content or the new one, never half of each: the bytes go to
// a temp file beside the target ("<name>.tmp-XXXXXX"), are flushed to disk,
// and the temp file is renamed over the target. The target's permission bits
// are kept, with read and write for the owner added so that the game can
// always read back what it wrote (a new file gets 0644).
//
//   bool ok = WriteFileAtomically(path, [&](std::FILE* f) {
//     return std::fputs("hello\n", f) >= 0;
//   });
//
// The writer returns false to abandon the write; then, as on any I/O error,
// the temp file is removed and the old file is left untouched. A process
// killed in the middle of a write leaves its temp file behind:
// RemoveStaleTempFiles, called at start-up, clears those of one target.
//
// What it does NOT do: no locking against other writers, no folder creation,
// no logging (the caller knows what the file is for).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write);

// Removes the temp files a write of path left behind; returns how many.
int RemoveStaleTempFiles(const std::string& path);
