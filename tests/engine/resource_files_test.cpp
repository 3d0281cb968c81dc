// Resource files: the pack before the disk, the case fallback on disk, clean failures, folder searches, zip packs.
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/quarn.h"
#include "engine/quarn_impl.h"
#include "engine/resource_pack.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

void PutU32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
}

// A pack image of the given entries, in the format the tool writes.
std::string PackOf(const std::vector<std::pair<std::string, std::string>>& files) {
  std::uint32_t dir = 4;
  for (auto& f : files) dir += 12 + static_cast<std::uint32_t>(f.first.size());
  std::string block, contents;
  PutU32(block, static_cast<std::uint32_t>(files.size()));
  std::uint32_t offset = 4 + dir;
  for (auto& f : files) {
    PutU32(block, offset);
    PutU32(block, static_cast<std::uint32_t>(f.second.size()));
    PutU32(block, static_cast<std::uint32_t>(f.first.size()));
    block += f.first;
    contents += f.second;
    offset += static_cast<std::uint32_t>(f.second.size());
  }
  std::string out;
  PutU32(out, dir);
  for (char c : block + contents) out += static_cast<char>(c ^ PACK_KEY);
  return out;
}

// An engine whose program folder is a fresh temporary folder.
class ResourceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ScratchFolder("res_");
    q = static_cast<Quarn_Impl*>(Quarn_Create(QUARN_VERSION));
    ASSERT_NE(q, nullptr);
    quarn = q;  // CResourcePack::Open finds "data.bin" through the global engine
    q->app_path = root.string() + "/";
    q->app_path_w.assign(q->app_path.begin(), q->app_path.end());
  }
  void TearDown() override {
    g_ResourcePack = saved_pack;
    q->System_Release();
    quarn = nullptr;
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Loads a name and returns its text, or "<null>".
  std::string Load(const char* name) {
    std::uint32_t size = 0xDEADBEEF;
    void* p = q->Resource_Load(name, &size);
    if (!p) return "<null>";
    std::string s(static_cast<char*>(p), size);
    q->Resource_Free(p);
    return s;
  }
  void UsePack(const std::string& image) {
    Write("data.bin", image);
    pack = std::make_unique<CResourcePack>();
    ASSERT_TRUE(pack->Open());
    g_ResourcePack = pack.get();
  }
  std::vector<std::string> Search(const char* wildcard, bool folders) {
    std::vector<std::string> out;
    for (char* n = folders ? q->Resource_FindFolder(wildcard) : q->Resource_FindFile(wildcard); n;
         n = folders ? q->Resource_FindFolder(nullptr) : q->Resource_FindFile(nullptr))
      out.push_back(n);
    return out;
  }

  fs::path root;
  Quarn_Impl* q = nullptr;
  std::unique_ptr<CResourcePack> pack;
  CResourcePack* saved_pack = g_ResourcePack;
};

TEST_F(ResourceFilesTest, PackFirstThenDisk) {
  Write("graph/cursor.png", "DISK cursor");
  Write("graph/only_disk.png", "DISK only");
  UsePack(PackOf({{"graph\\cursor.png", "PACK cursor"}, {"\\abs.txt", "PACK abs"}, {"C:\\x.txt", "PACK c"}}));
  EXPECT_EQ(Load("graph\\cursor.png"), "PACK cursor");  // the loose file is not read
  EXPECT_EQ(Load("graph\\only_disk.png"), "DISK only");
  // The pack compares exactly; the disk then finds the file in another case.
  EXPECT_EQ(Load("GRAPH\\Cursor.PNG"), "DISK cursor");
  EXPECT_EQ(Load("graph/cursor.png"), "DISK cursor");
  // Names that are absolute never ask the pack; a drive letter is never
  // taken relative to the working folder either.
  EXPECT_EQ(Load("\\abs.txt"), "<null>");
  const fs::path cwd = fs::current_path();
  fs::current_path(root);
  Write("C:/x.txt", "DISK c");
  EXPECT_EQ(Load("C:\\x.txt"), "<null>");
  EXPECT_EQ(Search("C:\\*", false), std::vector<std::string>{});
  fs::current_path(cwd);
}

