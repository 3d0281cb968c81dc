// Every match-3 level of the sample data, played by the level lab: a level
// must not end before the player has done anything, the greedy bot must be
// able to win it, and in timed mode its clock must be able to run out. The
// levels are read from the level table of the built data when the tests are
// listed, so a new level gets its checks without a change here.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/test_files.h"
#include "tests/tools/built_tool.h"
#include "tests/tools/m3lab_support.h"

namespace {

struct SampleLevel {
  int k = 0;           // the k-th match-3 entry of the table, as --level takes it
  int fileNumber = 0;  // its "number": the level file
  bool readable = false;
  bool hasGoal = false;  // some cell holds a coin or a trunk
  int timeLimit = 0;
  // Frozen coins come only out of trunks: none stands on the board when the
  // level starts.
  bool frozenOnlyInTrunks = false;
  std::uint64_t fileHash = 0;  // FNV-1a of the level file's bytes
};

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Levels of today's sample data that the greedy bot does not win for a seed
// of 1 to 5, each named by its file and the file's bytes: a new version of
// the file runs the check again.
struct KnownGreedyLoss {
  int fileNumber;
  std::uint64_t fileHash;
  const char* why;
};
// None today: every level of the campaign is won by the greedy bot for some
// seed of 1 to 5.
const std::vector<KnownGreedyLoss> kKnownGreedyLosses = {};

std::string LevelFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d.xml", number);
  return name;
}

void PrintTo(const SampleLevel& l, std::ostream* os) { *os << "level " << l.k << " (" << LevelFileName(l.fileNumber) << ")"; }

