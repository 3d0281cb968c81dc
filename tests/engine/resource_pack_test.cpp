// The resource pack: fresh unscrambled copies, a broken directory refusing the whole pack, limits, mapped files.
#include "engine/resource_pack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Record {
  std::uint32_t offset = 0, size = 0, name_len = 0;
  std::string name;
};

Record Rec(std::uint32_t offset, std::uint32_t size, const std::string& name) {
  return {offset, size, static_cast<std::uint32_t>(name.size()), name};
}

// The directory block as stored: count, records, then any trailing bytes.
Bytes Block(std::uint32_t count, const std::vector<Record>& records, const Bytes& trailing = {}) {
  Bytes b;
  PutU32(b, count);
  for (const Record& r : records) {
    PutU32(b, r.offset);
    PutU32(b, r.size);
    PutU32(b, r.name_len);
    b.insert(b.end(), r.name.begin(), r.name.end());
  }
  b.insert(b.end(), trailing.begin(), trailing.end());
  return b;
}

// [L plain][block scrambled][contents scrambled]; L defaults to the block's size.
Bytes Image(const Bytes& block, const std::string& contents, std::int64_t length = -1) {
  Bytes out;
  PutU32(out, length < 0 ? static_cast<std::uint32_t>(block.size()) : static_cast<std::uint32_t>(length));
  for (std::uint8_t c : block) out.push_back(c ^ PACK_KEY);
  for (char c : contents) out.push_back(static_cast<std::uint8_t>(c) ^ PACK_KEY);
  return out;
}

std::uint32_t RecordsSize(const std::vector<Record>& records) {
  std::uint32_t n = 4;
  for (const Record& r : records) n += 12 + static_cast<std::uint32_t>(r.name.size());
  return n;
}

std::string ReadString(CResourcePack& pack, const char* name) {
  std::uint32_t size = 0xDEAD;
  void* p = pack.ReadFile(name, &size);
  if (!p) return "<null>";
  std::string s(static_cast<char*>(p), size);
  std::free(p);
  return s;
}