TEST_F(ResourceFilesTest, DiskWithoutPackOrWithDamagedPack) {
  Write("sound/click.ogg", "OGG");
  Write("Level/Levels.XML", "XML");
  for (int damaged = 0; damaged < 2; ++damaged) {
    if (damaged) {
      Write("data.bin", std::string("\x05\x00\x00\x00garbage", 11));
      pack = std::make_unique<CResourcePack>();
      EXPECT_FALSE(pack->Open());
      g_ResourcePack = pack.get();
    } else {
      g_ResourcePack = nullptr;
    }
    EXPECT_EQ(Load("sound\\click.ogg"), "OGG");
    EXPECT_EQ(Load("sound/click.ogg"), "OGG");  // forward slashes work too
    EXPECT_EQ(Load("level\\levels.xml"), "XML");
    EXPECT_EQ(Load((root.string() + "/sound/click.ogg").c_str()), "OGG");
  }
}

TEST_F(ResourceFilesTest, FailuresAreClean) {
  g_ResourcePack = nullptr;
  Write("empty.txt", "");
  fs::create_directories(root / "folder");
  EXPECT_EQ(Load("graph\\missing.png"), "<null>");
  EXPECT_STREQ(q->System_GetErrorMessage(), "Can't load resource: graph\\missing.png");
  EXPECT_EQ(Load(""), "<null>");
  EXPECT_EQ(q->Resource_Load(nullptr, nullptr), nullptr);
  EXPECT_STREQ(q->System_GetErrorMessage(), "Can't load resource: ");
  EXPECT_EQ(Load("folder"), "<null>");
  EXPECT_EQ(Load("empty.txt"), "");  // an empty file is a valid, empty block
  void* p = q->Resource_Load("empty.txt", nullptr);
  EXPECT_NE(p, nullptr);
  q->Resource_Free(p);
  q->Resource_Free(nullptr);
}

TEST_F(ResourceFilesTest, LongPathsWork) {
  g_ResourcePack = nullptr;
  std::string rel;
  for (int i = 0; i < 30; ++i) rel += "folder_number_" + std::to_string(i) + "\\";
  rel += "file.txt";
  ASSERT_GT(root.string().size() + rel.size(), 400u);
  std::string disk = rel;
  for (char& c : disk)
    if (c == '\\') c = '/';
  Write(disk, "deep");
  EXPECT_EQ(Load(rel.c_str()), "deep");
  EXPECT_EQ(std::string(q->Resource_MakePath(rel.c_str())), root.string() + "/" + disk);
}

TEST_F(ResourceFilesTest, CaseFallbackSeesFilesAddedLater) {
  g_ResourcePack = nullptr;
  Write("graph/a.png", "a");
  EXPECT_EQ(Load("Graph\\Late.PNG"), "<null>");  // the folder listing is cached here
  Write("graph/late.png", "late");
  EXPECT_EQ(Load("Graph\\Late.PNG"), "late");
  // Two spellings on disk: the exact one wins, else the first in byte order.
  Write("graph/Twin.png", "upper");
  Write("graph/twin.png", "lower");
  EXPECT_EQ(Load("graph\\twin.png"), "lower");
  EXPECT_EQ(Load("graph\\TWIN.png"), "upper");
}

TEST_F(ResourceFilesTest, MakePath) {
  const std::string app = root.string() + "/";
  EXPECT_EQ(std::string(q->Resource_MakePath(nullptr)), app);
  EXPECT_EQ(std::string(q->Resource_MakePath("graph\\x.png")), app + "graph/x.png");
  EXPECT_EQ(std::string(q->Resource_MakePath("/etc/hosts")), "/etc/hosts");
  EXPECT_EQ(std::string(q->Resource_MakePath("\\tmp\\a")), "/tmp/a");
  Write("Dialogs/Game.txt", "x");
  EXPECT_EQ(std::string(q->Resource_MakePath("dialogs\\game.txt")), app + "Dialogs/Game.txt");
  // A file that does not exist yet keeps its spelling after the folders that do.
  EXPECT_EQ(std::string(q->Resource_MakePath("dialogs\\New\\n.txt")), app + "Dialogs/New/n.txt");
  EXPECT_EQ(q->Resource_MakePathW(nullptr), q->app_path_w);
  EXPECT_EQ(q->Resource_MakePathW(L""), q->app_path_w);
  EXPECT_EQ(q->Resource_MakePathW(L"logo\\"), q->app_path_w + L"logo/");
  EXPECT_EQ(q->Resource_MakePathW(L"dialogs\\game.txt"), q->app_path_w + L"Dialogs/Game.txt");
  EXPECT_EQ(q->Resource_MakePathW(L"/abs/x"), L"/abs/x");
}

