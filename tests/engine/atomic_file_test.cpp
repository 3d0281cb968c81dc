// Whole-file writes: the old file survives an abandoned or failed write, a
// finished write replaces it and keeps its permission bits.
#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace
