// The ini file: keys in any case, hand-written lines kept on rewrite, refused values, integer reading, junk, saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ini_file.h"
#include "tests/support/test_files.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchPath("ini_test_");
    std::filesystem::create_directories(dir);
    path = (dir / "Settings.dat").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string Read() { return ReadFile(path); }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(IniFileTest, ReadsSectionsAndKeysIgnoringCase) {
  Write("; comment\r\n[Video]\r\n  Width = 1280 \r\nheight=720\r\n\r\n[Sound]\nVolume=80\n[video]\nDepth=32\n");
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.Get("VIDEO", "width"), "1280");
  EXPECT_EQ(ini.Get("Video", "Height"), "720");   // no '\r' left over from CRLF
  EXPECT_EQ(ini.Get("sound", "VOLUME"), "80");
  EXPECT_EQ(ini.Get("Video", "Depth"), "32");     // a repeated section still counts
  EXPECT_EQ(ini.Get("Sound", "Width"), std::nullopt);
  EXPECT_EQ(ini.Get("Missing", "Width"), std::nullopt);
}

TEST_F(IniFileTest, FirstDuplicateKeyWins) {
  Write("[A]\nk=1\nk=2\n");
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.Get("A", "k"), "1");
  ASSERT_TRUE(ini.Set("A", "k", "3"));
  EXPECT_EQ(ini.Get("A", "k"), "3");
}

TEST_F(IniFileTest, MissingFileLoadsEmptyAndSaveCreatesIt) {
  IniFile ini;
  EXPECT_FALSE(ini.Load(path));
  ASSERT_TRUE(ini.Set("Video", "Width", "1024"));
  ASSERT_TRUE(ini.Set("Video", "Height", "768"));
  ASSERT_TRUE(ini.Set("Game", "Name", "Ann Lee"));
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(Read(), "[Video]\nWidth=1024\nHeight=768\n[Game]\nName=Ann Lee\n");
  // No temporary file is left beside it.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  // Rewriting keeps the file's permissions.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
}

TEST_F(IniFileTest, UnknownLinesSurviveRewrite) {
  const std::string original =
      "; written by hand\n[Other]\nkeep=this\n\n[Video]\nOld=1\n# note\n\n[Tail]\nx=y\njunk line without equals\n";
  Write(original);
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  ASSERT_TRUE(ini.Set("video", "old", "2"));      // existing key: spelling in the file kept
  ASSERT_TRUE(ini.Set("Video", "New", "3"));      // new key joins its section, not the file's end
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(Read(),
            "; written by hand\n[Other]\nkeep=this\n\n[Video]\nOld=2\nNew=3\n# note\n\n[Tail]\nx=y\n"
            "junk line without equals\n");
  IniFile again;
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(again.Get("Other", "keep"), "this");
  EXPECT_EQ(again.Get("Video", "New"), "3");
}

TEST_F(IniFileTest, RefusesWhatWouldNotReadBack) {
  Write("[A]\nk=1\n");
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  struct Case { std::string section, key, value; } cases[] = {
      {"A", "k", "1\n[B]\nevil=1"}, {"A", "k", "x\ry"}, {"A\n", "k", "v"}, {"A", "k\n", "v"},
      {"A]", "k", "v"},             {"A", "k=x", "v"},  {"", "k", "v"},    {"A", "", "v"},
      {"A", "[k", "v"},             {"A", ";k", "v"},   {" A", "k", "v"},  {"A", "k ", "v"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ini.Set(c.section, c.key, c.value)) << c.section << "|" << c.key;
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(Read(), "[A]\nk=1\n");
}

TEST_F(IniFileTest, PrivateProfileIntReading) {
  Write("[N]\nplain=42\nneg= -17\npos=+5\nhex=0x1F\nHEX=0XfF\ntail=12abc\nword=abc\nempty=\n"
        "big=4294967295\nspaced=\t 7 8\nhexonly=0x\n");
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  struct Case { const char* key; int expected; } cases[] = {
      {"plain", 42}, {"neg", -17}, {"pos", 5},   {"hex", 31},     {"tail", 12},   {"word", 0},
      {"empty", 99}, {"missing", 99}, {"big", -1}, {"spaced", 7}, {"hexonly", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.GetPrivateProfileInt("n", c.key, 99), c.expected) << c.key;
  // "HEX" and "hex" are the same key: the first one wins.
  EXPECT_EQ(ini.GetPrivateProfileInt("N", "HEX", 0), 31);
}

TEST_F(IniFileTest, JunkAndLongLinesDoNotBreakLoading) {
  std::string junk = "[A\n=novalue\n[]\n\x01\x02\xff=\xfe\n[B]\n";
  junk += "long=" + std::string(100000, 'z') + "\n";
  junk += std::string("nul\0byte=1\n", 11);
  junk += "last=ok";  // no final line break
  Write(junk);
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.Get("B", "long")->size(), 100000u);
  EXPECT_EQ(ini.Get("B", "last"), "ok");
  EXPECT_EQ(ini.Get("A", ""), std::nullopt);
  ASSERT_TRUE(ini.Save(path));
  IniFile again;
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(again.Get("B", "last"), "ok");
}

// Whatever the line ends, the first save settles the file: a second save of
// what the first one wrote gives the same bytes and the same values.
TEST_F(IniFileTest, TwoSavesInARowWriteTheSameFile) {
  const std::string cases[] = {
      "[A]\r\nk=1\r\r\nj=2\r\r\r\n",   // carriage returns piled up at line ends
      "[A]\rk=1\rj=2\r",                     // old Mac line ends: one long line
      "[A]\nk=v\r",                          // a carriage return at the very end
      "[A]\n\r\r\n\r\nk = a\rb \r\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    Write(text);
    IniFile first;
    ASSERT_TRUE(first.Load(path));
    ASSERT_TRUE(first.Save(path));
    const std::string once = Read();
    IniFile second;
    ASSERT_TRUE(second.Load(path));
    EXPECT_EQ(second.Get("A", "k"), first.Get("A", "k"));
    EXPECT_EQ(second.Get("A", "j"), first.Get("A", "j"));
    ASSERT_TRUE(second.Save(path));
    EXPECT_EQ(Read(), once);
  }
  Write("[A]\r\nk=1\r\r\n");
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.Get("A", "k"), "1");
}

TEST_F(IniFileTest, OnlyAPlainFileIsRead) {
  // A pipe would block the reader for ever; a folder is no file either.
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  IniFile ini;
  EXPECT_FALSE(ini.Load(path));
  std::filesystem::remove(path);
  std::filesystem::create_directories(path);
  EXPECT_FALSE(ini.Load(path));
}

TEST_F(IniFileTest, SaveIntoMissingFolderFailsAndLeavesNothing) {
  IniFile ini;
  ASSERT_TRUE(ini.Set("A", "k", "v"));
  EXPECT_FALSE(ini.Save((dir / "no" / "such" / "x.ini").string()));
}

}  // namespace
