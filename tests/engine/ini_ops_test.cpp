// The engine's ini calls: defaults without a file, C-locale round trips, refused values, empty and malformed numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/engine_fixture.h"
#include "tests/support/test_files.h"

namespace {

// Each test starts with no file at its scratch path and removes the file before the engine fixture
// is torn down. The engine learns of that path only when a test passes it as QUARN_INIFILE, so the
// test decides whether the ini calls have a file behind them. Values then go out through the
// setters and are compared as raw text with Read, or come in from hand-written text through the
// getters.
class IniOpsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    path = ScratchPath("ini_ops_");
    std::filesystem::remove(path);
  }
  void TearDown() override {
    std::filesystem::remove(path);
    EngineTest::TearDown();
  }
  std::string Read() { return ReadFile(path); }
  std::filesystem::path path;
};

TEST_F(IniOpsTest, WithoutIniFileGettersDefaultAndSettersWriteNothing) {
  quarn->Ini_SetInt("S", "k", 5);
  quarn->Ini_SetString("S", "s", "x");
  // The default differs from the 5 just set, so a setter that kept its value in memory would show
  // up here.
  EXPECT_EQ(quarn->Ini_GetInt("S", "k", 42), 42);
  EXPECT_EQ(quarn->Ini_GetFloat("S", "k", 1.5f), 1.5f);
  EXPECT_STREQ(quarn->Ini_GetString("S", "s", "def"), "def");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniOpsTest, RoundTripsInCLocale) {
  quarn->System_SetStateString(QUARN_INIFILE, path.c_str());
  // A decimal comma locale must not leak into the file (when one is installed).
  const char* had = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  quarn->Ini_SetInt("Game", "Level", -12);
  quarn->Ini_SetFloat("Game", "Speed", 1.25f);
  quarn->Ini_SetString("Game", "Name", "Ann");
  // Written as it stands, this value would open a section of its own with a key in it; the last
  // getter below looks for exactly that key.
  quarn->Ini_SetString("Game", "Evil", "x\n[Other]\ninjected=1");  // refused
  EXPECT_EQ(Read(), "[Game]\nLevel=-12\nSpeed=1.250000\nName=Ann\n");
  // Section and key are found whatever their case: the file holds Game and Level.
  EXPECT_EQ(quarn->Ini_GetInt("game", "level", 0), -12);
  EXPECT_EQ(quarn->Ini_GetFloat("GAME", "Speed", 0), 1.25f);
  EXPECT_STREQ(quarn->Ini_GetString("Game", "Name", "def"), "Ann");
  EXPECT_STREQ(quarn->Ini_GetString("Game", "Evil", "def"), "def");
  EXPECT_STREQ(quarn->Ini_GetString("Other", "injected", "no"), "no");
  // The locale belongs to the whole process and would reach later tests; had is null when the
  // locale is not installed, and then nothing changed.
  if (had) std::setlocale(LC_NUMERIC, "C");
}

TEST_F(IniOpsTest, EmptyMeansDefaultElseDecimal) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // engine is given the path.
  std::ofstream(path) << "[N]\nempty=\ntext=abc\nnum=12abc\nhex=0x10\nf= 2.5e1x\nfneg=-0.5\nbig=99999999999\n";
  quarn->System_SetStateString(QUARN_INIFILE, path.c_str());
  // Only an empty or missing value gives the default 7. Other text is read up to the first
  // character that does not fit: 12abc gives 12, 0x10 stops at the x and gives 0, and a number too
  // large for an int ends at INT_MAX.
  struct IntCase { const char* key; int expected; } ints[] = {
      {"empty", 7}, {"missing", 7}, {"text", 0}, {"num", 12}, {"hex", 0}, {"big", INT_MAX}};
  for (auto& c : ints) EXPECT_EQ(quarn->Ini_GetInt("N", c.key, 7), c.expected) << c.key;
  // The leading space is skipped and the exponent counts, so " 2.5e1x" is 2.5 times 10, or 25,
  // with the x ignored.
  struct FloatCase { const char* key; float expected; } floats[] = {
      {"empty", 7.0f}, {"text", 0.0f}, {"num", 12.0f}, {"f", 25.0f}, {"fneg", -0.5f}};
  for (auto& c : floats) EXPECT_EQ(quarn->Ini_GetFloat("N", c.key, 7.0f), c.expected) << c.key;
  EXPECT_STREQ(quarn->Ini_GetString("N", "empty", "dflt"), "dflt");
}

}  // namespace
