// The pack tool against the engine's reader: what the tool builds, the game
// reads back byte for byte, and the tool's listing is the engine's directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crt_rand.h"
#include "engine/quarn.h"
#include "engine/quarn_impl.h"
#include "engine/resource_pack.h"
#include "tests/support/test_files.h"
#include "tests/tools/built_tool.h"

namespace fs = std::filesystem;

namespace {

std::string Tool() { return BuiltTool("pack", "quarn_pack"); }

// What one run of the tool left behind: its exit code, or -1 when it did not exit normally, and
// the full text of both output streams.
struct ToolResult {
  int status;
  std::string out, err;
};

// Runs the tool through the shell and waits for it, with stdout and stderr sent to two files in
// scratch. Each run overwrites those files, so they are read into the result before returning. The
// tests pass root as scratch, which keeps the files outside root/src and so out of the packs built
// from it.
ToolResult RunTool(const std::string& args, const fs::path& scratch) {
  const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  std::string cmd = "'" + Tool() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code; the code has to be taken out of it
  // before a test can compare it with 1 or 2.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// Quotes a path as one shell word. The path must not hold a single quote itself, as that would end
// the word early.
std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

// Gives each test its own scratch tree: src holds the files to pack, app stands in for the
// engine's program folder. The two are kept apart so that the engine cannot find the source files
// next to the pack.
class PackToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ScratchFolder("packtool_");
    fs::create_directories(root / "src");
    fs::create_directories(root / "app");
    // A fatal failure in SetUp skips the test body, so a tool that was not built is reported once
    // by its path instead of through failing commands.
    ASSERT_TRUE(fs::exists(Tool())) << Tool();
  }
  void TearDown() override { fs::remove_all(root); }
  // Writes one source file under src, making its folders first; rel uses forward slashes.
  void Write(const std::string& rel, const std::string& data) {
    fs::path p = root / "src" / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a tool run can read it.
    std::ofstream(p, std::ios::binary) << data;
  }
  fs::path root;
};

TEST_F(PackToolTest, FiftyFilesRoundTripThroughTheEngine) {
  // 50 files from 1 byte to 1 MiB, spread geometrically, in nested folders.
  std::map<std::string, std::string> files;  // name with backslashes -> contents
  // A fixed seed gives the same contents in each run, so a failure can be repeated.
  Quarn_SRand(7);
  for (int i = 0; i < 50; ++i) {
    // The size is 2 to the power 20 * i / 49: i = 0 gives 1, i = 2 gives 1.76, rounded to 2, and i
    // = 49 gives 1048576. It cannot round to 0, which matters because build refuses empty files.
    size_t size = static_cast<size_t>(std::llround(std::pow(1048576.0, i / 49.0)));
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(Quarn_Rand());
    // Three places in turn: graph/File0.bin, sound/Music/File1.bin, then File2.bin at the top
    // level.
    std::string rel = (i % 3 == 0 ? "graph/" : i % 3 == 1 ? "sound/Music/" : "") + std::string("File") +
                      std::to_string(i) + ".bin";
    Write(rel, data);
    std::string name = rel;
    for (char& c : name)
      if (c == '/') c = '\\';
    files[name] = data;
  }
  const fs::path pack = root / "app" / "data.bin";
  ToolResult built = RunTool("build " + Q(root / "src") + " " + Q(pack), root);
  ASSERT_EQ(built.status, 0) << built.err;

  // Through the engine, with no loose copies in its program folder.
  auto* q = static_cast<Quarn_Impl*>(Quarn_Create(QUARN_VERSION));
  quarn = q;
  q->app_path = (root / "app").string() + "/";
  CResourcePack reader;
  ASSERT_TRUE(reader.Open());
  // The reader is a local object, so the global points at it only for the loads and then gets its
  // former value back.
  CResourcePack* saved = g_ResourcePack;
  g_ResourcePack = &reader;
  for (const auto& [name, data] : files) {
    std::uint32_t size = 0;
    void* p = q->Resource_Load(name.c_str(), &size);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(size, data.size()) << name;
    // The length is passed explicitly because the random contents may hold zero bytes. Comparing
    // inside EXPECT_TRUE keeps a mismatch from printing up to 1 MiB of binary data.
    EXPECT_TRUE(std::string(static_cast<char*>(p), size) == data) << name;
    q->Resource_Free(p);
  }
  g_ResourcePack = saved;
  q->System_Release();
  quarn = nullptr;

  // The tool's listing: one line per entry, exactly the engine's directory.
  ToolResult listed = RunTool("list " + Q(pack), root);
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::map<std::string, PackEntry> from_tool;
  std::istringstream lines(listed.out);
  std::string line;
  while (std::getline(lines, line)) {
    // A line is name, offset, size, parted by tabs. In "graph\a.png", tab, "31", tab, "1" the tabs
    // are at 11 and 14, so the offset is the two characters from 12. With one tab or none both
    // searches give the same position, and the assertion stops before the numbers are parsed.
    size_t t1 = line.find('\t'), t2 = line.rfind('\t');
    ASSERT_NE(t1, t2) << line;
    from_tool[line.substr(0, t1)] = {static_cast<std::uint32_t>(std::stoul(line.substr(t1 + 1, t2 - t1 - 1))),
                                     static_cast<std::uint32_t>(std::stoul(line.substr(t2 + 1)))};
  }
  // Equal counts, together with every engine name being found below, mean that both sides hold the
  // same set of names.
  ASSERT_EQ(from_tool.size(), reader.Directory().size());
  for (const auto& [name, entry] : reader.Directory()) {
    ASSERT_TRUE(from_tool.count(name)) << name;
    EXPECT_EQ(from_tool[name].offset, entry.offset) << name;
    EXPECT_EQ(from_tool[name].size, entry.size) << name;
    EXPECT_EQ(entry.size, files[name].size()) << name;
  }
}

