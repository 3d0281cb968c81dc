// CResourcePack: the game's assets in one file, "data.bin" beside the program.
//
// Layout (u32 little-endian):  [L][directory block, L bytes][contents...]
//   directory block: [N] then N records [offset][size][name length n][name, n bytes]
//   offsets count from the start of the file; names are the game's relative
//   asset names with backslashes ("graph\cursor.png"), compared exactly.
// The directory block and every entry's contents are XORed with PACK_KEY;
// L itself is stored plain. tools/pack writes this format with the same key.
//
// Open maps the file read-only and checks the whole directory; one bad record
// rejects the whole pack (the game then reads everything from disk). ReadFile
// returns a fresh, unscrambled, malloc'ed copy of one entry that the caller
// frees (Quarn::Resource_Free). Quarn::Resource_Load asks g_ResourcePack
// first for every relative name; callers normally never touch this class.
//
//   g_ResourcePack = new CResourcePack();
//   if (!g_ResourcePack->Open()) quarn->System_Log("Error: resource pack init failure");
//
// Main thread only; the pack is never reopened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// The one-byte scrambling key shared by the reader and the pack tool.
inline constexpr std::uint8_t PACK_KEY = 0xA7;

// Limits the directory must stay within.
inline constexpr std::uint32_t PACK_MAX_DIRECTORY = 0xFFFFF;
inline constexpr std::uint32_t PACK_MAX_ENTRIES = 9999;
inline constexpr std::uint32_t PACK_MAX_NAME = 999;

struct PackEntry {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

class CResourcePack {
 public:
  CResourcePack();
  ~CResourcePack();
  CResourcePack(const CResourcePack&) = delete;
  CResourcePack& operator=(const CResourcePack&) = delete;

  // "data.bin" in the program folder.
  bool Open();
  // A pack file anywhere (the tool, tests).
  bool OpenFile(const std::string& path);
  // A pack image the caller keeps alive for as long as this object reads it.
  bool OpenMemory(const void* data, std::size_t size);

  // Null when the pack is not open or holds no entry of exactly this name.
  void* ReadFile(const char* name, std::uint32_t* size);

  bool IsOpen() const { return open_; }
  // Empty unless the pack is open.
  const std::map<std::string, PackEntry>& Directory() const { return directory_; }

 private:
  bool ReadDirectory();
  void Close();

  int fd_ = -1;
  void* mapping_ = nullptr;  // what munmap takes back; null for OpenMemory
  const std::uint8_t* view_ = nullptr;
  std::uint32_t file_size_ = 0;
  bool open_ = false;
  std::map<std::string, PackEntry> directory_;
};

// Copies count bytes from src to dst, undoing the scramble (the same XOR
// scrambles them). src and dst may be the same buffer.
void PackDescramble(void* dst, const void* src, std::size_t count);

// The program's pack, created at start-up (null before, and in tools/tests
// that do not make one). Set by RunGame, which deletes the last run's pack
// first; the game never clears it (the level lab deletes and clears its own).
extern CResourcePack* g_ResourcePack;