TEST_F(ResourceFilesTest, FolderSearch) {
  for (const char* f : {"graph/b.png", "graph/A.PNG", "graph/c.jpg", "graph/noext", "graph/one/x.png"}) Write(f, "x");
  fs::create_directories(root / "graph" / "two");
  fs::create_directories(root / "graph" / "dir.png");
  using V = std::vector<std::string>;
  EXPECT_EQ(Search("graph\\*.png", false), (V{"A.PNG", "b.png"}));
  EXPECT_EQ(Search("GRAPH\\*.png", false), (V{"A.PNG", "b.png"}));
  EXPECT_EQ(Search("graph\\?.jpg", false), (V{"c.jpg"}));
  EXPECT_EQ(Search("graph\\*.*", false), (V{"A.PNG", "b.png", "c.jpg", "noext"}));
  EXPECT_EQ(Search("graph\\*", true), (V{"dir.png", "one", "two"}));
  EXPECT_EQ(Search("graph\\t*", true), (V{"two"}));
  EXPECT_EQ(Search("graph\\*.bmp", false), V{});
  EXPECT_EQ(Search("nowhere\\*", false), V{});
  // Ended searches stay ended; a new wildcard restarts.
  EXPECT_EQ(q->Resource_FindFile(nullptr), nullptr);
  ASSERT_NE(q->Resource_FindFile("graph\\*.png"), nullptr);
  ASSERT_STREQ(q->Resource_FindFile("graph\\*.jpg"), "c.jpg");
  EXPECT_EQ(q->Resource_FindFile(nullptr), nullptr);
  // Ending an open search early (as System_Finish does) is safe.
  ASSERT_NE(q->Resource_FindFile("graph\\*"), nullptr);
  EXPECT_NE(q->Resource_FindFile(nullptr), nullptr);
  EXPECT_EQ(q->Resource_FindFolder("graph\\zz*"), nullptr);
  EXPECT_EQ(q->Resource_FindFile(nullptr), nullptr);
}

// A zip written with minizip, every byte then XORed with the pack key.
void WriteZip(const std::string& path, bool scramble) {
  zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  zip_fileinfo info{};
  ASSERT_EQ(zipOpenNewFileInZip(z, "a.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
  const char text[] = "zipped text";
  ASSERT_EQ(zipWriteInFileInZip(z, text, sizeof text), ZIP_OK);
  zipCloseFileInZip(z);
  zipClose(z, nullptr);
  if (!scramble) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  for (char& c : bytes) c = static_cast<char>(c ^ PACK_KEY);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(ResourceFilesTest, ZipPackRegistration) {
  WriteZip((root / "extra.pak").string(), true);
  WriteZip((root / "plain.zip").string(), false);
  EXPECT_TRUE(q->Resource_RegisterPack("extra.pak", nullptr));
  EXPECT_FALSE(q->Resource_RegisterPack("extra.pak", "pw"));
  EXPECT_FALSE(q->Resource_RegisterPack((root.string() + "/EXTRA.PAK").c_str(), nullptr));  // same, upper case
  EXPECT_FALSE(q->Resource_RegisterPack("plain.zip", nullptr));  // not scrambled: unreadable
  EXPECT_FALSE(q->Resource_RegisterPack("missing.pak", nullptr));
  q->Resource_UnregisterPack("extra.pak");
  EXPECT_TRUE(q->Resource_RegisterPack("extra.pak", "pw"));
  q->Resource_UnregisterAllPacks();
  EXPECT_TRUE(q->Resource_RegisterPack("extra.pak", nullptr));
  // Registered packs are not a source for loading.
  EXPECT_EQ(Load("a.txt"), "<null>");
}

class FolderSearchShutdownTest : public EngineTest {};

TEST_F(FolderSearchShutdownTest, FinishEndsAnOpenSearch) {
  Initiate();
  // The program folder holds the test programs: more than one file.
  ASSERT_NE(quarn->Resource_FindFile("*"), nullptr);
  quarn->System_Finish();
  EXPECT_EQ(quarn->Resource_FindFile(nullptr), nullptr);
}

}  // namespace