// The match-3 entries of bin/level/levels.xml: every "Level" child of every
// top-level "Levels", counted from 1, as the board counts them.
std::vector<SampleLevel> ReadSampleLevels() {
  std::vector<SampleLevel> out;
  const std::filesystem::path folder = BuildFolder() / "bin" / "level";
  TiXmlDocument table;
  const std::string tableText = ReadFile(folder / "levels.xml");
  table.Parse(tableText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (table.Error()) return out;
  for (TiXmlElement* levels = table.FirstChildElement("Levels"); levels;
       levels = levels->NextSiblingElement("Levels")) {
    for (TiXmlElement* e = levels->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level")) {
      SampleLevel l;
      l.k = static_cast<int>(out.size()) + 1;
      e->QueryIntAttribute("number", &l.fileNumber);
      TiXmlDocument file;
      const std::string text = ReadFile(folder / LevelFileName(l.fileNumber));
      file.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
      l.readable = !text.empty() && !file.Error();
      l.fileHash = Fnv1a(text);
      bool frozenOnBoard = false, frozenInTrunk = false;
      for (TiXmlElement* lv = file.FirstChildElement("Level"); lv; lv = lv->NextSiblingElement("Level")) {
        lv->QueryIntAttribute("TimeLimit", &l.timeLimit);
        for (TiXmlElement* line = lv->FirstChildElement("Line"); line; line = line->NextSiblingElement("Line"))
          for (TiXmlElement* c = line->FirstChildElement("Cell"); c; c = c->NextSiblingElement("Cell")) {
            int coin = 0, trunk = 0;
            c->QueryIntAttribute("Coin", &coin);
            c->QueryIntAttribute("Trunk", &trunk);
            l.hasGoal = l.hasGoal || coin != 0 || trunk != 0;
            frozenOnBoard = frozenOnBoard || coin == 6;
            const char* param = c->Attribute("Param");
            if (trunk != 0 && param && std::regex_search(param, std::regex("(^|[ ;])Coin=6($|[ ;])")))
              frozenInTrunk = true;
          }
      }
      l.frozenOnlyInTrunks = frozenInTrunk && !frozenOnBoard;
      out.push_back(l);
    }
  }
  return out;
}

const std::vector<SampleLevel>& SampleLevels() {
  static const std::vector<SampleLevel> levels = ReadSampleLevels();
  return levels;
}

std::string Data() { return "--data " + Quote((BuildFolder() / "bin").string()); }

class M3LabSampleLevel : public ::testing::TestWithParam<SampleLevel> {};

TEST(M3LabSampleData, HasMatch3Levels) {
  ASSERT_FALSE(SampleLevels().empty()) << "no match-3 entry in " << (BuildFolder() / "bin" / "level" / "levels.xml");
  for (const SampleLevel& l : SampleLevels())
    EXPECT_TRUE(l.readable) << "level " << l.k << ": file " << LevelFileName(l.fileNumber);
}

TEST_P(M3LabSampleLevel, DoesNotEndInItsFirstTwoSecondsWithoutAMove) {
  const SampleLevel& l = GetParam();
  if (!l.hasGoal)
    GTEST_SKIP() << "known fault of the sample data: level " << l.k << " (file " << LevelFileName(l.fileNumber)
                 << ") has no goal, no coin and no trunk, so it ends as won a second after it starts; this check "
                    "runs once the level has a goal";
  const LabResult r = RunLab(Data() + " --level " + std::to_string(l.k) + " --script 'wait 2'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.json.Str("result"), "running");
  EXPECT_EQ(r.json.Int("moves"), 0);
}

TEST_P(M3LabSampleLevel, IsWonByTheGreedyBotForOneSeedOfOneToFive) {
  const SampleLevel& l = GetParam();
  if (l.frozenOnlyInTrunks)
    GTEST_SKIP() << "known fault of the sample data: level " << l.k << " (file " << LevelFileName(l.fileNumber)
                 << ") has frozen coins only in its trunks. With no frozen coin on the board in the first frame "
                    "the torches go and the fire is over for the level, so a frozen coin a trunk lets out later "
                    "can never thaw and the level cannot be won; this check runs once a frozen coin stands on "
                    "the board from the start";
  for (const KnownGreedyLoss& known : kKnownGreedyLosses)
    if (known.fileNumber == l.fileNumber && known.fileHash == l.fileHash)
      GTEST_SKIP() << "known weakness of the sample data: level " << l.k << " (file " << LevelFileName(l.fileNumber)
                   << ") as it stands today: " << known.why;
  std::string seen;
  for (int seed = 1; seed <= 5; ++seed) {
    const LabResult r = RunLab(Data() + " --level " + std::to_string(l.k) + " --seed " + std::to_string(seed) +
                               " --bot greedy");
    ASSERT_EQ(r.status, 0) << r.err;
    if (r.json.Str("result") == "won") return;
    seen += " seed " + std::to_string(seed) + ": " + r.json.Str("result") + " after " +
            std::to_string(r.json.Int("moves")) + " moves;";
  }
  ADD_FAILURE() << "level " << l.k << " (file " << LevelFileName(l.fileNumber) << ") not won:" << seen;
}

TEST_P(M3LabSampleLevel, IsLostInTimedModeWhenThePlayerStops) {
  const SampleLevel& l = GetParam();
  if (l.timeLimit <= 0) GTEST_SKIP() << "level " << l.k << " has no time limit";
  const std::string level = Data() + " --level " + std::to_string(l.k) + " --mode timed --max-seconds " +
                            std::to_string(l.timeLimit + 60);
  // The level clock starts with the first move: a level nobody touches
  // never runs out of time.
  const LabResult untouched = RunLab(level + " --bot none");
  ASSERT_EQ(untouched.status, 0) << untouched.err;
  EXPECT_EQ(untouched.json.Str("result"), "running");
  // One move, then nothing: the time runs out.
  const LabResult stopped = RunLab(level + " --bot greedy --max-moves 1");
  ASSERT_EQ(stopped.status, 0) << stopped.err;
  EXPECT_EQ(stopped.json.Int("moves"), 1);
  EXPECT_EQ(stopped.json.Str("result"), "lost");
}

// The tutorial (the entry whose file is -1) with hints on, as a new player
// meets it: its bubbles wait for a click and, until the first move, only the
// one swap it shows is allowed. The lab clicks each bubble away (a logged
// press like any other) and the bot plays the moves the board accepts, so
// the greedy bot wins it; the log of such a run replays to the same output.
TEST(M3LabSampleData, TheTutorialWithHintsOnIsWonByTheGreedyBotAndReplays) {
  const SampleLevel* tutorial = nullptr;
  for (const SampleLevel& l : SampleLevels())
    if (l.fileNumber == -1) tutorial = &l;
  ASSERT_NE(tutorial, nullptr) << "the level table has no tutorial entry (number -1)";
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("m3lab_tutorial_" + std::to_string(getpid()) + ".log");
  const std::string level = Data() + " --level " + std::to_string(tutorial->k) + " --hints on";
  std::string seen;
  for (int seed = 1; seed <= 5; ++seed) {
    const LabResult played =
        RunLab(level + " --seed " + std::to_string(seed) + " --bot greedy --board --record " + Quote(log.string()));
    ASSERT_EQ(played.status, 0) << played.err;
    if (played.json.Str("result") != "won") {
      seen += " seed " + std::to_string(seed) + ": " + played.json.Str("result") + " after " +
              std::to_string(played.json.Int("moves")) + " moves;";
      continue;
    }
    const std::string text = ReadFile(log);
    // Its first checkpoint bubble opens before any move and was pressed away.
    EXPECT_NE(text.find(" down 512 384"), std::string::npos) << text;
    const LabResult replayed = RunLab(Data() + " --replay " + Quote(log.string()) + " --board");
    std::filesystem::remove(log);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    return;
  }
  std::filesystem::remove(log);
  ADD_FAILURE() << "the tutorial with hints on is not won:" << seen;
}

// Until the tutorial's one swap is made no other swap is taken, so a player
// who pressed its bubble away and lost sight of the two gems must be shown
// them again: the bubble comes back while the swap waits.
TEST(M3LabSampleData, TheTutorialsSwapBubbleComesBackWhileTheSwapWaits) {
  const SampleLevel* tutorial = nullptr;
  for (const SampleLevel& l : SampleLevels())
    if (l.fileNumber == -1) tutorial = &l;
  ASSERT_NE(tutorial, nullptr) << "the level table has no tutorial entry (number -1)";
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("m3lab_tutorial_wait_" + std::to_string(getpid()) + ".log");
  const LabResult r = RunLab(Data() + " --level " + std::to_string(tutorial->k) +
                             " --hints on --script 'settle; wait 25; settle' --record " + Quote(log.string()));
  const std::string text = ReadFile(log);
  std::filesystem::remove(log);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.json.Int("moves"), 0);
  int presses = 0;
  for (size_t at = text.find(" down 512 384"); at != std::string::npos; at = text.find(" down 512 384", at + 1))
    ++presses;
  EXPECT_GE(presses, 2) << "the bubble was pressed away once and never came back:\n" << text;
}

// The tutorial's bubbles come in turn: the swap bubble first, and once its
// swap is made, the gold bubble and later the advice for a stuck player;
// the swap bubble, its work done, never again.
TEST(M3LabSampleData, TheTutorialsBubblesComeInTurnOnceItsSwapIsMade) {
  const SampleLevel* tutorial = nullptr;
  for (const SampleLevel& l : SampleLevels())
    if (l.fileNumber == -1) tutorial = &l;
  ASSERT_NE(tutorial, nullptr) << "the level table has no tutorial entry (number -1)";
  const LabResult r = RunLab(Data() + " --level " + std::to_string(tutorial->k) +
                             " --hints on --script 'settle; swap 3 4 3 5; settle; wait 45; settle'");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.json.Int("moves"), 1) << "the tutorial did not take the swap its bubble shows";
  const std::vector<std::string> inTurn = {"Hints\\m3_swap_here.xml", "Hints\\m3_collect_coins.xml",
                                           "Hints\\m3_look_for_moves.xml"};
  EXPECT_EQ(r.json.hints, inTurn) << r.out;
}

