// Player profiles and the level table: selection, the level file, advancing
// through the table (random coins, the replay draw once completed), and the
// current player's coins, records and counters.
#include "game/profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/string_table.h"
#include "tests/support/fake_quarn.h"
#include "tests/support/temp_home.h"

namespace {

// Drives a CProfileManager whose level list comes from the fake engine's files and whose saves go
// to a temporary home. A test puts a level file in place, loads it, selects a player where it
// needs one, and then calls the manager or writes the player's fields directly to reach a state
// such as a late position. Results are read back through the getters, the raw fields or the saved
// file. The level file has to be in place before the load, and P() needs a selected player.
const char kLevelFile[] = "level\\levels.xml";

// A level list of match-3 levels only, numbered 1..n in the file.
std::string Match3Levels(int n) {
  std::string xml = "<Levels>";
  // The number attribute equals the running count here, so position i in the table is also match-3
  // level i.
  for (int i = 1; i <= n; ++i) xml += "<Level number=\"" + std::to_string(i) + "\"/>";
  return xml + "</Levels>";
}

class ProfileManagerTest : public ::testing::Test {
 protected:
  // A manager with this level list and one profile, selected.
  void StartWith(const std::string& levels, bool withProfile = true) {
    // The file goes in before Load, because that call fills the level table.
    fq->AddFile(kLevelFile, levels);
    pm.Load();
    if (withProfile) {
      // AddProfile returns the new index, or -1 for a refused name, and SelectProfile(-1) fails,
      // so this one check catches both errors.
      ASSERT_TRUE(pm.SelectProfile(pm.AddProfile("Anna", false)));
    }
  }
  // With nobody selected, current is -1 and the cast turns it into a huge index; at() then throws
  // instead of reaching outside the list.
  CProfile& P() { return *pm.profiles.at(static_cast<size_t>(pm.current)); }
  int CoinSlotsSet() { return static_cast<int>(std::count(P().randomCoinStatus, P().randomCoinStatus + 10, 1)); }