TEST_F(PackToolTest, ExtractsOneOrAll) {
  Write("graph/cursor.png", "cursor bytes");
  Write("level/001.xml", "<level/>");
  const fs::path pack = root / "data.bin";
  ASSERT_EQ(RunTool("build " + Q(root / "src") + " " + Q(pack), root).status, 0);

  // The quotes around the entry name keep the shell from taking the backslash as an escape.
  ASSERT_EQ(RunTool("extract " + Q(pack) + " 'level\\001.xml' " + Q(root / "one.xml"), root).status, 0);
  EXPECT_EQ(ReadFile(root / "one.xml"), "<level/>");
  ToolResult missing = RunTool("extract " + Q(pack) + " 'level/001.xml' " + Q(root / "x"), root);
  EXPECT_NE(missing.status, 0);  // names are exact: backslashes only
  EXPECT_NE(missing.err.find("no entry"), std::string::npos);

  ASSERT_EQ(RunTool("extract-all " + Q(pack) + " " + Q(root / "out"), root).status, 0);
  EXPECT_EQ(ReadFile(root / "out" / "graph" / "cursor.png"), "cursor bytes");
  EXPECT_EQ(ReadFile(root / "out" / "level" / "001.xml"), "<level/>");
}

TEST_F(PackToolTest, RefusesEmptyFilesAndBadPacks) {
  Write("graph/a.png", "a");
  Write("empty.txt", "");
  const fs::path pack = root / "data.bin";
  ToolResult refused = RunTool("build " + Q(root / "src") + " " + Q(pack), root);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("empty.txt is empty"), std::string::npos) << refused.err;
  // A refused build leaves neither the pack nor its temporary file, even though graph/a.png could
  // have been packed.
  EXPECT_FALSE(fs::exists(pack));
  EXPECT_FALSE(fs::exists(pack.string() + ".tmp"));

  ToolResult skipped = RunTool("build " + Q(root / "src") + " " + Q(pack) + " --skip-empty", root);
  ASSERT_EQ(skipped.status, 0) << skipped.err;
  EXPECT_NE(skipped.err.find("empty.txt"), std::string::npos);
  // The expected offset is 31: 4 bytes of directory length, 4 of entry count, 12 for the entry's
  // three numbers and 11 for the name. The data follows at once.
  EXPECT_EQ(RunTool("list " + Q(pack), root).out, "graph\\a.png\t" + std::to_string(4 + 4 + 12 + 11) + "\t1\n");

  fs::create_directories(root / "nothing");
  EXPECT_NE(RunTool("build " + Q(root / "nothing") + " " + Q(pack), root).status, 0);
  std::ofstream(root / "junk.bin") << "not a pack at all";
  ToolResult bad = RunTool("list " + Q(root / "junk.bin"), root);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("not a valid pack"), std::string::npos);
  // An unknown command exits with 2, while a known command that fails on its input exits with 1.
  EXPECT_EQ(RunTool("frobnicate", root).status, 2);
}

