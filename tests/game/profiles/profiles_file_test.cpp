// The profiles file: what a save writes, what a load takes in (defaults,
// children, what it passes over), numbered copies of files that did not read
// whole, a file that cannot be read left alone, names in the game's
// single-byte text, stale temp files, the engine's start-up question, and
// the save at shutdown.
#include "game/profiles/profiles_file.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "game/app/game_engine_host.h"
#include "game/profiles/profile_manager.h"
#include "game/app/program.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/recording_device.h"
#include "platform/headless/scripted_window.h"
#include "platform/platform.h"
#include "tests/support/fake_quarn.h"
#include "tests/support/program_folder.h"
#include "tests/support/temp_home.h"

namespace {

namespace fs = std::filesystem;

// Most tests work through real files: a test puts exact bytes at Profiles.dat or lets Save write
// them, loads them into a fresh manager with Reload, then checks the fields, the log and what lies
// in the folder. The manager behind Reload is shared by the fixture, so references taken from it
// end at the next Reload. The last two tests do without the fixture and run RunGame over headless
// services, where a callback on the empty event queue pushes the quit event that ends the run.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n";

class ProfilesFileTest : public ::testing::Test {
 protected:
  std::string File() const { return home.UserFile("Profiles.dat"); }
  // The declaration goes in front, so the body is read as windows-1252; tests that need another
  // encoding, or none, call WriteFile themselves.
  void WriteProfiles(const std::string& body) { WriteFile(File(), kHeader + body); }
  // A fresh manager loaded from the file as it is now.
  CProfileManager& Reload() {
    // The assignment destroys the manager of the Reload before, so any profile reference taken
    // from that one dangles from here on.
    loaded = std::make_unique<CProfileManager>();
    loaded->Load();
    return *loaded;
  }
  // Numbering starts at 1: Copy(1) is Profiles.dat.damaged-1.
  std::string Copy(int n) const { return File() + ".damaged-" + std::to_string(n); }
  // Looks for a substring in every line the log holds, so a match may come from an earlier step of
  // the same test.
  bool LogHas(const std::string& part) {
    return std::any_of(fq.get().log.begin(), fq.get().log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  // Members are destroyed in reverse order: the loaded manager goes first, while the fake engine
  // and the home folder still exist.
  TempHome home;
  FakeQuarnScope fq;
  std::unique_ptr<CProfileManager> loaded;
};

TEST_F(ProfilesFileTest, SaveWritesTheMetaAndOneElementPerProfile) {
  CProfileManager pm;
  pm.Save();  // nobody yet: no file
  EXPECT_FALSE(fs::exists(File()));

  ASSERT_EQ(pm.AddProfile("Anna", false), 0);
  ASSERT_TRUE(pm.SelectProfile(0));
  pm.SetCoins(12);
  // Set on the field directly, which saves nothing by itself; it reaches the disk with the save
  // that SetHintsEnabled makes below.
  pm.profiles[0]->level = 7;
  // The arguments are level, time and moves, in that order: they come out below as num 3, time 95
  // and moves 31.
  pm.SetLevelRecord(3, 95, 31);
  pm.SetHintsEnabled(false);  // saves

  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(File().c_str()));
  const std::string text = ReadFile(File());
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(text.rfind(kHeader, 0), 0u) << text;  // no byte-order mark; the game's own code page
  const TiXmlElement* meta = doc.FirstChildElement();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->Value(), "meta");
  EXPECT_STREQ(meta->Attribute("active"), "0");
  const TiXmlElement* p = meta->NextSiblingElement();
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Value(), "profile");
  EXPECT_EQ(p->NextSiblingElement(), nullptr);
  EXPECT_STREQ(p->Attribute("name"), "Anna");
  EXPECT_STREQ(p->Attribute("CoinsCount"), "12");
  EXPECT_STREQ(p->Attribute("level"), "7");
  EXPECT_STREQ(p->Attribute("EnabledHints"), "0");
  EXPECT_EQ(p->Attribute("Completed"), nullptr);  // written only once the game is completed
  // Times are written with six decimals, which is why values such as 123456789.25 and 0.5 can be
  // compared exactly in the next test.
  EXPECT_STREQ(p->Attribute("TotalTime"), "0.000000");
  const TiXmlElement* record = p->FirstChildElement();
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->Value(), "level");
  EXPECT_STREQ(record->Attribute("num"), "3");
  EXPECT_STREQ(record->Attribute("moves"), "31");
  EXPECT_STREQ(record->Attribute("time"), "95");
  EXPECT_EQ(record->NextSiblingElement(), nullptr);

  // The attributes come in their fixed order.
  std::string order;
  // Each name is followed by a space, so the searches below match whole names up to the last one
  // and not just the beginning of a longer name.
  for (const TiXmlAttribute* a = p->FirstAttribute(); a; a = a->Next()) order += std::string(a->Name()) + " ";
  EXPECT_EQ(order.rfind("name level CoinsCount TotalCoinsCount Status ", 0), 0u) << order;
  EXPECT_NE(order.find("SnowInM3 TotalTime TimeInLevel "), std::string::npos) << order;

  pm.profiles[0]->completed = 5;
  pm.Save();
  // Loading into the same document clears it first; meta, p and record from above must not be used
  // after this.
  ASSERT_TRUE(doc.LoadFile(File().c_str()));
  EXPECT_STREQ(doc.FirstChildElement("profile")->Attribute("Completed"), "1");
}

