// The resource pack: opened from a file or memory, its directory read, files read out of it.
#include "engine/resource_pack.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/quarn.h"

// Opens a pack image, either mapped from a file or borrowed from memory, and hands out unscrambled
// copies of its entries. Both ways close the previous image, set view_ and file_size_, and run
// ReadDirectory, which checks each record's range before open_ is set. ReadFile relies on those
// checks and makes no range test of its own. When the directory is refused the pack is closed
// again, so no half-read directory stays behind.
CResourcePack* g_ResourcePack = nullptr;

namespace {

// Built byte by byte, so neither the machine's byte order nor the alignment of p matters: bytes 1,
// 2, 0, 0 give 1 + 2 * 256 = 513.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

void PackDescramble(void* dst, const void* src, std::size_t count) {
  auto* d = static_cast<std::uint8_t*>(dst);
  const auto* s = static_cast<const std::uint8_t*>(src);
  // Eight bytes at a time: the key is the same for every byte.
  constexpr std::uint64_t key8 = 0x0101010101010101ull * PACK_KEY;
  std::size_t i = 0;
  // For 20 bytes this loop runs twice and the byte loop takes the last 4. memcpy allows unaligned
  // buffers, and each word is read before it is written, so working in place is possible.
  for (; i + 8 <= count; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s + i, 8);
    w ^= key8;
    std::memcpy(d + i, &w, 8);
  }
  for (; i < count; ++i) d[i] = static_cast<std::uint8_t>(s[i] ^ PACK_KEY);
}

CResourcePack::CResourcePack() = default;
CResourcePack::~CResourcePack() { Close(); }

void CResourcePack::Close() {
  // munmap needs the mapped length, so file_size_ is cleared only afterwards. For a memory image
  // mapping_ is null and the bytes stay with their owner.
  if (mapping_) munmap(mapping_, file_size_);
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  mapping_ = nullptr;
  view_ = nullptr;
  file_size_ = 0;
  open_ = false;
  directory_.clear();
}

bool CResourcePack::Open() {
  if (!quarn) return false;
  return OpenFile(quarn->Resource_MakePath("data.bin"));
}

bool CResourcePack::OpenFile(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  // The format's offsets are 32-bit: a larger file cannot be a pack.
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > 0xFFFFFFFFll) {
    Close();
    return false;
  }
  void* m = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd_, 0);
  if (m == MAP_FAILED) {
    Close();
    return false;
  }
  posix_madvise(m, static_cast<std::size_t>(st.st_size), POSIX_MADV_RANDOM);
  mapping_ = m;
  view_ = static_cast<const std::uint8_t*>(m);
  file_size_ = static_cast<std::uint32_t>(st.st_size);
  if (!ReadDirectory()) {
    Close();
    return false;
  }
  open_ = true;
  return true;
}

bool CResourcePack::OpenMemory(const void* data, std::size_t size) {
  Close();
  if (!data || size > 0xFFFFFFFFu) return false;
  view_ = static_cast<const std::uint8_t*>(data);
  file_size_ = static_cast<std::uint32_t>(size);
  if (!ReadDirectory()) {
    Close();
    return false;
  }
  open_ = true;
  return true;
}

bool CResourcePack::ReadDirectory() {
  if (file_size_ < 4) return false;
  const std::uint32_t len = ReadU32(view_);
  if (len < 1 || len > PACK_MAX_DIRECTORY || std::uint64_t{4} + len > file_size_) return false;
  std::vector<std::uint8_t> block(len);
  PackDescramble(block.data(), view_ + 4, len);

  // The count must fit in the block before it is read: otherwise the bytes
  // left after it would wrap around.
  if (len < 4) return false;
  const std::uint32_t count = ReadU32(block.data());
  if (count < 1 || count > PACK_MAX_ENTRIES) return false;
  const std::uint8_t* p = block.data() + 4;
  std::uint32_t left = len - 4;

  for (std::uint32_t i = 0; i < count; ++i) {
    if (left < 13) return false;  // a record header and at least one name byte
    PackEntry e;
    e.offset = ReadU32(p);
    e.size = ReadU32(p + 4);
    const std::uint32_t name_len = ReadU32(p + 8);
    // The sum is made in 64 bits because offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32
    // bits and pass the test.
    if (e.size == 0 || std::uint64_t{e.offset} + e.size > file_size_) return false;
    p += 12;
    left -= 12;
    // Checking the name against left before reading it keeps p inside the block and stops the
    // unsigned left from wrapping.
    if (name_len < 1 || name_len > PACK_MAX_NAME || name_len > left) return false;
    directory_.emplace(std::string(reinterpret_cast<const char*>(p), name_len), e);  // first one stays
    p += name_len;
    left -= name_len;
  }
  // Bytes remaining after the last record are accepted.
  return true;
}

void* CResourcePack::ReadFile(const char* name, std::uint32_t* size) {
  if (!open_ || !name) return nullptr;
  auto it = directory_.find(name);
  if (it == directory_.end()) return nullptr;
  // ReadDirectory refuses empty entries, so the size is at least 1 here. The caller's size is
  // written only on success.
  void* block = std::malloc(it->second.size);
  if (!block) return nullptr;
  PackDescramble(block, view_ + it->second.offset, it->second.size);
  if (size) *size = it->second.size;
  return block;
}
