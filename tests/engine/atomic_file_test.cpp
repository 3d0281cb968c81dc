// Whole-file writes: the old file survives an abandoned or failed write, a
// finished write replaces it and keeps its permission bits.
#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

size_t EntriesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
  const fs::path dir = fs::temp_directory_path() / ("atomic_file_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "data.txt";
  auto writeText = [](const char* text) {
    return [text](std::FILE* f) { return std::fputs(text, f) >= 0; };
  };

  ASSERT_TRUE(WriteFileAtomically(file.string(), writeText("first\n")));
  EXPECT_EQ(ReadFile(file), "first\n");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  chmod(file.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomically(file.string(), writeText("second\n")));
  EXPECT_EQ(ReadFile(file), "second\n");
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A mode that locks the owner out is not copied onto the new file: the
  // game must be able to read back what it wrote.
  chmod(file.c_str(), 0040);
  ASSERT_TRUE(WriteFileAtomically(file.string(), writeText("third\n")));
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  chmod(file.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomically(file.string(), writeText("second\n")));

  // A writer that gives up half way leaves the old file and no temp file.
  EXPECT_FALSE(WriteFileAtomically(file.string(), [](std::FILE* f) {
    std::fputs("half", f);
    return false;
  }));
  EXPECT_EQ(ReadFile(file), "second\n");
  EXPECT_EQ(EntriesIn(dir), 1u);

  // No folder to put the temp file in.
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.txt").string(), writeText("x")));
  fs::remove_all(dir);
}

TEST(AtomicFile, TempFilesOfAKilledWriteAreRemovedAndNothingElse) {
  const fs::path dir = ScratchFolder("atomic_stale_");
  const fs::path file = dir / "Settings.dat";
  for (const char* name : {"Settings.dat", "Settings.dat.tmp-Ab12Cd", "Settings.dat.tmp-000000", "Settings.dat.tmp-1234567",
                           "Settings.dat.tmp-", "Settings.dat.AbCdEf", "Profiles.dat.tmp-Ab12Cd"})
    WriteFile((dir / name).string(), "x");
  fs::create_symlink(dir / "Settings.dat", dir / "Settings.dat.tmp-linkto");
  EXPECT_EQ(RemoveStaleTempFiles(file.string()), 2);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  const std::vector<std::string> expected = {"Profiles.dat.tmp-Ab12Cd", "Settings.dat", "Settings.dat.AbCdEf",
                                             "Settings.dat.tmp-", "Settings.dat.tmp-1234567", "Settings.dat.tmp-linkto"};
  EXPECT_EQ(left, expected);
  fs::remove_all(dir);
}

}  // namespace