TEST_F(ProfilesFileTest, EverythingSavedLoadsBack) {
  CProfileManager pm;
  pm.AddProfile("Bert", true);
  pm.AddProfile("Zoë <\"&'>", false);  // UTF-8 and XML's special characters
  // Save writes this index as the active attribute of meta; choosing the second profile shows that
  // it is really read back and not just left at 0.
  pm.current = 1;
  CProfile& p = *pm.profiles[1];
  p.enabledHints = 0;
  p.movesLimitMode = 1;
  p.completed = 1;
  p.coinsCount = 77;
  // First and last slots are filled in each array, so an index off by one on either the writing or
  // the reading side would show.
  p.achievements[0] = 1;
  p.achievements[49] = 2;
  p.buildings[0] = 3;
  p.buildings[99] = -4;
  p.level = 33;
  p.totalTime = 123456789.25;
  p.timeInLevel = 0.5;
  // Records are kept at level number minus one: slot 0 is level 1 and slot 99 is level 100.
  p.bestMoves[0] = 10;
  p.bestTimes[99] = 20;
  p.bestMoves[100] = 30;  // level 101
  p.bestTimes[149] = 40;  // level 150, the last one kept
  p.hintStatus[9] = 1;
  p.ghostStatus[0] = 1;
  p.randomCoinStatus[5] = 1;
  p.cityPosition = 0;
  p.illumination = 0;
  p.skipSolitairesCount = -10000;
  p.totalCoinsCount = 5000;
  p.rain = 1;
  p.outroStatus = 1;
  pm.Save();

  // The saving manager stays alive beside the loaded one, so p can still be compared with q.
  CProfileManager& back = Reload();
  ASSERT_EQ(back.profiles.size(), 2u);
  EXPECT_EQ(back.current, 1);
  EXPECT_EQ(back.profiles[0]->name, "Bert");
  EXPECT_EQ(back.profiles[0]->timedMode, 1);
  const CProfile& q = *back.profiles[1];
  // The two UTF-8 bytes of the accented letter count as two characters of the game's single-byte
  // text and must come back byte for byte.
  EXPECT_EQ(q.name, p.name);
  EXPECT_EQ(q.timedMode, 0);
  EXPECT_EQ(q.enabledHints, 0);
  EXPECT_EQ(q.movesLimitMode, 1);
  EXPECT_EQ(q.completed, 1);
  EXPECT_EQ(q.coinsCount, 77);
  EXPECT_EQ(q.achievements[0], 2);  // an earned achievement loads as already announced
  EXPECT_EQ(q.achievements[49], 2);
  // 50 slots less the two earned ones leaves 48 at zero.
  EXPECT_EQ(std::count(q.achievements, q.achievements + 50, 0), 48);
  EXPECT_EQ(q.buildings[0], 3);
  EXPECT_EQ(q.buildings[99], -4);
  EXPECT_EQ(q.level, 33);
  EXPECT_EQ(q.totalTime, 123456789.25);
  EXPECT_EQ(q.timeInLevel, 0.5);
  EXPECT_EQ(q.bestMoves[0], 10);
  // Level 1 was given moves but no time: the two halves of a record are kept independently.
  EXPECT_EQ(q.bestTimes[0], 0);
  EXPECT_EQ(q.bestTimes[99], 20);
  EXPECT_EQ(q.bestMoves[100], 30);
  EXPECT_EQ(q.bestTimes[149], 40);
  EXPECT_EQ(q.hintStatus[9], 1);
  EXPECT_EQ(q.ghostStatus[0], 1);
  EXPECT_EQ(q.randomCoinStatus[5], 1);
  EXPECT_EQ(std::count(q.randomCoinStatus, q.randomCoinStatus + 10, 1), 1);
  EXPECT_EQ(q.cityPosition, 0);
  EXPECT_EQ(q.illumination, 0);
  EXPECT_EQ(q.skipSolitairesCount, -10000);
  EXPECT_EQ(q.totalCoinsCount, 5000);
  EXPECT_EQ(q.rain, 1);
  EXPECT_TRUE(back.IsOutroShown());
  EXPECT_FALSE(fs::exists(Copy(1)));
}