// A pack made by hand whose entries all hold the one byte "X", so that it
// can carry names the build command would never write.
std::string PackOfNames(const std::vector<std::string>& names) {
  // Appends a number as four bytes, lowest first: 76 becomes 4C 00 00 00.
  auto put = [](std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
  };
  std::string block;
  put(block, static_cast<std::uint32_t>(names.size()));
  // The directory's length: 4 bytes for the count, then 12 and the name for each entry. For names
  // of 13, 11 and 8 characters it is 4 + 36 + 32 = 72.
  std::uint32_t dir = 4;
  for (auto& n : names) dir += 12 + static_cast<std::uint32_t>(n.size());
  for (auto& n : names) {
    // Offsets count from the start of the file, so the 4 bytes of the length field are added: with
    // a directory of 72 bytes the shared "X" is at 76. All entries point at that same byte.
    put(block, 4 + dir);
    put(block, 1);
    put(block, static_cast<std::uint32_t>(n.size()));
    block += n;
  }
  std::string image;
  // The length goes in as it is; only what follows it, directory and data alike, is XORed with the
  // key.
  put(image, dir);
  for (char c : block + "X") image += static_cast<char>(c ^ PACK_KEY);
  return image;
}

TEST_F(PackToolTest, ExtractAllStaysInsideItsFolder) {
  // The good name stands between two bad ones, so finding it extracted shows that a refused entry
  // does not stop the later ones, though the exit code is still 1. Followed literally, the first
  // name would land in root, just above out, where the test looks for it.
  std::ofstream(root / "evil.bin", std::ios::binary) << PackOfNames({"..\\escape.txt", "ok\\fine.txt", "\\abs.txt"});
  fs::create_directories(root / "out");
  ToolResult r = RunTool("extract-all " + Q(root / "evil.bin") + " " + Q(root / "out"), root);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadFile(root / "out" / "ok" / "fine.txt"), "X");
  EXPECT_FALSE(fs::exists(root / "escape.txt"));
  EXPECT_NE(r.err.find("unsafe"), std::string::npos);
}

// Links already standing in the output folder are never written through:
// not a link to a folder, not a link to a file, not a hard link.
TEST_F(PackToolTest, ExtractAllNeverWritesThroughALink) {
  const fs::path out = root / "out", victim = root / "victim";
  fs::create_directories(out / "deep");
  fs::create_directories(victim);
  std::ofstream(victim / "file.txt") << "keep";
  std::ofstream(victim / "hard.txt") << "keep";
  // The link is tried both directly in the output folder and below a real folder, so checking only
  // the first part of an entry's path would not be enough.
  fs::create_directory_symlink(victim, out / "link");
  fs::create_directory_symlink(victim, out / "deep" / "link");
  fs::create_symlink(victim / "file.txt", out / "flink");
  fs::create_hard_link(victim / "hard.txt", out / "hard");
  std::ofstream(root / "links.bin", std::ios::binary)
      << PackOfNames({"link\\x.txt", "deep\\link\\y.txt", "flink", "hard", "ok\\fine.txt"});
  ToolResult r = RunTool("extract-all " + Q(root / "links.bin") + " " + Q(out), root);
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(victim / "x.txt"));
  EXPECT_FALSE(fs::exists(victim / "y.txt"));
  // Opening flink or hard for writing in place would change these two files, since a symbolic link
  // leads to its target and a hard link is the same file under another name. "keep" here and "X"
  // under out together show that the names were given new files.
  EXPECT_EQ(ReadFile(victim / "file.txt"), "keep");
  EXPECT_EQ(ReadFile(victim / "hard.txt"), "keep");
  EXPECT_NE(r.err.find("skipped link\\x.txt: link is a link or not a folder"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("skipped deep\\link\\y.txt"), std::string::npos) << r.err;
  // A file entry replaces whatever link stood at its own name.
  EXPECT_FALSE(fs::is_symlink(out / "flink"));
  EXPECT_EQ(ReadFile(out / "flink"), "X");
  EXPECT_EQ(ReadFile(out / "hard"), "X");
  EXPECT_EQ(ReadFile(out / "ok" / "fine.txt"), "X");
}

}  // namespace
