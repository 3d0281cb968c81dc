// The log file: which lines count as errors, a fresh file each run, the size
// cap, error lines on the error stream, and no writing through a link.
#include "engine/log/log_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(LogFile, ErrorLinesAreTheOnesThatSaySo) {
  struct Case {
    const char* line;
    bool error;
  };
  const Case cases[] = {
      {"Error: resource pack init failure", true},
      {"Settings: cannot write /x/Settings.dat", true},
      {"Can't create window", true},
      {"Profiles: /x/Profiles.dat is damaged; a copy is kept as /x/Profiles.dat.damaged-1", true},
      {"ftd: picture a.png of level 2 is missing, the difference is left out", true},
      {"Loading FAILED", true},
      {"Quarn Started..\n", false},
      {"InitLevel 3", false},
      {"Initial mode:1920x1080 -> CanWorkInWindowedMode=1", false},
      {"An error", false},  // only a leading "Error" counts
  };
  for (const Case& c : cases) EXPECT_EQ(IsErrorLine(c.line), c.error) << c.line;
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchFolder("log_file_");
    errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    log.SetErrorStream(errors);
  }
  void TearDown() override {
    log.Close();
    std::fclose(errors);
    fs::remove_all(dir);
  }
  std::string Errors() {
    std::fflush(errors);
    std::rewind(errors);
    std::string out;
    for (int c; (c = std::fgetc(errors)) != EOF;) out += static_cast<char>(c);
    return out;
  }

  fs::path dir;
  std::FILE* errors = nullptr;
  CLogFile log;
};

TEST_F(LogFileTest, EachRunStartsAfreshWithOneLinePerMessage) {
  const fs::path file = dir / "Morvandine2.log";
  WriteFile(file.string(), "the last run's lines\n");
  ASSERT_TRUE(log.Open(file.string()));
  log.Write("Quarn Started..\n");
  log.Write("Error: sound init failure");
  log.Write("InitLevel 1");
  // Every line is on disk at once, before the file is closed.
  EXPECT_EQ(ReadFile(file), "Quarn Started..\nError: sound init failure\nInitLevel 1\n");
  EXPECT_EQ(Errors(), "Error: sound init failure\n");
}

TEST_F(LogFileTest, StopsGrowingAtTheCapAndSaysSo) {
  const fs::path file = dir / "Morvandine2.log";
  ASSERT_TRUE(log.Open(file.string()));
  const std::string line(999, 'x');
  for (int i = 0; i < 3000; ++i) log.Write(line);
  log.Write("Error: past the cap");
  const std::string text = ReadFile(file);
  EXPECT_LE(text.size(), CLogFile::kMaxBytes);
  EXPECT_GT(text.size(), CLogFile::kMaxBytes - 2000);
  const std::string last = "Log: the log is full; later lines are left out\n";
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  EXPECT_EQ(text.find("past the cap"), std::string::npos);
  // An error past the cap still reaches the error stream.
  EXPECT_EQ(Errors(), "Error: past the cap\n");
}

TEST_F(LogFileTest, NeverWritesThroughALinkAndStillReportsErrors) {
  const fs::path victim = dir / "victim.txt";
  WriteFile(victim.string(), "keep me");
  fs::create_symlink(victim, dir / "Morvandine2.log");
  EXPECT_FALSE(log.Open((dir / "Morvandine2.log").string()));
  EXPECT_FALSE(log.IsOpen());
  log.Write("Error: cannot open the log");
  log.Write("plain line");
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_EQ(Errors(), "Error: cannot open the log\n");
  // A folder that does not exist: no file, no crash.
  EXPECT_FALSE(log.Open((dir / "no" / "such" / "x.log").string()));
}

}  // namespace