TEST_F(ProfilesFileTest, ReadingTakesDefaultsAndChildrenAndPassesOverTheRest) {
  struct Case {
    const char* name;
    std::string body;
    // The index expected in current after loading; -1 when the list is empty.
    int active;
    std::vector<std::string> names;
  };
  // An active index outside the list falls back to 0, or to -1 when there are no profiles.
  // Repeated names are settled in file order: for A, A, A (2), A the second becomes "A (2)", so
  // the third, which really had that name, becomes "A (2) (2)", and the fourth finds both "A" and
  // "A (2)" taken and becomes "A (3)". An empty name follows the same rule, which is how the
  // second nameless profile becomes " (2)".
  const Case cases[] = {
      {"meta beyond the list", "<meta active=\"5\"/><profile name=\"A\"/><profile name=\"B\"/>", 0, {"A", "B"}},
      {"meta names the second", "<meta active=\"1\"/><profile name=\"A\"/><profile name=\"B\"/>", 1, {"A", "B"}},
      {"negative meta", "<meta active=\"-2\"/><profile name=\"A\"/>", 0, {"A"}},
      {"no profile", "<meta active=\"5\"/>", -1, {}},
      {"no meta", "<profile name=\"A\"/>", 0, {"A"}},
      // Nothing stops the reading: every profile the file holds is kept.
      {"repeated names get names of their own",
       "<meta active=\"2\"/><profile name=\"A\"/><profile name=\"A\"/><profile name=\"A (2)\"/><profile name=\"A\"/>",
       2, {"A", "A (2)", "A (2) (2)", "A (3)"}},
      {"a profile without a name gets the empty one", "<profile/><other name=\"X\"/><profile name=\"B\"/><profile/>", 0,
       {"", "B", " (2)"}},
      {"meta without active passed over", "<profile name=\"A\"/><meta/><profile name=\"B\"/>", 0, {"A", "B"}},
      {"meta with a bad active passed over", "<meta active=\"two\"/><profile name=\"A\"/>", 0, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteProfiles(c.body);
    CProfileManager& pm = Reload();
    EXPECT_EQ(pm.current, c.active);
    ASSERT_EQ(pm.profiles.size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(pm.profiles[i]->name, c.names[i]);
    // Saved and read again, the same players come back.
    pm.Save();
    // Names made up at the first load must be stable: "A (3)" has to return as itself and not be
    // numbered again. This call also destroys pm.
    CProfileManager& again = Reload();
    ASSERT_EQ(again.profiles.size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(again.profiles[i]->name, c.names[i]);
  }

  // Absent attributes take the reader's defaults, which differ from a new profile's.
  WriteProfiles("<profile name=\"A\" TimedMode=\"1\" level=\"x\" Rain=\"1junk\">"
                "<level num=\"0\" moves=\"9\"/><level num=\"151\" moves=\"9\"/><level num=\"100\" time=\"8\"/>"
                "<level num=\"150\" moves=\"7\"/>"
                "<level moves=\"9\"/><achievement id=\"50\" value=\"1\"/><achievement id=\"7\"/>"
                "<buildings id=\"-1\" value=\"1\"/><buildings id=\"4\"/><buildings id=\"5\" value=\"6\"/>"
                "<hintstatus num=\"10\"/><GhostStatus num=\"x\"/><RandomCoinStatus num=\"0\"/><bogus num=\"1\"/>"
                "</profile>");
  const CProfile& p = *Reload().profiles.at(0);
  const CProfile fresh("A", false);
  EXPECT_EQ(fresh.coinsCount, 0);
  EXPECT_EQ(p.coinsCount, 30);
  EXPECT_EQ(p.cityPosition, 1024);
  EXPECT_EQ(p.timedMode, 1);
  EXPECT_EQ(p.level, 1);  // not an integer: the default
  EXPECT_EQ(p.rain, 1);   // as TinyXML reads numbers: trailing bytes ignored
  EXPECT_EQ(p.initStatus, 1);
  EXPECT_EQ(p.enabledHints, 1);
  EXPECT_EQ(p.currentDate, 1);
  EXPECT_EQ(p.snowInM3, 1);
  EXPECT_EQ(p.bestTimes[99], 8);
  EXPECT_EQ(p.bestMoves[149], 7);
  // Of 150 slots only num 150 sets moves: num 100 brought only a time, and the element without a
  // num is passed over as well.
  EXPECT_EQ(std::count(p.bestMoves, p.bestMoves + 150, 0), 149);  // nums 0 and 151 ignored
  // Id 50 is one past the last slot and id 7 has no value, so neither earns anything.
  EXPECT_EQ(std::count(p.achievements, p.achievements + 50, 0), 50);
  EXPECT_EQ(p.buildings[4], 0);
  EXPECT_EQ(p.buildings[5], 6);
  // Id -1 is refused and id 4 has no value, so only slot 5 is filled.
  EXPECT_EQ(std::count(p.buildings, p.buildings + 100, 0), 99);
  // There are ten slots, 0 to 9, so num 10 falls just outside.
  EXPECT_EQ(std::count(p.hintStatus, p.hintStatus + 10, 0), 10);
  EXPECT_EQ(std::count(p.ghostStatus, p.ghostStatus + 10, 0), 10);
  // The element has no value attribute: its presence alone sets the slot to 1.
  EXPECT_EQ(p.randomCoinStatus[0], 1);
  // What was left out is in the log, and in the copy kept of the file.
  EXPECT_TRUE(LogHas("profile \"A\": a \"bogus\" element is left out"));
  EXPECT_TRUE(fs::exists(Copy(1)));
}

TEST_F(ProfilesFileTest, ValuesOutOfRangeAreClampedToWhatTheGameUses) {
  struct Case {
    const char* attribute;
    const char* value;
    // A pointer to member lets one loop check a different int field in each row.
    int CProfile::*field;
    int expected;
  };
  // Numbers are tried on a limit and just past it: 9999 coins stay, 10000 become 9999, level 201
  // becomes 200. Flags turn any nonzero value tried here into 1, even EnabledHints at -1, but
  // OutroStatus differs: its negative value means 0.
  const Case cases[] = {
      {"CoinsCount", "-1", &CProfile::coinsCount, 0},
      {"CoinsCount", "10000", &CProfile::coinsCount, 9999},
      {"CoinsCount", "9999", &CProfile::coinsCount, 9999},
      {"level", "0", &CProfile::level, 1},
      {"level", "201", &CProfile::level, 200},
      {"level", "200", &CProfile::level, 200},
      {"AddedMoves", "-5", &CProfile::addedMoves, 0},
      {"AddedTime", "2147483647", &CProfile::addedTime, 1000000},
      {"ComboCount", "2147483647", &CProfile::comboCount, 1000000000},
      {"TotalCoinsCount", "-3", &CProfile::totalCoinsCount, 0},
      {"SkipSolitairesCount", "-20000", &CProfile::skipSolitairesCount, -10000},
      {"SkipSolitairesCount", "-10000", &CProfile::skipSolitairesCount, -10000},
      {"OutroStatus", "-1", &CProfile::outroStatus, 0},  // not shown
      {"OutroStatus", "7", &CProfile::outroStatus, 1},   // shown
      {"Completed", "5", &CProfile::completed, 1},
      {"EnabledHints", "-1", &CProfile::enabledHints, 1},
      {"Rain", "3", &CProfile::rain, 1},
      {"Status", "-77", &CProfile::status, -77},  // the game never reads it: kept as written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
    WriteProfiles(std::string("<profile name=\"A\" ") + c.attribute + "=\"" + c.value + "\"/>");
    // The operator ->* binds more loosely than the calls before it, so the profile pointer is
    // fetched first and the field is then picked from it. The at call throws if nothing was
    // loaded, which fails the test instead of reading past the list.
    EXPECT_EQ(Reload().profiles.at(0).get()->*c.field, c.expected);
  }
  // NaN compares false with every limit, so a clamp made only of less-than and greater-than tests
  // would let it through; it has to end as 0 like the negative time.
  WriteProfiles("<profile name=\"A\" TotalTime=\"-4\" TimeInLevel=\"nan\"><level num=\"3\" moves=\"-2\" time=\"5\"/></profile>");
  const CProfile& p = *Reload().profiles.at(0);
  EXPECT_EQ(p.totalTime, 0.0);
  EXPECT_EQ(p.timeInLevel, 0.0);
  // Each value of a record is clamped by itself: moves of -2 become 0 while the time in the same
  // element is kept.
  EXPECT_EQ(p.bestMoves[2], 0);
  EXPECT_EQ(p.bestTimes[2], 5);
  EXPECT_TRUE(LogHas("profile \"A\": TotalTime is out of range, taken as 0"));
}

TEST_F(ProfilesFileTest, NamesInTheGamesTextSurviveEverySaveAndStart) {
  struct Case {
    const char* name;
    std::string file;  // the file as another program (or an older game) wrote it
    std::string expected;
  };
  // In the UTF-8 row the bytes C3 AB become EB, E2 82 AC becomes 80, and the last character, which
  // windows-1252 lacks, becomes a question mark. References are decoded once only: "&amp;#x43;"
  // gives the text "&#x43;" and not "C". The string literals are split after \xFC because the e
  // that follows would otherwise be taken as another hex digit.
  const Case cases[] = {
      {"no declaration: the game's text", "<?xml version=\"1.0\" ?><profile name=\"Jo\xFC" "eur\"/>", "Jo\xFC" "eur"},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><profile name=\"Spi\xE9ler\"/>", "Spi\xE9ler"},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><profile name=\"Zo\xC3\xAB \xE2\x82\xAC \xE4\xB8\xAD\"/>",
       "Zo\xEB \x80 ?"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF<profile name=\"Ren\xC3\xA9\"/>", "Ren\xE9"},
      {"a high byte before a control character", "<profile name=\"\xE9&#x07;x\"/>", "\xE9\x07x"},
      {"character references", "<profile name=\"&#x41;&#66;&amp;#x43;\"/>", "AB&#x43;"},
      {"markup characters", "<profile name=\"&lt;a&gt; &quot;b&quot; 'c'\"/>", "<a> \"b\" 'c'"},
      {"line breaks and tabs", "<profile name=\"a&#x0D;&#x0A;b\tc\"/>", "a\r\nb\tc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(File(), c.file);
    // The first start reads the foreign file, the other two read what Save wrote. Text converted
    // twice, or a character not escaped on writing, would pass the first round and fail a later
    // one.
    for (int start = 0; start < 3; ++start) {
      CProfileManager& pm = Reload();
      ASSERT_EQ(pm.profiles.size(), 1u) << "start " << start;
      EXPECT_EQ(pm.profiles[0]->name, c.expected) << "start " << start;
      pm.Save();
    }
  }
}

TEST_F(ProfilesFileTest, NamesWithControlCharactersCannotBeMade) {
  CProfileManager pm;
  // Only making such a name is refused: a file that already holds one still loads, as the test
  // above shows with \x07 and a tab.
  EXPECT_EQ(pm.AddProfile("Anna\x07", false), -1);
  EXPECT_EQ(pm.AddProfile("\xE9\x1B", false), -1);
  EXPECT_EQ(pm.AddProfile("tab\there", false), -1);
  EXPECT_EQ(pm.AddProfile("del\x7F", false), -1);
  EXPECT_TRUE(pm.profiles.empty());
  // Index 0 shows that the refused attempts took no place in the list, and bytes above 7F are
  // accepted.
  EXPECT_EQ(pm.AddProfile("Ren\xE9 & Co.", false), 0);
  EXPECT_EQ(pm.AddProfile("", false), 1);  // the first-name dialog can give an empty name
}

TEST_F(ProfilesFileTest, FilesNotReadWholeAreCopiedBeforeTheNextSave) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> names;
    // Whether a damaged-1 copy must exist after the load.
    bool copied;
  };
  // A copy is kept whenever the loaded list does not match the file, so a rename or a missing name
  // counts as much as broken XML. With broken XML the profiles closed before the damage are kept:
  // B is never closed in the first row and is lost. The deeply nested file yields nothing, not
  // even the complete A in front. The junk string is given length 12 for 11 visible bytes, which
  // takes in the terminating zero as a byte of the file.
  const Case cases[] = {
      {"cut short", "<meta active=\"1\"/><profile name=\"A\"/><profile name=\"B\"><level num=\"3\"/><profile name=\"C\"",
       {"A"}, true},
      {"a damaged byte in the middle", "<profile name=\"A\"/><profile name=\"B\" <x/><profile name=\"C\"/>", {"A"}, true},
      {"binary junk", std::string("\x01\x02\xff garbage", 12), {}, true},
      // Deeper than the XML reader can go without running out of stack.
      {"nested a hundred thousand deep", [] {
         std::string s = "<profile name=\"A\"/>";
         for (int i = 0; i < 100000; ++i) s += "<a>";
         return s;
       }(), {}, true},
      {"a repeated name", "<profile name=\"A\"/><profile name=\"A\" CoinsCount=\"99\"/>", {"A", "A (2)"}, true},
      {"a profile without a name", "<profile/><profile name=\"B\"/>", {"", "B"}, true},
      {"read whole", "<meta active=\"0\"/><profile name=\"A\"/>", {"A"}, false},
      {"empty file", "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the folder removes the copy of the case before, so Copy(1) can only belong to the
    // present one.
    fs::remove_all(fs::path(File()).parent_path());
    WriteFile(File(), c.text);
    CProfileManager& pm = Reload();
    ASSERT_EQ(pm.profiles.size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(pm.profiles[i]->name, c.names[i]);
    EXPECT_EQ(fs::exists(Copy(1)), c.copied);
    if (!c.copied) continue;
    EXPECT_TRUE(LogHas("a copy is kept as " + Copy(1)));
    // The game goes on and saves over the file; the copy still holds the
    // original, and every player read is in the new file.
    pm.AddProfile("New", false);
    pm.Save();
    // The copy must equal the original byte for byte, even after the new save has replaced the
    // file.
    EXPECT_EQ(ReadFile(Copy(1)), c.text);
    EXPECT_NE(ReadFile(File()), c.text);
    EXPECT_EQ(Reload().profiles.size(), c.names.size() + 1);
  }
  // No file at all is a first start, not damage.
  fs::remove(File());
  // Removing a file that is not there only returns false, so this works whatever the last case
  // left behind.
  fs::remove(Copy(1));
  EXPECT_TRUE(Reload().profiles.empty());
  EXPECT_FALSE(fs::exists(Copy(1)));
}

TEST_F(ProfilesFileTest, DamagedCopiesAreNumberedAndTheLastFiveKept) {
  // Each incident has a text of its own, so each one earns a new copy; only the reload of the same
  // text inside the loop does not.
  for (int incident = 1; incident <= 7; ++incident) {
    const std::string text = "<profile name=\"P" + std::to_string(incident) + "\"";  // cut short
    WriteFile(File(), text);
    Reload();
    EXPECT_EQ(ReadFile(Copy(incident)), text);
    // The same damaged file found again at the next start is not copied twice.
    Reload();
    EXPECT_FALSE(fs::exists(Copy(incident + 1)));
  }
  // Numbers go on rising and are not reused: after seven incidents copies 1 and 2 are gone and 3
  // to 7 remain.
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(fs::exists(Copy(n)), n >= 3) << n;
}

TEST_F(ProfilesFileTest, AFileThatCannotBeReadIsLeftUntouched) {
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  // The folder has something inside, so it cannot simply be replaced by a file. Opening a pipe for
  // reading normally waits for a writer, so a loader that just opened it would hang here. The
  // order helps too: mkfifo creates no folders, and the first case has made sure the parent
  // exists.
  const Case cases[] = {
      {"a folder", [this] { fs::create_directories(File() + "/inside"); }},
      {"a pipe", [this] { ASSERT_EQ(mkfifo(File().c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(File());
    c.make();
    // Asks for the type without opening anything, so it cannot block on the pipe.
    const auto typeBefore = fs::symlink_status(File()).type();
    // The notice is worked out from the file itself, before any manager has loaded it.
    const std::string notice = UnreadableProfilesNotice();
    EXPECT_NE(notice.find(File()), std::string::npos) << notice;
    CProfileManager& pm = Reload();
    EXPECT_TRUE(pm.profiles.empty());
    // The lock belongs to the manager that met the unreadable file and makes its later saves leave
    // the disk alone.
    EXPECT_TRUE(pm.fileLocked);
    EXPECT_TRUE(LogHas("Profiles: cannot read " + File()));
    // The first-name dialog makes a player, who plays and is saved again
    // and again: nothing reaches the disk in this run.
    pm.SelectProfile(pm.AddProfile("Anna", false));
    pm.AdvanceLevel();
    pm.Save();
    EXPECT_EQ(fs::symlink_status(File()).type(), typeBefore);
    EXPECT_TRUE(LogHas("could not be read at start; it is not written over"));
    for (const auto& e : fs::directory_iterator(fs::path(File()).parent_path()))
      EXPECT_EQ(e.path().filename().string(), "Profiles.dat") << "nothing written beside it";
  }
  // A file that reads, or none at all, is nothing to tell.
  fs::remove_all(File());
  EXPECT_EQ(UnreadableProfilesNotice(), "");
  WriteProfiles("<profile name=\"A\"/>");
  EXPECT_EQ(UnreadableProfilesNotice(), "");
}

TEST_F(ProfilesFileTest, TempFilesLeftByAKilledSaveGoAtTheNextStart) {
  const fs::path folder = fs::path(File()).parent_path();
  WriteFile(File(), "<profile name=\"A\"/>");
  // Six characters after ".tmp-" mark a leftover; this one holds half a file and the next is
  // empty, and the content makes no difference.
  WriteFile((folder / "Profiles.dat.tmp-a1B2c3").string(), "<profile name=\"half");
  WriteFile((folder / "Profiles.dat.tmp-zzzzzz").string(), "");
  // Files that only look alike are the player's own.
  WriteFile((folder / "Profiles.dat.tmp-toolong").string(), "mine");
  WriteFile((folder / "Profiles.dat.backup").string(), "mine");
  // "folder" also has six characters, so only being a directory sets it apart from a leftover.
  fs::create_directories(folder / "Profiles.dat.tmp-folder");
  // The load itself does the clearing, and still reads the real file.
  EXPECT_EQ(Reload().profiles.size(), 1u);
  EXPECT_FALSE(fs::exists(folder / "Profiles.dat.tmp-a1B2c3"));
  EXPECT_FALSE(fs::exists(folder / "Profiles.dat.tmp-zzzzzz"));
  EXPECT_TRUE(fs::exists(folder / "Profiles.dat.tmp-toolong"));
  EXPECT_TRUE(fs::exists(folder / "Profiles.dat.backup"));
  EXPECT_TRUE(fs::exists(folder / "Profiles.dat.tmp-folder"));
}

TEST_F(ProfilesFileTest, AFailedSaveIsLoggedAndLeavesNoTempFile) {
  // A folder stands where the file should go: the rename over it fails.
  fs::create_directories(File() + "/x");
  // This manager has not loaded, so it carries no lock and its save goes as far as the actual
  // write; hence a "cannot write" message below and not the one about a file unreadable at start.
  CProfileManager pm;
  pm.AddProfile("A", false);
  pm.Save();
  EXPECT_TRUE(LogHas("Profiles: cannot write " + File()));
  EXPECT_TRUE(fs::is_directory(File() + "/x"));
  for (const auto& e : fs::directory_iterator(fs::path(File()).parent_path()))
    EXPECT_EQ(e.path().filename().string(), "Profiles.dat") << "temp file left behind";
}

TEST_F(ProfilesFileTest, TheEngineAsksWhetherAReadableFileExists) {
  GameEngineHost host;
  struct Case {
    const char* name;
    const char* text;  // null: no file
    bool exists;
  };
  // Existing on disk is not enough: text that does not parse and an empty file both answer no,
  // while a document with only a meta element and no player answers yes.
  const Case cases[] = {
      {"no file", nullptr, false},
      {"not XML", "<meta", false},
      {"empty", "", false},
      {"a document", "<meta active=\"-1\"/>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File());
    if (c.text) WriteFile(File(), c.text);
    EXPECT_EQ(host.ProfilesFileExists(), c.exists);
  }
}

// The whole program with a profiles file it cannot read: the player is
// told in a box, plays on, and the file is still there as it was at the end.
TEST(ProfilesFileProgram, AFileThatCannotBeReadIsToldAndLeftAlone) {
  TempHome home;
  ProgramFolder folder(ProgramFolder::MakeFirstScreenOnly(), true);
  const std::string file = home.UserFile("Profiles.dat");
  fs::create_directories(file + "/inside");
  PlatformServices services;
  auto window = std::make_unique<ScriptedWindow>();
  // The window is moved into services below; this plain pointer stays usable for reading the boxes
  // because services outlives the checks.
  ScriptedWindow* w = window.get();
  auto clock = std::make_unique<FakeClock>();
  clock->read_step = 1;
  int polls = 0;
  // The callback runs when the event queue is empty. Comparing with exactly 100 gives the program
  // time to start and pushes quit only once.
  window->on_empty = [&polls](ScriptedWindow& sw) {
    if (++polls == 100) {
      WindowEvent quit;
      quit.type = WindowEventType::Quit;
      sw.Push(quit);
    }
  };
  services.clock = std::move(clock);
  services.window = std::move(window);
  services.graphics = std::make_unique<RecordingDevice>();
  ASSERT_EQ(RunGame(services), 0);
  int told = 0;
  // A box counts only if its text begins with this message and path; the comparison adds 0 or 1,
  // so told must end at exactly one box.
  for (const auto& box : w->boxes) told += box.text.find("The players' file cannot be read:\n" + file) == 0;
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(fs::is_directory(file + "/inside"));
  // Other files of the program may lie in the folder; only names starting with Profiles.dat are
  // held to be exactly that, which rules out copies and temp files.
  for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
    EXPECT_EQ(e.path().filename().string().rfind("Profiles.dat", 0) == 0, e.path().filename() == "Profiles.dat")
        << e.path();
}

// The whole program on the headless platform: the players are loaded at
// start-up, their play time counts, and the file is written again at quit.
TEST(ProfilesFileProgram, WrittenAgainAtShutdownWhenAPlayerExists) {
  TempHome home;
  ProgramFolder folder(ProgramFolder::MakeFirstScreenOnly(), true);
  // Both rounds share one home folder, so the file is removed at the start of each; services are
  // built anew because the earlier ones were moved and used up.
  for (bool withPlayer : {false, true}) {
    SCOPED_TRACE(withPlayer);
    const std::string file = home.UserFile("Profiles.dat");
    fs::remove(file);
    if (withPlayer) WriteFile(file, "<meta active=\"0\"/><profile name=\"Anna\" TotalTime=\"10\"/>");
    PlatformServices services;
    auto window = std::make_unique<ScriptedWindow>();
    auto clock = std::make_unique<FakeClock>();
    clock->read_step = 1;
    int polls = 0;
    window->on_empty = [&polls](ScriptedWindow& w) {
      if (++polls == 100) {
        WindowEvent quit;
        quit.type = WindowEventType::Quit;
        w.Push(quit);
      }
    };
    services.clock = std::move(clock);
    services.window = std::move(window);
    services.graphics = std::make_unique<RecordingDevice>();
    ASSERT_EQ(RunGame(services), 0);
    // The global must be cleared when the program ends, or the second round would begin with the
    // first one's manager.
    EXPECT_EQ(g_ProfileManager, nullptr);
    // Without a player the shutdown save writes nothing, so no file appears.
    EXPECT_EQ(fs::exists(file), withPlayer);
    if (!withPlayer) continue;
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(file.c_str()));
    const TiXmlElement* p = doc.FirstChildElement("profile");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->Attribute("name"), "Anna");
    double total = 0;
    ASSERT_EQ(p->QueryDoubleAttribute("TotalTime", &total), TIXML_SUCCESS);
    // The file started at 10 seconds: a total of exactly 10 would mean play time was not counted
    // or not saved at quit, and less would mean the old total was not loaded.
    EXPECT_GT(total, 10.0);
  }
}

}  // namespace