  // Members are built in this order and destroyed in reverse, so the manager is created after the
  // home and the fake engine and goes away before them.
  TempHome home;
  FakeQuarnScope fq;
  CProfileManager pm;
};

TEST_F(ProfileManagerTest, LevelTableFromTheLevelFile) {
  // Kind is 0 for Level, 1 Solitaire, 2 Mahjong, 3 Hog and 4 Ftd. For a Level, number is its
  // running count among the Levels and extra the number written in the file, 0 if there is none;
  // for the side tasks, number comes from the file and extra stays 0.
  struct Entry {
    int kind, number, extra;
  };
  struct Case {
    const char* name;
    const char* xml;  // null: no file
    std::vector<Entry> entries;
  };
  // In the first case the last Level is the third one in the list, whatever side tasks lie
  // between, so number=12 in the file becomes {0, 3, 12}. Names are matched by case, which is why
  // the lower-case level element is passed over.
  const std::vector<Case> cases = {
      {"kinds and numbers",
       "<Levels><Level number=\"7\"/><Solitaire number=\"2\"/><Level/><Mahjong number=\"1\"/>"
       "<Hog number=\"4\"/><Ftd number=\"3\"/><Level number=\"12\"/></Levels>",
       {{0, 1, 7}, {1, 2, 0}, {0, 2, 0}, {2, 1, 0}, {3, 4, 0}, {4, 3, 0}, {0, 3, 12}}},
      // A side task without a number takes no place: the positions after it move up.
      {"side tasks without a number",
       "<Levels><Level/><Hog/><Solitaire number=\"0\"/><Ftd number=\"x\"/><Level/></Levels>",
       {{0, 1, 0}, {0, 2, 0}}},
      {"unknown names skipped", "<Levels><Bonus number=\"3\"/><Level/><level number=\"2\"/></Levels>", {{0, 1, 0}}},
      {"groups read in turn, other top elements skipped",
       "<Levels><Level/></Levels><Other><Level/></Other><Levels><Hog number=\"5\"/><Level/></Levels>",
       {{0, 1, 0}, {3, 5, 0}, {0, 2, 0}}},
      {"not XML", "<Levels><Level/>", {}},
      {"no element", "<!-- nothing -->", {}},
      {"no file", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the "no file" case would still find the previous case's list.
    fq->files.clear();
    if (c.xml) fq->AddFile(kLevelFile, c.xml);
    // Starting from 3 makes the cases that expect an empty table prove that a failed load resets
    // the count.
    pm.levelCount = 3;  // a table left over from an earlier load
    pm.LoadLevelList();
    // Fatal on a mismatch, since the loop below indexes the table by the expected size.
    ASSERT_EQ(pm.levelCount, static_cast<int>(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(pm.table[i].kind, c.entries[i].kind) << i;
      EXPECT_EQ(pm.table[i].number, c.entries[i].number) << i;
      EXPECT_EQ(pm.table[i].extra, c.entries[i].extra) << i;
    }
  }
  // The table holds 200 entries; the rest of the file is ignored.
  fq->AddFile(kLevelFile, Match3Levels(250));
  pm.LoadLevelList();
  EXPECT_EQ(pm.levelCount, 200);
  // Index 199 is the last slot, and with match-3 levels alone its running number equals its
  // position, 200.
  EXPECT_EQ(pm.table[199].number, 200);
}

TEST_F(ProfileManagerTest, KindLookupsFollowTheCurrentPosition) {
  StartWith("<Levels><Level number=\"9\"/><Solitaire number=\"2\"/><Mahjong number=\"3\"/>"
            "<Hog number=\"4\"/><Ftd number=\"5\"/><Level number=\"11\"/></Levels>");
  // Positions count from 1 while table indexes count from 0: position 6 is table[5], the second
  // Level, so match3 is 2 and fileNumber is the 11 from the file. A lookup for a kind other than
  // the entry's own answers 0.
  struct Case {
    int level, match3, fileNumber, solitaire, mahjong, hog, ftd;
  };
  const Case cases[] = {
      {1, 1, 9, 0, 0, 0, 0}, {2, 0, 0, 2, 0, 0, 0}, {3, 0, 0, 0, 3, 0, 0}, {4, 0, 0, 0, 0, 4, 0},
      {5, 0, 0, 0, 0, 0, 5}, {6, 2, 11, 0, 0, 0, 0},
      // Positions outside the table (possible only through the file) name nothing.
      {0, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0, 0}, {-3, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    P().level = c.level;
    EXPECT_EQ(pm.GetCurrentLevel(), c.level);
    // Starts at -1 so that an expected 0 shows the call writes the output even when the position
    // is no match-3 level.
    int fileNumber = -1;
    EXPECT_EQ(pm.GetMatch3Level(&fileNumber), c.match3);
    EXPECT_EQ(fileNumber, c.fileNumber);
    // The same lookup for a given position; the file number is optional and may be null.
    EXPECT_EQ(pm.GetMatch3LevelOf(c.level, nullptr), c.match3);
    EXPECT_EQ(pm.GetSolitaireNumber(), c.solitaire);
    EXPECT_EQ(pm.GetMahjongNumber(), c.mahjong);
    EXPECT_EQ(pm.GetHogNumber(), c.hog);
    EXPECT_EQ(pm.GetFtdNumber(), c.ftd);
  }
}

TEST_F(ProfileManagerTest, WithoutACurrentProfileEverythingIsNeutral) {
  StartWith(Match3Levels(10), false);
  pm.AddProfile("Anna", false);
  // A player exists but is not current, so a setter that fell back on the first profile would show
  // up in the comparison with a fresh one below.
  pm.current = -1;
  // Setters change nothing...
  pm.AddCoins(5);
  pm.SetCoins(5);
  pm.AddTotalCoins(5);
  pm.AddBonusMoves();
  pm.AddBonusTime();
  pm.SetTimedMode(true);
  pm.SetMovesLimitMode(true);
  pm.SetHintsEnabled(false);
  pm.SetHintStatus(1);
  pm.SetRain(3);
  pm.AddTimeInLevel(2);
  pm.AddTotalTime(2);
  pm.IncBarrelLevelCompleted();
  pm.IncHogCompleted();
  pm.IncSolitaireCompleted();
  pm.IncTotalBonusUsed();
  pm.IncOopsHintCount();
  pm.AddComboCount(4);
  pm.UpdateGreatTimingCounter(false);
  pm.SetSkipSolitaires(true);
  pm.SetLevelRecord(1, 10, 10);
  EXPECT_FALSE(pm.CountSolitaireSkip(true));
  EXPECT_FALSE(pm.TestSetChallengeMode(true));
  EXPECT_EQ(pm.ResetInitStatus(), 0);
  const CProfile fresh("Anna", false);
  const CProfile& p = *pm.profiles[0];
  EXPECT_EQ(p.coinsCount, fresh.coinsCount);
  EXPECT_EQ(p.addedMoves + p.addedTime + p.timedMode + p.movesLimitMode + p.rain + p.comboCount, 0);
  EXPECT_EQ(p.enabledHints, 1);
  EXPECT_EQ(p.initStatus, 1);
  EXPECT_EQ(p.totalTime, 0.0);
  EXPECT_EQ(p.bestTimes[0], 0);
  // ...getters answer their neutral values...
  EXPECT_EQ(pm.GetCurrentLevel(), 1);
  EXPECT_EQ(pm.GetProfileName(), "");
  EXPECT_EQ(pm.GetCoins(), 0);
  EXPECT_EQ(pm.GetTotalCoins(), 0);
  EXPECT_EQ(pm.GetAddedMoves(), 0);
  EXPECT_EQ(pm.GetAddedTime(), 0);
  EXPECT_FALSE(pm.IsTimedMode());
  EXPECT_FALSE(pm.IsMovesLimitMode());
  EXPECT_FALSE(pm.AreHintsOff());
  EXPECT_FALSE(pm.IsHintStatusSet(1));
  EXPECT_EQ(pm.GetInitStatus(), 0);
  EXPECT_FALSE(pm.IsOutroShown());
  EXPECT_EQ(pm.GetRain(), 0);
  EXPECT_EQ(pm.GetTimeInLevel(), 0.0);
  EXPECT_EQ(pm.GetOopsHintCount(), 0);
  EXPECT_FALSE(pm.IsGameCompleted());
  EXPECT_TRUE(pm.IsSolitaireAllowed());
  EXPECT_FALSE(pm.TestSetChallengeMode(false));
  // Without a player the outputs stay untouched, hence the -1 markers; with a player but no record
  // they are set to 0, as the records test shows.
  int t = -1, m = -1;
  EXPECT_FALSE(pm.GetLevelRecord(1, &t, &m));
  EXPECT_EQ(t, -1);
  EXPECT_EQ(m, -1);
  // ...and no save wrote a file.
  EXPECT_FALSE(std::filesystem::exists(home.UserFile("Profiles.dat")));
}

TEST_F(ProfileManagerTest, AddSelectAndDeleteProfiles) {
  StartWith(Match3Levels(10), false);
  EXPECT_EQ(pm.AddProfile("Anna", false), 0);
  EXPECT_EQ(pm.AddProfile("Bert", true), 1);
  EXPECT_EQ(pm.AddProfile("Anna", true), -1);  // names are unique, compared byte for byte
  EXPECT_EQ(pm.AddProfile("anna", false), 2);
  EXPECT_EQ(pm.AddProfile("Dora", false), 3);
  EXPECT_EQ(pm.current, -1);  // adding selects nobody
  EXPECT_TRUE(pm.HasProfile("Bert"));
  EXPECT_FALSE(pm.HasProfile("Ber"));
  EXPECT_FALSE(pm.SelectProfile(4));
  EXPECT_FALSE(pm.SelectProfile(-1));
  EXPECT_EQ(pm.current, -1);
  ASSERT_TRUE(pm.SelectProfile(1));
  EXPECT_EQ(pm.GetProfileName(), "Bert");
  // Bert was added with true as the second argument, which sets the new player's timed mode.
  EXPECT_TRUE(pm.IsTimedMode());

  // The list is Anna, Bert, anna, Dora with current at 1. Deleting index 0 moves Bert to 0, so
  // current has to drop to 0 with him; deleting index 0 again removes Bert, and anna slides into
  // his place.
  ASSERT_TRUE(pm.DeleteProfile(0));  // before the current one: the same player stays current
  EXPECT_EQ(pm.GetProfileName(), "Bert");
  ASSERT_TRUE(pm.DeleteProfile(0));  // the current one: the next player becomes current
  EXPECT_EQ(pm.GetProfileName(), "anna");
  ASSERT_TRUE(pm.DeleteProfile(1));  // after the current one
  EXPECT_EQ(pm.GetProfileName(), "anna");
  EXPECT_FALSE(pm.DeleteProfile(1));  // no such profile: nothing happens
  EXPECT_FALSE(pm.DeleteProfile(-1));
  ASSERT_EQ(pm.profiles.size(), 1u);
  ASSERT_TRUE(pm.DeleteProfile(0));  // the current one, and the last: nobody is current
  EXPECT_EQ(pm.current, -1);
  EXPECT_TRUE(pm.profiles.empty());
}

TEST_F(ProfileManagerTest, DefaultNamesTakeTheFirstFreeNumber) {
  StartWith(Match3Levels(10), false);
  EXPECT_EQ(pm.MakeDefaultName(), "Player1");
  pm.AddProfile("Player1", false);
  pm.AddProfile("Player3", false);
  EXPECT_EQ(pm.MakeDefaultName(), "Player2");
  // Player1 and Player3 are refused as duplicates and the other 98 names fill the gaps, so every
  // number from 1 to 100 is in use.
  for (int i = 1; i <= 100; ++i) pm.AddProfile("Player" + std::to_string(i), false);
  EXPECT_EQ(pm.MakeDefaultName(), "Player1");  // all hundred taken

  CStringTable* saved = g_StringTable;
  fq->AddFile("strings.xml", "<String en=\"Player\" tr=\"Spieler\"/>");
  CStringTable table;
  // Checked before the global is replaced, so an early return here leaves g_StringTable as it was.
  ASSERT_TRUE(table.Load());
  g_StringTable = &table;
  // The translated word is what gets compared with existing names: Player1 is taken, but Spieler1
  // is free.
  EXPECT_EQ(pm.MakeDefaultName(), "Spieler1");
  // The table is a local, so the global must stop pointing at it before the test ends.
  g_StringTable = saved;
}

TEST_F(ProfileManagerTest, AdvanceHandsOutRandomCoinsOnEveryFifthPositionFromTheTenth) {
  StartWith(Match3Levels(40));
  struct Case {
    int from;
    int coins;
  };
  // What counts is the position reached, from + 1: 9, 14, 19 and 39 lead to 10, 15, 20 and 40 and
  // earn a coin; 4 leads to 5, which is too early, and 23 to 24, which is no multiple of five.
  const Case cases[] = {{4, 0}, {8, 0}, {9, 1}, {10, 0}, {14, 1}, {19, 1}, {23, 0}, {39, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    std::fill(P().randomCoinStatus, P().randomCoinStatus + 10, 0);
    // One slot is taken beforehand. The draw has to pick a free one: if it landed on slot 3, the
    // count would stay at 1 instead of rising to 2.
    P().randomCoinStatus[3] = 1;
    P().level = c.from;
    pm.AdvanceLevel();
    EXPECT_EQ(P().level, c.from + 1);
    EXPECT_EQ(CoinSlotsSet(), 1 + c.coins);
    EXPECT_EQ(P().randomCoinStatus[3], 1);
  }
  // Once all ten are given, nothing more is drawn.
  std::fill(P().randomCoinStatus, P().randomCoinStatus + 10, 1);
  // 14 leads to 15, a position that normally earns a coin, so a draw that searched for a free slot
  // without checking that one exists would hang here.
  P().level = 14;
  pm.AdvanceLevel();
  EXPECT_EQ(P().level, 15);
  EXPECT_EQ(CoinSlotsSet(), 10);
}

TEST_F(ProfileManagerTest, AdvanceHalvesBoughtExtrasAndSaves) {
  StartWith(Match3Levels(10));
  P().addedTime = 81;
  P().addedMoves = 5;
  pm.AdvanceLevel();
  // Halving is integer division: 81 becomes 40 and 5 becomes 2.
  EXPECT_EQ(P().addedTime, 40);
  EXPECT_EQ(P().addedMoves, 2);
  EXPECT_EQ(P().level, 2);
  // The newest position comes first, and -1 marks a place not used yet.
  EXPECT_EQ(pm.lastLevels[0], 2);
  EXPECT_EQ(pm.lastLevels[1], -1);
  const std::string file = ReadFile(home.UserFile("Profiles.dat"));
  EXPECT_NE(file.find("level=\"2\""), std::string::npos) << file;
}

TEST_F(ProfileManagerTest, AfterTheLastEntryLevelsAreReplayedAtRandom) {
  // 40 entries, every fourth one a solitaire: 30 match-3 levels.
  std::string xml = "<Levels>";
  // Solitaires land on positions 4, 8 and so on up to 40, so the check on level % 4 below is
  // enough to recognise them.
  for (int i = 1; i <= 40; ++i) xml += i % 4 == 0 ? "<Solitaire number=\"1\"/>" : "<Level/>";
  StartWith(xml + "</Levels>");
  P().level = 40;
  // Leaving the last entry both marks the game as completed and makes the first draw, so the
  // position read below is already a replay.
  pm.AdvanceLevel();
  EXPECT_TRUE(pm.IsGameCompleted());
  // Completion alone turns the hints off; nothing here called SetHintsEnabled.
  EXPECT_TRUE(pm.AreHintsOff());
  std::vector<int> chosen{P().level};
  for (int i = 0; i < 200; ++i) {
    pm.AdvanceLevel();
    chosen.push_back(P().level);
  }
  for (size_t i = 0; i < chosen.size(); ++i) {
    const int level = chosen[i];
    ASSERT_GE(level, 1);
    ASSERT_LE(level, 40);
    EXPECT_NE(level % 4, 0) << "not a match-3 entry: " << level;
    // The bound back <= i shortens the look-back at the start: for i = 2 just chosen[1] and
    // chosen[0] are compared.
    for (size_t back = 1; back <= 5 && back <= i; ++back)
      EXPECT_NE(level, chosen[i - back]) << "repeats one of the last five at " << i;
  }
  // Position 10, for example, can be drawn and is a multiple of five, yet it earns nothing once
  // the game is completed.
  EXPECT_EQ(CoinSlotsSet(), 0);  // replays hand out no random coins
  EXPECT_EQ(pm.lastLevels[0], chosen.back());
}

TEST_F(ProfileManagerTest, ReplayDrawEndsOnTablesTooSmallForIt) {
  StartWith("<Levels/>");
  struct Case {
    const char* name;
    std::string xml;
    std::vector<int> allowed;
  };
  // Three levels cannot avoid the last five, so repeats are accepted there. With no match-3 level
  // to draw, the position falls back to 1, even if that entry is a solitaire or does not exist.
  const Case cases[] = {
      {"three match-3 levels", Match3Levels(3), {1, 2, 3}},
      {"no match-3 level", "<Levels><Solitaire number=\"1\"/><Hog number=\"2\"/></Levels>", {1}},
      {"empty table", "<Levels/>", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fq->AddFile(kLevelFile, c.xml);
    pm.LoadLevelList();
    // Set directly so that AdvanceLevel goes straight to the replay draw.
    P().completed = 1;
    // Ten draws exceed the three available levels, so a repeat is forced from the fourth draw at
    // the latest.
    for (int i = 0; i < 10; ++i) {
      pm.AdvanceLevel();
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), P().level), c.allowed.end()) << P().level;
    }
  }
}

TEST_F(ProfileManagerTest, CoinsRecordsAndCounters) {
  StartWith(Match3Levels(10));
  pm.SetCoins(9979);
  // 9979 + 50 would be 10029; the purse is capped at 9999.
  pm.AddCoins(50);
  EXPECT_EQ(pm.GetCoins(), 9999);
  pm.SetCoins(20000);
  EXPECT_EQ(pm.GetCoins(), 9999);
  pm.AddCoins(-100);
  EXPECT_EQ(pm.GetCoins(), 9899);
  // 9899 plus the largest int does not fit in an int, so the sum has to be limited without
  // wrapping to a negative number.
  pm.AddCoins(2147483647);
  EXPECT_EQ(pm.GetCoins(), 9999);
  pm.AddTotalCoins(7);
  pm.AddTotalCoins(3);
  EXPECT_EQ(pm.GetTotalCoins(), 10);

  // Each value of a record is kept on its own when it is better.
  pm.SetLevelRecord(3, 180, 45);
  // Lower is better: 200 loses to the stored 180, while 40 beats 45, so the record ends up
  // combining values from two different results.
  pm.SetLevelRecord(3, 200, 40);
  int t = 0, m = 0;
  ASSERT_TRUE(pm.GetLevelRecord(3, &t, &m));
  EXPECT_EQ(t, 180);
  EXPECT_EQ(m, 40);
  EXPECT_FALSE(pm.GetLevelRecord(4, &t, &m));
  // A missing record returns false but still clears the output, so the 180 read before does not
  // linger.
  EXPECT_EQ(t, 0);
  // 0 marks an empty slot: a zero is no record and never erases a best one.
  pm.SetLevelRecord(3, 0, 0);
  pm.SetLevelRecord(3, -5, -1);
  ASSERT_TRUE(pm.GetLevelRecord(3, &t, &m));
  EXPECT_EQ(t, 180);
  EXPECT_EQ(m, 40);
  // One non-zero value is enough for a record to exist, and the other half can be filled in later
  // without disturbing it.
  pm.SetLevelRecord(5, 0, 12);
  ASSERT_TRUE(pm.GetLevelRecord(5, &t, &m));
  EXPECT_EQ(t, 0);
  EXPECT_EQ(m, 12);
  pm.SetLevelRecord(5, 33, 0);
  ASSERT_TRUE(pm.GetLevelRecord(5, &t, &m));
  EXPECT_EQ(t, 33);
  EXPECT_EQ(m, 12);
  // Slots run from 1 to 150, so this is the highest valid level.
  pm.SetLevelRecord(150, 9, 0);
  EXPECT_TRUE(pm.GetLevelRecord(150, &t, &m));
  pm.SetLevelRecord(151, 9, 9);  // no such slot
  pm.SetLevelRecord(0, 9, 9);
  EXPECT_FALSE(pm.GetLevelRecord(151, &t, &m));
  EXPECT_FALSE(pm.GetLevelRecord(0, &t, &m));

  // Three skipped solitaires in a row, counted from zero.
  EXPECT_FALSE(pm.CountSolitaireSkip(true));
  EXPECT_FALSE(pm.CountSolitaireSkip(true));
  // The third skip reports true and restarts the count, so the next one is again the first of
  // three; passing false clears the count at once.
  EXPECT_TRUE(pm.CountSolitaireSkip(true));
  EXPECT_FALSE(pm.CountSolitaireSkip(true));
  EXPECT_FALSE(pm.CountSolitaireSkip(false));
  EXPECT_EQ(P().skipSolitairesCount, 0);
  pm.SetSkipSolitaires(true);
  EXPECT_FALSE(pm.IsSolitaireAllowed());
  pm.SetSkipSolitaires(false);
  EXPECT_TRUE(pm.IsSolitaireAllowed());
  // A stored count this high blocks solitaires too, although the last call was
  // SetSkipSolitaires(false).
  P().skipSolitairesCount = 1001;
  EXPECT_FALSE(pm.IsSolitaireAllowed());

  // Returns the previous mode while storing the new one, so the answers trail the arguments by one
  // call: false, false, then true.
  EXPECT_FALSE(pm.TestSetChallengeMode(false));
  EXPECT_FALSE(pm.TestSetChallengeMode(true));
  EXPECT_TRUE(pm.TestSetChallengeMode(false));

  // false adds one to the counter and true sets it back to 0.
  pm.UpdateGreatTimingCounter(false);
  pm.UpdateGreatTimingCounter(false);
  EXPECT_EQ(P().greatTimingCounter, 2);
  pm.UpdateGreatTimingCounter(true);
  EXPECT_EQ(P().greatTimingCounter, 0);

  pm.SetHintStatus(9);
  pm.SetHintStatus(10);  // outside the ten slots: ignored
  pm.SetHintStatus(-1);
  EXPECT_TRUE(pm.IsHintStatusSet(9));
  EXPECT_FALSE(pm.IsHintStatusSet(10));
  // Slot 9 is the only one set, so the two rejected indexes did not spill into a neighbouring
  // slot.
  EXPECT_EQ(std::count(P().hintStatus, P().hintStatus + 10, 1), 1);

  EXPECT_FALSE(pm.AreHintsOff());
  pm.SetHintsEnabled(false);
  EXPECT_TRUE(pm.AreHintsOff());

  pm.AddBonusMoves();
  pm.AddBonusTime();
  EXPECT_EQ(pm.GetAddedMoves(), 5);
  EXPECT_EQ(pm.GetAddedTime(), 40);

  EXPECT_EQ(pm.GetInitStatus(), 1);
  // Returns the status after the reset, not the 1 a new player starts with.
  EXPECT_EQ(pm.ResetInitStatus(), 0);
  EXPECT_EQ(pm.GetInitStatus(), 0);

  pm.AddTimeInLevel(1.5);
  pm.AddTimeInLevel(0.25);
  // 1.5 and 0.25 are exact in binary, so comparing the sum with EXPECT_EQ is sound.
  EXPECT_EQ(pm.GetTimeInLevel(), 1.75);
  pm.ResetTimeInLevel();
  EXPECT_EQ(pm.GetTimeInLevel(), 0.0);
  pm.AddTotalTime(0.5);
  EXPECT_EQ(P().totalTime, 0.5);
}

}  // namespace
