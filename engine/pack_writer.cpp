// Writing a resource pack file.
#include "engine/pack_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <set>

#include "engine/resource_pack.h"

namespace {

// Writes a pack in two passes: the first checks the names and sizes and adds up the directory, the
// second lays out offsets and copies the contents. The file holds the directory's size, the
// scrambled directory, then the scrambled files in the order given, with numbers stored low byte
// first. The sizes from the first pass fix each offset, so a file that changes length before it is
// copied makes the whole pack fail. Work goes to a .tmp file that is renamed at the end, so a
// failure leaves out_path as it was.
void PutU32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool WritePack(const std::vector<PackSource>& files, const std::string& out_path, std::string* error) {
  if (files.empty()) return Fail(error, "no files to pack");
  if (files.size() > PACK_MAX_ENTRIES) return Fail(error, "too many files: at most 9999 fit in a pack");

  std::vector<std::uint32_t> sizes;
  std::set<std::string> names;
  std::uint64_t directory = 4;
  for (const PackSource& f : files) {
    if (f.name.empty() || f.name.size() > PACK_MAX_NAME)
      return Fail(error, "name must be 1 to 999 bytes: \"" + f.name.substr(0, 80) + "\"");
    if (!names.insert(f.name).second) return Fail(error, "name appears twice: " + f.name);
    struct stat st {};
    if (stat(f.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail(error, "cannot read " + f.path);
    if (st.st_size == 0) return Fail(error, "empty file, which a pack cannot hold: " + f.name);
    if (st.st_size > 0xFFFFFFFFll) return Fail(error, "file too large for a pack: " + f.name);
    sizes.push_back(static_cast<std::uint32_t>(st.st_size));
    directory += 12 + f.name.size();
  }
  if (directory > PACK_MAX_DIRECTORY) return Fail(error, "directory over 1 MiB: too many or too long names");

  std::string block;
  PutU32(block, static_cast<std::uint32_t>(files.size()));
  // Contents begin after the 4-byte size field and the directory. One file named "a.txt" gives a
  // directory of 4 + 12 + 5 = 21 bytes, so its data starts at 25.
  std::uint64_t offset = 4 + directory;
  for (size_t i = 0; i < files.size(); ++i) {
    if (offset + sizes[i] > 0xFFFFFFFFull) return Fail(error, "pack would exceed 4 GiB");
    PutU32(block, static_cast<std::uint32_t>(offset));
    PutU32(block, sizes[i]);
    PutU32(block, static_cast<std::uint32_t>(files[i].name.size()));
    block += files[i].name;
    offset += sizes[i];
  }

  const std::string tmp = out_path + ".tmp";
  std::FILE* out = std::fopen(tmp.c_str(), "wb");
  if (!out) return Fail(error, "cannot create " + tmp);
  auto abandon = [&](const std::string& text) {
    std::fclose(out);
    std::remove(tmp.c_str());
    return Fail(error, text);
  };
  std::string head;
  PutU32(head, static_cast<std::uint32_t>(directory));
  PackDescramble(block.data(), block.data(), block.size());  // the same XOR scrambles
  if (std::fwrite(head.data(), 1, 4, out) != 4 || std::fwrite(block.data(), 1, block.size(), out) != block.size())
    return abandon("cannot write " + tmp);

  std::vector<char> buf(1 << 20);
  for (size_t i = 0; i < files.size(); ++i) {
    std::FILE* in = std::fopen(files[i].path.c_str(), "rb");
    if (!in) return abandon("cannot read " + files[i].path);
    std::uint64_t done = 0;
    size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), in)) > 0) {
      done += got;
      // Stops early on a file that has grown; the test after the loop catches this and a file that
      // came up short.
      if (done > sizes[i]) break;
      PackDescramble(buf.data(), buf.data(), got);
      if (std::fwrite(buf.data(), 1, got, out) != got) {
        std::fclose(in);
        return abandon("cannot write " + tmp);
      }
    }
    std::fclose(in);
    if (done != sizes[i]) return abandon("file changed while packing: " + files[i].path);
  }
  // Buffered bytes may fail to reach the disk only now. abandon cannot be used here, as it would
  // close the file a second time.
  if (std::fclose(out) != 0) {
    std::remove(tmp.c_str());
    return Fail(error, "cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), out_path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return Fail(error, "cannot create " + out_path);
  }
  return true;
}