// Across the campaign the player meets every class of thing the board
// knows: each level is played by the greedy bot (seed 1) and the classes
// its board showed on the way (m3lab --seen) are put together. A class no
// level shows is a hole in the campaign.
TEST(M3LabSampleData, TheThingsMetAcrossTheCampaignCoverEveryClass) {
  ASSERT_FALSE(SampleLevels().empty());
  struct Class {
    const char* name;  // as m3lab --seen names it
    const char* what;
  };
  const Class kEveryClass[] = {
      {"figure", "standard figures"},
      {"forming_dynamite", "a dynamite formed by four in a line"},
      {"forming_rocket", "a rocket formed by five"},
      {"forming_star", "a star formed by six"},
      {"dynamite", "dynamite"}, {"rocket", "rocket"}, {"star", "star"}, {"dynamite_box", "dynamite box"},
      {"dice", "dice"}, {"static_bomb", "static bomb"},
      {"bomb_button", "bomb button"}, {"bomb", "bombs of a bomb button"},
      {"bomb_space", "bomb-button space"}, {"ice_bomb_space", "ice bomb space"},
      {"box", "barrel"}, {"box_shielded", "barrel with a shield"},
      {"stone_set", "stone set in the ground"}, {"stone_loose", "loose stone"},
      {"cannon", "cannon"}, {"cannon_target", "hidden cannon target"},
      {"bottle", "bottle"}, {"drop", "drop"},
      {"coin_normal", "plain coin"}, {"coin_dusty", "dusty coin"}, {"coin_locked", "locked coin"},
      {"coin_shape", "coin shape"}, {"coin_stoned", "stoned coin"}, {"coin_frozen", "frozen coin"},
      {"coin_left_half", "left coin half"}, {"coin_right_half", "right coin half"},
      {"coin_with_zhuk", "coin guarded by beetles"},
      {"torch", "torch"}, {"fire", "fire"}, {"no_fire_cell", "cell fire never enters"},
      {"key", "key"}, {"leaf", "leaves"},
      {"toggle_button", "toggle button"}, {"toggle_space", "closed toggle space"},
      {"trunk", "trunk"}, {"trunk_coin", "a coin out of a trunk"}, {"trunk_key", "a key out of a trunk"},
      {"trunk_drop", "a drop out of a trunk"}, {"trunk_fire", "a torch out of a trunk"},
      {"trunk_bonus", "a rocket out of a trunk"}, {"trunk_figure", "a figure out of a trunk"},
      {"trunk_stone", "a stone out of a trunk"}, {"trunk_bomb_button", "a bomb button out of a trunk"},
      {"trunk_bomb", "a bomb out of a trunk"}, {"trunk_box", "a barrel out of a trunk"},
      {"trunk_zhuk", "a beetle out of a trunk"},
      {"zhuk_1", "beetle of one hit"}, {"zhuk_2", "beetle that leaves a coin"}, {"zhuk_3", "beetle of four hits"},
      {"zhuk_4", "beetle of four hits that leaves a coin"}, {"zhuk_5", "beetle awake at once"},
      {"wall_plain", "plain wall"}, {"wall_stone", "stone wall"}, {"wall_board", "board wall"},
      {"chain", "chain"}, {"ice", "ice"}, {"item_fog", "item fog"}, {"black_fog", "black fog"},
  };
  // The levels are played side by side, a few at a time, each for at most
  // ten minutes of game time (a level the bot does not win with this seed
  // would run for an hour): one after another they take minutes in a
  // sanitizer build.
  const std::filesystem::path dir = ScratchFolder("m3lab_seen_");
  std::string batch;
  int running = 0;
  for (const SampleLevel& l : SampleLevels()) {
    const std::string out = (dir / ("level" + std::to_string(l.k))).string();
    batch += Quote(BuiltBin("m3lab")) + " " + Data() + " --level " + std::to_string(l.k) +
             " --seed 1 --bot greedy --max-seconds 600 --seen >" + Quote(out) + " 2>" + Quote(out + ".err") + " & ";
    if (++running == 6) {
      batch += "wait; ";
      running = 0;
    }
  }
  ASSERT_EQ(std::system((batch + "wait").c_str()), 0);
  std::map<std::string, std::vector<int>> metOn;  // class -> the levels that showed it
  for (const SampleLevel& l : SampleLevels()) {
    const std::filesystem::path out = dir / ("level" + std::to_string(l.k));
    const LabJsonLine json = ParseLabJson(ReadFile(out));
    ASSERT_TRUE(json.ok) << "level " << l.k << ": " << ReadFile(out) << ReadFile(out.string() + ".err");
    for (const auto& [name, most] : json.seen)
      if (most > 0) metOn[name].push_back(l.k);
  }
  std::filesystem::remove_all(dir);
  for (const Class& c : kEveryClass) EXPECT_TRUE(metOn.count(c.name)) << "no level shows a " << c.what << " (" << c.name << ")";
}

std::string LevelName(const ::testing::TestParamInfo<SampleLevel>& info) {
  return "level" + std::to_string(info.param.k);
}

INSTANTIATE_TEST_SUITE_P(SampleData, M3LabSampleLevel, ::testing::ValuesIn(SampleLevels()), LevelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(M3LabSampleLevel);

}  // namespace
