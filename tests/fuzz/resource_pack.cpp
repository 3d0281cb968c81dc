// Fuzzes the pack's directory reader: any bytes as a whole "data.bin". A pack
// that opens must serve every entry it lists, each of its listed size, and
// nothing may be read outside the input.
#include <cstdint>
#include <cstdlib>

#include "engine/resource_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CResourcePack pack;
  if (!pack.OpenMemory(data, size)) return 0;
  for (const auto& [name, entry] : pack.Directory()) {
    if (name.find('\0') != std::string::npos) continue;  // not reachable through a C string
    std::uint32_t got = 0;
    void* block = pack.ReadFile(name.c_str(), &got);
    if (!block || got != entry.size) std::abort();
    std::free(block);
  }
  return 0;
}
