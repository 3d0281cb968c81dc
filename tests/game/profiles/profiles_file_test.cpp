// The profiles file: what a save writes, what a load takes in (defaults,
// children, stops), copies kept of files that did not read whole, the
// engine's start-up question, and the save at shutdown.
#include "game/profiles/profiles_file.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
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
#include "tests/support/temp_home.h"

namespace {

namespace fs = std::filesystem;

const char kHeader[] = "<?xml version=\"1.0\" ?>\n";

class ProfilesFileTest : public ::testing::Test {
 protected:
  std::string File() const { return home.UserFile("Profiles.dat"); }
  void WriteProfiles(const std::string& body) { WriteFile(File(), kHeader + body); }
  // A fresh manager loaded from the file as it is now.
  CProfileManager& Reload() {
    loaded = std::make_unique<CProfileManager>();
    loaded->Load();
    return *loaded;
  }
  bool LogHas(const std::string& part) {
    return std::any_of(fq.get().log.begin(), fq.get().log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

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
  pm.profiles[0]->level = 7;
  pm.SetLevelRecord(3, 95, 31);
  pm.SetHintsEnabled(false);  // saves

  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(File().c_str()));
  const std::string text = ReadFile(File());
  EXPECT_EQ(text.rfind(kHeader, 0), 0u) << text;  // no byte-order mark, no encoding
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
  for (const TiXmlAttribute* a = p->FirstAttribute(); a; a = a->Next()) order += std::string(a->Name()) + " ";
  EXPECT_EQ(order.rfind("name level CoinsCount TotalCoinsCount Status ", 0), 0u) << order;
  EXPECT_NE(order.find("SnowInM3 TotalTime TimeInLevel "), std::string::npos) << order;

  pm.profiles[0]->completed = 5;
  pm.Save();
  ASSERT_TRUE(doc.LoadFile(File().c_str()));
  EXPECT_STREQ(doc.FirstChildElement("profile")->Attribute("Completed"), "1");
}

TEST_F(ProfilesFileTest, EverythingSavedLoadsBack) {
  CProfileManager pm;
  pm.AddProfile("Bert", true);
  pm.AddProfile("Zoë <\"&'>", false);  // UTF-8 and XML's special characters
  pm.current = 1;
  CProfile& p = *pm.profiles[1];
  p.enabledHints = 0;
  p.movesLimitMode = 1;
  p.completed = 1;
  p.coinsCount = 77;
  p.achievements[0] = 1;
  p.achievements[49] = 2;
  p.buildings[0] = 3;
  p.buildings[99] = -4;
  p.level = 33;
  p.totalTime = 123456789.25;
  p.timeInLevel = 0.5;
  p.bestMoves[0] = 10;
  p.bestTimes[99] = 20;
  p.bestMoves[100] = 30;  // level 101: kept in memory only
  p.hintStatus[9] = 1;
  p.ghostStatus[0] = 1;
  p.randomCoinStatus[5] = 1;
  p.cityPosition = 0;
  p.illumination = 0;
  p.skipSolitairesCount = -10000;
  p.totalCoinsCount = 5000;
  p.rain = 2;
  p.outroStatus = 1;
  pm.Save();

  CProfileManager& back = Reload();
  ASSERT_EQ(back.profiles.size(), 2u);
  EXPECT_EQ(back.current, 1);
  EXPECT_EQ(back.profiles[0]->name, "Bert");
  EXPECT_EQ(back.profiles[0]->timedMode, 1);
  const CProfile& q = *back.profiles[1];
  EXPECT_EQ(q.name, p.name);
  EXPECT_EQ(q.timedMode, 0);
  EXPECT_EQ(q.enabledHints, 0);
  EXPECT_EQ(q.movesLimitMode, 1);
  EXPECT_EQ(q.completed, 1);
  EXPECT_EQ(q.coinsCount, 77);
  EXPECT_EQ(q.achievements[0], 2);  // an earned achievement loads as already announced
  EXPECT_EQ(q.achievements[49], 2);
  EXPECT_EQ(std::count(q.achievements, q.achievements + 50, 0), 48);
  EXPECT_EQ(q.buildings[0], 3);
  EXPECT_EQ(q.buildings[99], -4);
  EXPECT_EQ(q.level, 33);
  EXPECT_EQ(q.totalTime, 123456789.25);
  EXPECT_EQ(q.timeInLevel, 0.5);
  EXPECT_EQ(q.bestMoves[0], 10);
  EXPECT_EQ(q.bestTimes[0], 0);
  EXPECT_EQ(q.bestTimes[99], 20);
  EXPECT_EQ(q.bestMoves[100], 0);
  EXPECT_EQ(q.hintStatus[9], 1);
  EXPECT_EQ(q.ghostStatus[0], 1);
  EXPECT_EQ(q.randomCoinStatus[5], 1);
  EXPECT_EQ(std::count(q.randomCoinStatus, q.randomCoinStatus + 10, 1), 1);
  EXPECT_EQ(q.cityPosition, 0);
  EXPECT_EQ(q.illumination, 0);
  EXPECT_EQ(q.skipSolitairesCount, -10000);
  EXPECT_EQ(q.totalCoinsCount, 5000);
  EXPECT_EQ(q.rain, 2);
  EXPECT_TRUE(back.IsOutroShown());
  EXPECT_FALSE(fs::exists(File() + ".damaged"));
}

TEST_F(ProfilesFileTest, ReadingTakesDefaultsChildrenAndStops) {
  struct Case {
    const char* name;
    std::string body;
    int active;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"meta beyond the list", "<meta active=\"5\"/><profile name=\"A\"/><profile name=\"B\"/>", 0, {"A", "B"}},
      {"meta names the second", "<meta active=\"1\"/><profile name=\"A\"/><profile name=\"B\"/>", 1, {"A", "B"}},
      {"negative meta", "<meta active=\"-2\"/><profile name=\"A\"/>", 0, {"A"}},
      {"no profile", "<meta active=\"5\"/>", -1, {}},
      {"no meta", "<profile name=\"A\"/>", 0, {"A"}},
      {"repeated name stops", "<meta active=\"2\"/><profile name=\"A\"/><profile name=\"A\"/><profile name=\"C\"/>", 0,
       {"A"}},
      {"profile without a name skipped", "<profile/><other name=\"X\"/><profile name=\"B\"/>", 0, {"B"}},
      {"meta without active stops", "<profile name=\"A\"/><meta/><profile name=\"B\"/>", 0, {"A"}},
      {"meta with a bad active stops", "<meta active=\"two\"/><profile name=\"A\"/>", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteProfiles(c.body);
    CProfileManager& pm = Reload();
    EXPECT_EQ(pm.current, c.active);
    ASSERT_EQ(pm.profiles.size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(pm.profiles[i]->name, c.names[i]);
  }

  // Absent attributes take the reader's defaults, which differ from a new profile's.
  WriteProfiles("<profile name=\"A\" TimedMode=\"1\" level=\"x\" Rain=\"3junk\">"
                "<level num=\"0\" moves=\"9\"/><level num=\"101\" moves=\"9\"/><level num=\"100\" time=\"8\"/>"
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
  EXPECT_EQ(p.rain, 3);   // as TinyXML reads numbers: trailing bytes ignored
  EXPECT_EQ(p.initStatus, 1);
  EXPECT_EQ(p.enabledHints, 1);
  EXPECT_EQ(p.currentDate, 1);
  EXPECT_EQ(p.snowInM3, 1);
  EXPECT_EQ(std::count(p.bestMoves, p.bestMoves + 150, 0), 150);  // nums 0 and 101 ignored
  EXPECT_EQ(p.bestTimes[99], 8);
  EXPECT_EQ(std::count(p.achievements, p.achievements + 50, 0), 50);
  EXPECT_EQ(p.buildings[4], 0);
  EXPECT_EQ(p.buildings[5], 6);
  EXPECT_EQ(std::count(p.buildings, p.buildings + 100, 0), 99);
  EXPECT_EQ(std::count(p.hintStatus, p.hintStatus + 10, 0), 10);
  EXPECT_EQ(std::count(p.ghostStatus, p.ghostStatus + 10, 0), 10);
  EXPECT_EQ(p.randomCoinStatus[0], 1);
}

TEST_F(ProfilesFileTest, FilesNotReadWholeAreCopiedBeforeTheNextSave) {
  struct Case {
    const char* name;
    std::string text;
    size_t profiles;
    bool copied;
  };
  const Case cases[] = {
      {"not XML", "<meta active=\"0\"/><profile name=\"A\"", 0, true},
      {"binary junk", std::string("\x01\x02\xff garbage", 12), 0, true},
      {"stopped at a repeated name", "<profile name=\"A\"/><profile name=\"A\" CoinsCount=\"99\"/>", 1, true},
      {"a profile without a name", "<profile/><profile name=\"B\"/>", 1, true},
      {"read whole", "<meta active=\"0\"/><profile name=\"A\"/>", 1, false},
      {"empty file", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File() + ".damaged");
    WriteFile(File(), c.text);
    CProfileManager& pm = Reload();
    EXPECT_EQ(pm.profiles.size(), c.profiles);
    EXPECT_EQ(fs::exists(File() + ".damaged"), c.copied);
    if (!c.copied) continue;
    EXPECT_TRUE(LogHas("a copy is kept as " + File() + ".damaged"));
    // The game goes on and saves over the file; the copy still holds the original.
    pm.AddProfile("New", false);
    pm.Save();
    EXPECT_EQ(ReadFile(File() + ".damaged"), c.text);
    EXPECT_NE(ReadFile(File()), c.text);
  }
  // No file at all is a first start, not damage.
  fs::remove(File());
  fs::remove(File() + ".damaged");
  EXPECT_TRUE(Reload().profiles.empty());
  EXPECT_FALSE(fs::exists(File() + ".damaged"));
}

TEST_F(ProfilesFileTest, AFailedSaveIsLoggedAndLeavesNoTempFile) {
  // A folder stands where the file should go: the rename over it fails.
  fs::create_directories(File() + "/x");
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

// The whole program on the headless platform: the players are loaded at
// start-up, their play time counts, and the file is written again at quit.
TEST(ProfilesFileProgram, WrittenAgainAtShutdownWhenAPlayerExists) {
  TempHome home;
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
    EXPECT_EQ(g_ProfileManager, nullptr);
    EXPECT_EQ(fs::exists(file), withPlayer);
    if (!withPlayer) continue;
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(file.c_str()));
    const TiXmlElement* p = doc.FirstChildElement("profile");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->Attribute("name"), "Anna");
    double total = 0;
    ASSERT_EQ(p->QueryDoubleAttribute("TotalTime", &total), TIXML_SUCCESS);
    EXPECT_GT(total, 10.0);
  }
}

}  // namespace