// A well-formed pack: "graph\cursor.png" and "a.txt" after the directory.
TEST(ResourcePack, ReadsUnscrambledFreshCopies) {
  const std::string c1 = "PNGDATA", c2 = "hello";
  std::vector<Record> recs = {Rec(0, 7, "graph\\cursor.png"), Rec(0, 5, "a.txt")};
  const std::uint32_t base = 4 + RecordsSize(recs);
  recs[0].offset = base;
  recs[1].offset = base + 7;
  Bytes img = Image(Block(2, recs), c1 + c2);
  CResourcePack pack;
  ASSERT_TRUE(pack.OpenMemory(img.data(), img.size()));
  EXPECT_EQ(ReadString(pack, "graph\\cursor.png"), c1);
  EXPECT_EQ(ReadString(pack, "a.txt"), c2);
  // Exact names only: case, slashes and unknown names miss.
  for (const char* miss : {"Graph\\cursor.png", "graph/cursor.png", "A.txt", "b.txt", ""})
    EXPECT_EQ(ReadString(pack, miss), "<null>") << miss;
  // Null size pointer; each call a new block.
  void* a = pack.ReadFile("a.txt", nullptr);
  void* b = pack.ReadFile("a.txt", nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(std::memcmp(a, "hello", 5), 0);
  std::free(a);
  std::free(b);
  EXPECT_EQ(pack.Directory().size(), 2u);
}

// Every broken directory rejects the whole pack: the good first entry is not
// served either. The images are heap buffers of exactly their size, so a read
// past the end shows up under AddressSanitizer.
TEST(ResourcePack, DirectoryChecksRejectWholePack) {
  const std::string good_name = "good.txt";
  // The good record points at the first content byte; its position depends on
  // the directory length, so it is patched per case.
  struct Case {
    const char* what;
    std::function<Bytes()> make;
  };
  auto with_good = [&](std::uint32_t count, std::vector<Record> rest, const std::string& contents,
                       std::int64_t length = -1, const Bytes& trailing = {}) {
    std::vector<Record> recs = {Rec(0, 1, good_name)};
    recs.insert(recs.end(), rest.begin(), rest.end());
    Bytes block = Block(count, recs, trailing);
    recs[0].offset = 4 + static_cast<std::uint32_t>(block.size());
    block = Block(count, recs, trailing);
    return Image(block, contents, length);
  };
  // File size of a with_good image with one extra record of name n and c content bytes.
  auto size_with = [&](std::size_t extra_name, std::size_t contents) {
    return static_cast<std::uint32_t>(4 + 4 + 12 + good_name.size() + 12 + extra_name + contents);
  };
  std::vector<Case> cases = {
      {"N = 0", [&] { return Image(Block(0, {}, Bytes(20, 0)), "x"); }},
      {"N = 10000",
       [&] {
         std::vector<Record> more;  // 10000 records that would all be fine
         for (int i = 1; i < 10000; ++i) more.push_back(Rec(0, 1, "f" + std::to_string(i)));
         return with_good(10000, more, "x");
       }},
      {"L = 0", [&] { return with_good(1, {}, "x", 0); }},
      {"L = 3, no room for the count", [&] { return Image(Bytes{1, 0, 0}, "xxxxxxxxxxxxxxxxxxxxxxxx"); }},
      {"L = 1", [&] { return Image(Bytes{1}, "xxxxxxxxxxxxxxxxxxxxxxxx"); }},
      {"L over the limit", [&] { return with_good(1, {}, std::string(0x100010, 'x'), 0x100000); }},
      {"L past the end of the file", [&] { return with_good(1, {}, "x", 4 + 4 + 12 + 8 + 2); }},
      {"L smaller than its records", [&] { return with_good(1, {}, "x", 4 + 12); }},
      {"L cuts the name", [&] { return with_good(1, {}, "xxxxxxxx", 4 + 12 + 4); }},
      {"truncated second record",
       [&] { return with_good(2, {}, "x", -1, Bytes{9, 0, 0, 0, 1, 0, 0, 0}); }},
      {"zero size", [&] { return with_good(2, {Rec(4, 0, "z")}, "x"); }},
      {"name length 0", [&] { return with_good(2, {Rec(4, 1, "")}, "x"); }},
      {"name length 1000", [&] { return with_good(2, {Rec(4, 1, std::string(1000, 'n'))}, "x"); }},
      {"name longer than the block",
       [&] {
         Record r = Rec(4, 1, "abc");
         r.name_len = 50;
         return with_good(2, {r}, "x");
       }},
      {"one byte past the end of the file",
       [&] { return with_good(2, {Rec(0, size_with(1, 1) + 1, "e")}, "x"); }},
      {"offset + size wraps", [&] { return with_good(2, {Rec(0xFFFFFFF0u, 0x20, "w")}, "x"); }},
  };
  for (const Case& c : cases) {
    Bytes img = c.make();
    auto* heap = static_cast<std::uint8_t*>(std::malloc(img.size()));
    std::memcpy(heap, img.data(), img.size());
    CResourcePack pack;
    EXPECT_FALSE(pack.OpenMemory(heap, img.size())) << c.what;
    EXPECT_FALSE(pack.IsOpen()) << c.what;
    EXPECT_EQ(pack.ReadFile(good_name.c_str(), nullptr), nullptr) << c.what;
    EXPECT_TRUE(pack.Directory().empty()) << c.what;
    std::free(heap);
  }
  // Files too short to hold a length at all.
  for (std::size_t n = 0; n < 4; ++n) {
    auto* heap = static_cast<std::uint8_t*>(std::malloc(n + 1));
    std::memset(heap, 1, n + 1);
    CResourcePack pack;
    EXPECT_FALSE(pack.OpenMemory(heap, n)) << n;
    std::free(heap);
  }
}

TEST(ResourcePack, LimitsThatAreAccepted) {
  // Name of 999 bytes; an entry ending exactly at the end of the file; bytes
  // after the last record ignored.
  {
    const std::string long_name(999, 'n');
    std::vector<Record> recs = {Rec(0, 3, long_name)};
    Bytes block = Block(1, recs, Bytes{7, 7, 7});
    recs[0].offset = 4 + static_cast<std::uint32_t>(block.size());
    Bytes img = Image(Block(1, recs, Bytes{7, 7, 7}), "end");
    CResourcePack pack;
    ASSERT_TRUE(pack.OpenMemory(img.data(), img.size()));
    EXPECT_EQ(ReadString(pack, long_name.c_str()), "end");
  }
  // 9999 entries, all naming the same byte, which lies inside the directory
  // itself (contents may lie anywhere in the file).
  {
    std::vector<Record> recs;
    for (int i = 0; i < 9999; ++i) recs.push_back(Rec(5, 1, "f" + std::to_string(i)));
    Bytes img = Image(Block(9999, recs), "");
    CResourcePack pack;
    ASSERT_TRUE(pack.OpenMemory(img.data(), img.size()));
    EXPECT_EQ(pack.Directory().size(), 9999u);
    EXPECT_EQ(ReadString(pack, "f9998"), std::string(1, static_cast<char>(9999 >> 8 & 0xFF)));
  }
}

TEST(ResourcePack, FirstOfTwoSameNamesWins) {
  std::vector<Record> recs = {Rec(0, 5, "dup"), Rec(0, 6, "dup")};
  const std::uint32_t base = 4 + RecordsSize(recs);
  recs[0].offset = base;
  recs[1].offset = base + 5;
  Bytes img = Image(Block(2, recs), "firstsecond");
  CResourcePack pack;
  ASSERT_TRUE(pack.OpenMemory(img.data(), img.size()));
  EXPECT_EQ(ReadString(pack, "dup"), "first");
  EXPECT_EQ(pack.Directory().size(), 1u);
}

TEST(ResourcePack, OpensMappedFile) {
  std::vector<Record> recs = {Rec(0, 4, "level\\001.xml")};
  recs[0].offset = 4 + RecordsSize(recs);
  Bytes img = Image(Block(1, recs), "<x/>");
  auto path = std::filesystem::temp_directory_path() / ("pack_" + std::to_string(getpid()) + ".bin");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(img.data()), img.size());
  CResourcePack pack;
  ASSERT_TRUE(pack.OpenFile(path.string()));
  EXPECT_EQ(ReadString(pack, "level\\001.xml"), "<x/>");
  // A damaged copy of the same file is refused.
  img[0] = 0xFF;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(img.data()), img.size());
  CResourcePack damaged;
  EXPECT_FALSE(damaged.OpenFile(path.string()));
  std::ofstream(path, std::ios::binary | std::ios::trunc).flush();  // empty file
  EXPECT_FALSE(damaged.OpenFile(path.string()));
  std::filesystem::remove(path);
  EXPECT_FALSE(damaged.OpenFile(path.string()));  // missing file
  EXPECT_FALSE(damaged.OpenFile(std::filesystem::temp_directory_path().string()));  // a folder
}

TEST(ResourcePack, DescrambleMatchesBytewiseXorAtEveryLength) {
  Bytes src(67);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 37 + 1);
  for (std::size_t n = 0; n <= src.size(); ++n) {
    Bytes dst(n + 1, 0x55);
    PackDescramble(dst.data(), src.data(), n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(dst[i], src[i] ^ PACK_KEY) << n << " " << i;
    EXPECT_EQ(dst[n], 0x55) << "wrote past the end at " << n;
  }
}

}  // namespace
