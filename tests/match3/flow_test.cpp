// The course of a level: its end by coins, time or moves, the result
// dialogs and their buttons, the coin tally, the skip offer, the limit
// display and the finish notice to the owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"
#include "tests/gui/gui_test_support.h"
#include "tests/match3/m3_test_support.h"

namespace {

// A profile and a city kept in the test.
struct FlowServices : RecordingServices {
  bool LimitedMovesMode() override { return limited; }
  bool TimedMode() override { return timed; }
  int AddedMoves() override { return addedMoves; }
  int AddedTime() override { return addedTime; }
  int Coins() override { return coins; }
  void AddCoins(int n) override { coins += n, log.push_back("AddCoins " + std::to_string(n)); }
  void SetCoins(int n) override { coins = n, log.push_back("SetCoins " + std::to_string(n)); }
  int CurrentLevel() override { return level; }
  int LevelCount() override { return 10; }
  bool IsGameCompleted() override { return gameCompleted; }
  void AdvanceLevel() override { ++level, log.push_back("AdvanceLevel"); }
  void SetLevelRecord(int l, int s, int m) override {
    log.push_back("Record " + std::to_string(l) + " " + std::to_string(s) + " " + std::to_string(m));
  }
  void AddBonusMoves() override { addedMoves += 5; }
  void AddBonusTime() override { addedTime += 40; }
  void AddComboCount(int n) override { log.push_back("Combo " + std::to_string(n)); }
  void UpdateGreatTimingCounter(bool reset) override { log.push_back(reset ? "GreatReset" : "GreatUp"); }
  void AddTimeInLevel(double s) override { timeInLevel += s; }
  double TimeInLevel() override { return timeInLevel; }
  void ResetTimeInLevel() override { timeInLevel = 0; }
  int FindChangeByLevel(int l) override { return l == changeLevel ? 7 : 0; }
  int LevelsToNextChange() override { return 2; }
  const char* NextChangeTitle() override { return nextTitle; }
  void SetMusic(int track, int) override { music.push_back(track); }
  void SetWasChallengeMode() override { log.push_back("ChallengeMode"); }
  bool DeleteOptions() override { return std::exchange(modeChanged, false); }
  bool modeChanged = false;  // the options closed next changed the play mode
  void StopSample(const char*) override {}
  bool timed = false;
  const char* nextTitle = "Bridge";  // null: no change of the city lies ahead
  int addedMoves = 0, addedTime = 0, coins = 3, level = 4, changeLevel = 0;
  bool gameCompleted = false;
  double timeInLevel = 0;
  std::vector<std::string> log;
  std::vector<int> music;
};

struct Owner : CMessage {
  void OnMessage(int id, CPicturesSet*) override { ids.push_back(id); }
  std::vector<int> ids;
};

std::string TextList(const std::vector<std::pair<int, std::string>>& texts, const std::string& more = "") {
  std::string xml = "<ElementsList>";
  for (const auto& t : texts) xml += "<Text id=\"" + std::to_string(t.first) + "\" font=\"main\" txt=\"" + t.second + "\"/>";
  return xml + more + "</ElementsList>";
}

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    b.fq->AddFile("fonts\\fonts.xml", R"(<font name="main" tex="main.png" fnt="main.fnt"/>)");
    b.fq->AddFile("fonts\\main.fnt", TestGlyphFile());
    b.fq->AddTexture("fonts\\main.png", 64, 64);
    ASSERT_TRUE(b.cache.LoadFonts());
    for (const char* name : {"dialogs\\m3_game.xml", "dialogs\\m3_game_limits.xml"})
      b.fq->AddFile(name, TextList({{8, "n"}, {14, "x"}, {15, "x"}}));
    b.board.gameDialog->Load("dialogs\\m3_game.xml");
    b.fq->AddFile("dialogs\\level_complete.xml",
                  TextList({{12, "x"}, {13, "x"}, {34, "Gold %d"}, {35, "%d to %s"}, {131, "%d:%02d of %d:%02d"},
                            {132, "%d of %d"}},
                           "<Custom key=\"transfer_down_delay\" value=\"0.05\"/>"
                           "<Custom key=\"pause_after_transfer_down\" value=\"0.5\"/>"));
    b.fq->AddFile("dialogs\\level_failed.xml", TextList({{1, "again"}, {10, "moves"}, {11, "time"}}));
    b.fq->AddFile("dialogs\\m3_menu.xml", TextList({{1, "back"}}));
    b.fq->AddFile("dialogs\\skip_m3.xml", TextList({{1, "skip"}}));
    b.board.services = &s;
    b.board.owner = &owner;
  }
  // One coin at (0, 0) among figures that make no line.
  void LoadCoinLevel(const std::string& attrs = "") {
    b.Load({"cABC", "ABCA", "BCAB"}, {}, 6, attrs);
    s.samples.clear();
  }
  void TakeCoin() { b.Put(0, 0, 5); }
  // Frames until the result shows (at most 5 s).
  void RunToResult() {
    for (int i = 0; i < 320 && !b.board.flow.resultShown; ++i) b.board.Update(1.0 / 64);
  }
  const char* Text(CPicturesSet* set, int id) { return set ? set->GetElementText(id) : nullptr; }

  M3Board b;
  FlowServices s;
  Owner owner;
};

TEST_F(FlowTest, TheLastCoinWinsAndTheResultWaitsForTheBoardToRest) {
  LoadCoinLevel();
  b.board.moves = 1;
  b.Frames(10);
  EXPECT_FALSE(b.board.flow.ended);
  TakeCoin();
  b.board.idleTime = 0;
  b.Frames(32);  // half a second of rest: not yet
  EXPECT_TRUE(b.board.flow.ended);
  EXPECT_TRUE(b.board.flow.matchingStopped);
  EXPECT_EQ(b.board.dialogs.complete, nullptr);
  b.Frames(40);
  ASSERT_NE(b.board.dialogs.complete, nullptr);
  EXPECT_TRUE(b.board.flow.won);
  EXPECT_EQ(b.board.dialogs.failed, nullptr);
  EXPECT_EQ(s.CountSample("LevelCompleteFanfares.ogg"), 1);
  EXPECT_EQ(s.music.back(), -1);
  EXPECT_STREQ(Text(b.board.dialogs.complete.get(), 12), "0");
  EXPECT_STREQ(Text(b.board.dialogs.complete.get(), 34), "Gold 3");
  // 20 per city step still to go, the title second.
  EXPECT_STREQ(Text(b.board.dialogs.complete.get(), 35), "40 to Bridge");
  // With no change of the city ahead the line says nothing, rather than
  // counting towards a change without a name.
  s.nextTitle = nullptr;
  b.board.ShowHouseProgress(0);
  EXPECT_STREQ(Text(b.board.dialogs.complete.get(), 35), " ");
  s.nextTitle = "Bridge";
  // Matching has stopped: a line on the board no longer counts.
  b.Put(1, 1, 0), b.Put(2, 1, 0), b.Put(3, 1, 0);
  EXPECT_EQ(b.Matches(), 0);
}

TEST_F(FlowTest, TheResultLineFollowsThePlayMode) {
  struct Case {
    bool timed, limited;
    const char* want;
  } cases[] = {
      {false, false, "1:15"},
      {true, false, "1:15 of 2:00"},
      {false, true, "6 of 20"},
  };
  for (const Case& c : cases) {
    s.timed = c.timed;
    s.limited = c.limited;
    LoadCoinLevel("TimeLimit=\"120\" MovesLimit=\"20\"");
    b.board.flow.levelTime = 75.5;
    b.board.moves = 6;
    TakeCoin();
    RunToResult();
    ASSERT_NE(b.board.dialogs.complete, nullptr);
    EXPECT_STREQ(Text(b.board.dialogs.complete.get(), 13), c.want);
    b.board.dialogs.complete.reset();
  }
}

TEST_F(FlowTest, RunningOutOfMovesOrTimeLosesAndGivesMore) {
  s.limited = true;
  LoadCoinLevel("MovesLimit=\"5\"");
  b.board.moves = 5;
  RunToResult();
  ASSERT_NE(b.board.dialogs.failed, nullptr);
  EXPECT_FALSE(b.board.flow.won);
  EXPECT_EQ(s.addedMoves, 5);
  EXPECT_EQ(s.log.back(), "GreatReset");
  EXPECT_EQ(b.board.dialogs.failed->GetElementAlpha(10), 1);
  EXPECT_EQ(b.board.dialogs.failed->GetElementAlpha(11), 0);

  // Try again: the figures fly off, and after a second the same level
  // starts over with the five more moves.
  b.board.OnMessage(1, b.board.dialogs.failed.get());
  EXPECT_TRUE(b.board.scatter.running);
  EXPECT_EQ(s.CountSample("drop_figures2.ogg"), 1);
  b.Frames(66);
  EXPECT_FALSE(b.board.scatter.running);
  EXPECT_TRUE(b.board.intro.restart);
  EXPECT_EQ(b.board.moves, 0);
  EXPECT_EQ(b.board.AllowedMoves(), 10);
  EXPECT_FALSE(b.board.flow.ended);
}

TEST_F(FlowTest, TheTimeWarningPlaysOnceAndTheClockEndsTheLevel) {
  s.timed = true;
  LoadCoinLevel("TimeLimit=\"120\"");
  b.board.moves = 1;
  b.board.flow.levelTime = 109.9;
  b.Frames(4);
  EXPECT_EQ(s.CountSample("click_timed.ogg"), 0);
  b.Frames(64);
  EXPECT_EQ(s.CountSample("click_timed.ogg"), 1);
  EXPECT_FALSE(b.board.flow.ended);
  b.board.flow.levelTime = 120.01;
  b.Frames(1);
  EXPECT_TRUE(b.board.flow.ended);
  RunToResult();
  ASSERT_NE(b.board.dialogs.failed, nullptr);
  EXPECT_EQ(s.addedTime, 40);
  EXPECT_EQ(s.CountSample("click_timed.ogg"), 1);
}

TEST_F(FlowTest, TheLimitDisplayShowsWhatIsLeft) {
  s.timed = true;
  LoadCoinLevel("TimeLimit=\"120\" MovesLimit=\"8\"");
  b.board.flow.levelTime = 45;
  b.board.UpdateLimitsDisplay();
  EXPECT_STREQ(Text(b.board.gameDialog.get(), 14), "1:15");
  s.timed = false;
  s.limited = true;
  LoadCoinLevel("TimeLimit=\"120\" MovesLimit=\"8\"");
  b.board.moves = 5;
  b.board.UpdateLimitsDisplay();
  EXPECT_STREQ(Text(b.board.gameDialog.get(), 14), "3");
  b.board.moves = 12;  // more than allowed: never below zero
  b.board.UpdateLimitsDisplay();
  EXPECT_STREQ(Text(b.board.gameDialog.get(), 14), "0");
}

TEST_F(FlowTest, TheTallyCountsUpPaysOutAndTellsTheOwner) {
  s.changeLevel = 4;
  LoadCoinLevel();
  b.board.totalCoins = 12;
  b.board.moves = 9;
  b.board.flow.levelTime = 61.7;
  TakeCoin();
  RunToResult();
  CPicturesSet* dlg = b.board.dialogs.complete.get();
  ASSERT_NE(dlg, nullptr);
  dlg->fadeLevel = 1.0;
  s.samples.clear();
  b.board.UpdateTally(0.071);
  EXPECT_STREQ(Text(dlg, 12), "- 1");
  for (int i = 0; i < 20; ++i) b.board.UpdateTally(0.071);
  EXPECT_STREQ(Text(dlg, 12), "- 12");
  EXPECT_EQ(s.CountSample("level_complete_transfer.ogg"), 12);

  // Take the coins: the counter runs down at the dialog's step.
  b.board.OnMessage(1, dlg);
  EXPECT_TRUE(b.board.transferMode);
  b.board.OnMessage(2, dlg);  // play again is refused while the coins move
  EXPECT_FALSE(b.board.scatter.running);
  b.board.UpdateTally(0.051);
  EXPECT_STREQ(Text(dlg, 12), "- 11");
  EXPECT_STREQ(Text(dlg, 35), "31 to Bridge");
  for (int i = 0; i < 11; ++i) b.board.UpdateTally(0.051);
  EXPECT_STREQ(Text(dlg, 12), "- 0");
  EXPECT_STREQ(Text(dlg, 35), "20 to Bridge");
  EXPECT_TRUE(s.log.empty() || s.log.back() != "AdvanceLevel");
  for (int i = 0; i < 12 && !b.board.scatter.running; ++i) b.board.UpdateTally(0.05);
  ASSERT_TRUE(b.board.scatter.running);
  EXPECT_FALSE(b.board.scatter.restart);
  EXPECT_EQ(b.board.changeFound, 7);
  std::vector<std::string> want = {"GreatReset", "AddCoins 12", "AdvanceLevel", "Record 1 61 9", "SetCoins 0"};
  std::vector<std::string> tail(s.log.end() - 5, s.log.end());
  EXPECT_EQ(tail, want);

  // The dialog goes, then the game dialog fades out and its end is the
  // finish notice.
  b.board.OnMessage(MSG_SET_HIDDEN, dlg);
  EXPECT_EQ(b.board.dialogs.complete, nullptr);
  EXPECT_TRUE(owner.ids.empty());
  b.board.OnMessage(MSG_SET_HIDDEN, b.board.gameDialog.get());
  EXPECT_EQ(owner.ids, std::vector<int>{MSG_M3_DONE});
}

TEST_F(FlowTest, RestartingFromTheMenuHelpsOnlyWhenLittleIsLeft) {
  struct Case {
    int movesMade;
    int bonus;
  } cases[] = {{10, 0}, {14, 5}};
  for (const Case& c : cases) {
    s.limited = true;
    s.addedMoves = 0;
    LoadCoinLevel("MovesLimit=\"20\"");
    b.board.moves = c.movesMade;
    b.board.OnMessage(1, b.board.gameDialog.get());
    ASSERT_NE(b.board.dialogs.menu, nullptr);
    b.Frames(30);
    EXPECT_EQ(b.board.flow.levelTime, 0) << "the menu holds the clock";
    b.board.OnMessage(2, b.board.dialogs.menu.get());
    EXPECT_EQ(s.addedMoves, c.bonus) << c.movesMade;
    EXPECT_TRUE(b.board.scatter.restart);
    b.board.OnMessage(MSG_SET_HIDDEN, b.board.dialogs.menu.get());
    EXPECT_EQ(b.board.dialogs.menu, nullptr);
  }
}

TEST_F(FlowTest, AClosingDialogOrHintOutlivesTheUpdateThatReportsIt) {
  // A dialog (or the hint bubble) reports its end from inside its set's own
  // update: the board lets go of it there and deletes it at its own next
  // update, not under the set.
  auto fadeOutAndCheck = [this](CPicturesSet* set, const char* what) {
    auto alive = [set] { return std::count(g_PicturesSets.begin(), g_PicturesSets.end(), set) == 1; };
    set->Update(1.0f, true);  // fully shown
    set->FadeOut(0.1);
    set->Update(1.0f, true);  // faded out: its end reaches the board
    EXPECT_TRUE(alive()) << what << " deleted inside its own update";
    b.board.Update(1.0 / 64);
    EXPECT_FALSE(alive()) << what;
  };
  LoadCoinLevel();
  b.board.OnMessage(1, b.board.gameDialog.get());
  ASSERT_NE(b.board.dialogs.menu, nullptr);
  fadeOutAndCheck(b.board.dialogs.menu.get(), "the menu");
  EXPECT_EQ(b.board.dialogs.menu, nullptr);

  b.board.hint = std::make_unique<CHint>();
  ASSERT_TRUE(b.board.hint->Create(&b.board, "dialogs\\m3_menu.xml", 1));
  fadeOutAndCheck(b.board.hint->set.get(), "the hint");
  EXPECT_EQ(b.board.hint, nullptr);
}

TEST_F(FlowTest, TheSkipOfferSkipsOrKeepsPlaying) {
  LoadCoinLevel("TimeLimit=\"90\" MovesLimit=\"30\"");
  s.timeInLevel = 1200.5;
  b.Frames(1);
  ASSERT_NE(b.board.dialogs.skip, nullptr);
  // Keep playing: the clock starts over and the offer can come again.
  b.board.OnMessage(2, b.board.dialogs.skip.get());
  b.board.OnMessage(MSG_SET_HIDDEN, b.board.dialogs.skip.get());
  EXPECT_EQ(b.board.dialogs.skip, nullptr);
  EXPECT_FALSE(b.board.flow.skipped);
  EXPECT_EQ(s.timeInLevel, 0);
  s.timeInLevel = 1201;
  b.Frames(1);
  ASSERT_NE(b.board.dialogs.skip, nullptr);
  // Skip: the level ends as a win with the limits as its record.
  b.board.OnMessage(1, b.board.dialogs.skip.get());
  b.board.OnMessage(MSG_SET_HIDDEN, b.board.dialogs.skip.get());
  EXPECT_TRUE(b.board.flow.skipped);
  EXPECT_EQ(b.board.moves, 30);
  EXPECT_EQ(b.board.flow.levelTime, 90);
  b.Frames(1);
  EXPECT_EQ(b.board.dialogs.skip, nullptr) << "no second offer in this level";
  RunToResult();
  EXPECT_NE(b.board.dialogs.complete, nullptr);
}

// Takes the coins of a shown level-complete dialog and runs the tally until
// it pays out.
void PayOut(M3Board& b) {
  CPicturesSet* dlg = b.board.dialogs.complete.get();
  ASSERT_NE(dlg, nullptr);
  dlg->fadeLevel = 1.0;
  b.board.OnMessage(1, dlg);
  for (int i = 0; i < 200 && !b.board.scatter.running; ++i) b.board.UpdateTally(0.05);
  ASSERT_TRUE(b.board.scatter.running);
}

TEST_F(FlowTest, ASkippedLevelPaysOutButLeavesTheRecordsAlone) {
  LoadCoinLevel("TimeLimit=\"90\" MovesLimit=\"30\"");
  b.board.flow.skipped = true;
  RunToResult();
  PayOut(b);
  EXPECT_NE(std::find(s.log.begin(), s.log.end(), "AdvanceLevel"), s.log.end());
  for (const std::string& line : s.log) EXPECT_NE(line.rfind("Record", 0), 0u) << line;
}

TEST_F(FlowTest, AFinishedLevelPaysOutOnceWhateverTheDialogsFade) {
  LoadCoinLevel();
  TakeCoin();
  RunToResult();
  PayOut(b);
  // The dialog was told to fade out; should its fade still read full (it is
  // updated elsewhere), the tally must not pay again.
  b.board.dialogs.complete->fadeLevel = 1.0;
  for (int i = 0; i < 100; ++i) b.board.UpdateTally(0.05);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "AdvanceLevel"), 1);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "AddCoins 1"), 1);
}

TEST_F(FlowTest, ALevelFileThatCannotBeReadIsNotWonAndGoesBackToTheMenu) {
  const std::string good = LevelXml({"cABC", "ABCA", "BCAB"});
  struct Case {
    const char* name;
    const char* file;  // null: no file at all
    const char* logged;
  } cases[] = {
      {"missing", nullptr, "cannot be played"},
      {"does not parse", "<Level><Line num=\"0\">", "cannot be played"},
      {"no cell", "<Level><Item fname=\"fig_a\"/></Level>", "cannot be played"},
      // A good level, but nothing to show it in: its buttons are the only
      // way out of it.
      {"no game dialog", good.c_str(), "dialogs\\m3_game_limits.xml is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowServices fresh;
    fresh.limited = true;  // a level played in a mode would be noted
    Owner told;
    M3Board m;
    m.board.services = &fresh;
    m.board.owner = &told;
    m.fq->files.erase("level\\001.xml");
    if (c.file) m.fq->AddFile("level\\001.xml", c.file);
    const bool withDialog = std::string(c.name) != "no game dialog";
    if (!withDialog) m.fq->files.erase("dialogs\\m3_game_limits.xml");
    m.board.Start(&told);
    m.board.InitLevel(1);
    EXPECT_EQ(m.board.levelLoaded, !withDialog);
    bool logged = false;
    for (const std::string& line : m.fq->log) logged = logged || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged);
    for (int i = 0; i < 320 && told.ids.empty(); ++i) m.board.Update(1.0 / 64);
    EXPECT_EQ(m.board.dialogs.complete, nullptr);
    EXPECT_FALSE(m.board.flow.won);
    EXPECT_FALSE(m.board.transferMode) << "the host must not take it as won";
    EXPECT_TRUE(fresh.log.empty()) << "nothing written to the profile";
    if (withDialog) {
      // The game dialog fades out, and its end is the finish notice.
      EXPECT_TRUE(told.ids.empty());
      EXPECT_TRUE(m.board.gameDialog->fade.fadingOut);
      m.board.OnMessage(MSG_SET_HIDDEN, m.board.gameDialog.get());
    }
    EXPECT_EQ(told.ids, std::vector<int>{MSG_M3_DONE});
  }
}

// A dialog of the level screen whose file is missing does not open; the log
// names the file, and the level goes on as the player would have it go.
TEST_F(FlowTest, ALevelDialogWhoseFileIsMissingLeavesTheLevelGoingOn) {
  struct Case {
    const char* file;
    std::function<void(M3Board&, FlowServices&)> act;
    std::function<void(M3Board&, FlowServices&, Owner&)> check;
  } cases[] = {
      {"dialogs\\level_complete.xml",
       // Won: paid out at once, as when the coins are taken, then the level
       // closes and the host hears it was won.
       [](M3Board& m, FlowServices&) {
         m.Put(0, 0, 5);
         for (int i = 0; i < 320 && !m.board.flow.resultShown; ++i) m.board.Update(1.0 / 64);
       },
       [](M3Board& m, FlowServices& fs, Owner& told) {
         EXPECT_TRUE(m.board.flow.won);
         EXPECT_TRUE(m.board.transferMode);
         m.Frames(200);
         EXPECT_EQ(std::count(fs.log.begin(), fs.log.end(), "AdvanceLevel"), 1);
         EXPECT_EQ(std::count(fs.log.begin(), fs.log.end(), "AddCoins 1"), 1);
         EXPECT_EQ(std::count(fs.log.begin(), fs.log.end(), "Record 1 0 0"), 1);
         EXPECT_EQ(fs.timeInLevel, 0);
         EXPECT_TRUE(m.board.scatter.running && !m.board.scatter.restart);
         ASSERT_TRUE(m.board.gameDialog->fade.fadingOut);
         EXPECT_TRUE(told.ids.empty());
         m.board.OnMessage(MSG_SET_HIDDEN, m.board.gameDialog.get());
         EXPECT_EQ(told.ids, std::vector<int>{MSG_M3_DONE});
       }},
      {"dialogs\\level_failed.xml",
       // Lost: the five more moves once, and the level starts over, as when
       // the player tries again.
       [](M3Board& m, FlowServices&) {
         m.board.moves = 5;
         for (int i = 0; i < 320 && !m.board.flow.resultShown; ++i) m.board.Update(1.0 / 64);
       },
       [](M3Board& m, FlowServices& fs, Owner& told) {
         EXPECT_FALSE(m.board.flow.won);
         EXPECT_EQ(fs.addedMoves, 5);
         EXPECT_TRUE(m.board.scatter.running && m.board.scatter.restart);
         m.Frames(66);
         EXPECT_FALSE(m.board.scatter.running);
         EXPECT_EQ(m.board.moves, 0);
         EXPECT_FALSE(m.board.flow.ended || m.board.flow.resultShown);
         EXPECT_EQ(m.board.AllowedMoves(), 10);
         EXPECT_FALSE(m.board.gameDialog->fade.fadingOut);
         EXPECT_EQ(std::count(fs.log.begin(), fs.log.end(), "AdvanceLevel"), 0);
         EXPECT_TRUE(told.ids.empty());
       }},
      {"dialogs\\m3_menu.xml",
       // The menu button does nothing: the game dialog stays, the board plays.
       [](M3Board& m, FlowServices&) {
         m.board.moves = 1;
         m.board.OnMessage(1, m.board.gameDialog.get());
       },
       [](M3Board& m, FlowServices&, Owner& told) {
         EXPECT_EQ(m.board.dialogs.menu, nullptr);
         EXPECT_FALSE(m.board.gameDialog->shiftRunning && m.board.gameDialog->shiftBackwards);
         EXPECT_FALSE(m.board.IsPlayBlocked());
         m.Frames(64);
         EXPECT_NEAR(m.board.flow.levelTime, 1.0, 1e-9) << "the level clock runs";
         EXPECT_TRUE(told.ids.empty());
       }},
      {"dialogs\\skip_m3.xml",
       // Nothing to offer: the player plays on, and it is not tried again.
       [](M3Board& m, FlowServices& fs) {
         m.board.moves = 1;
         fs.timeInLevel = 1201;
         m.Frames(64);
       },
       [](M3Board& m, FlowServices& fs, Owner&) {
         EXPECT_EQ(m.board.dialogs.skip, nullptr);
         EXPECT_FALSE(m.board.flow.skipped);
         EXPECT_NEAR(m.board.flow.levelTime, 1.0, 1e-9);
         EXPECT_GT(fs.timeInLevel, 1201);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FlowServices fresh;
    fresh.limited = true;
    Owner told;
    M3Board m;
    m.board.services = &fresh;
    m.board.owner = &told;
    m.fq->files.erase(c.file);
    m.Load({"cABC", "ABCA", "BCAB"}, {}, 6, "MovesLimit=\"5\"");
    c.act(m, fresh);
    c.check(m, fresh, told);
    const std::string line = std::string("Error: dialog ") + c.file + " is missing or unreadable; it is not opened";
    EXPECT_EQ(std::count(m.fq->log.begin(), m.fq->log.end(), line), 1);
  }
}

// The options changed the play mode: the level starts again with the game
// dialog of the new mode, or, when that dialog is missing, is left (nothing
// recorded) rather than shown without its limits.
TEST_F(FlowTest, ChangingThePlayModeSwapsTheGameDialogOrLeavesWithoutIt) {
  for (bool present : {true, false}) {
    SCOPED_TRACE(present ? "the limits dialog is there" : "the limits dialog is missing");
    FlowServices fresh;
    Owner told;
    M3Board m;
    m.board.services = &fresh;
    m.board.owner = &told;
    m.fq->AddFile("dialogs\\m3_game_limits.xml", "<ElementsList><Ghost id=\"11\"/><Ghost id=\"13\"/></ElementsList>");
    if (!present) m.fq->files.erase("dialogs\\m3_game_limits.xml");
    m.Load({"cABC", "ABCA", "BCAB"});
    CPicturesSet* plain = m.board.gameDialog.get();
    m.board.OnMessage(1, plain);
    ASSERT_NE(m.board.dialogs.menu, nullptr);
    fresh.limited = fresh.modeChanged = true;
    m.board.OnMessage(MSG_OPTIONS_CLOSED, nullptr);
    EXPECT_TRUE(m.board.scatter.running);
    EXPECT_EQ(m.board.scatter.restart, present);
    EXPECT_EQ(m.board.gameDialog.get() != plain, present);
    m.board.OnMessage(MSG_SET_HIDDEN, m.board.dialogs.menu.get());
    if (present) {
      // The new dialog, shown, its limit bar up, sliding in.
      EXPECT_NE(m.board.gameDialog->GetElement(11), nullptr);
      EXPECT_EQ(m.board.gameDialog->GetElementAlpha(13), 1.0);
      EXPECT_EQ(m.board.gameDialog->fadeLevel, 1.0);
      EXPECT_TRUE(m.board.gameDialog->shiftRunning && !m.board.gameDialog->shiftBackwards);
      m.Frames(70);
      EXPECT_TRUE(m.board.levelLoaded && m.board.limitedMoves);
      EXPECT_TRUE(told.ids.empty());
    } else {
      EXPECT_TRUE(m.board.gameDialog->fade.fadingOut);
      m.board.OnMessage(MSG_SET_HIDDEN, m.board.gameDialog.get());
      EXPECT_EQ(told.ids, std::vector<int>{MSG_M3_DONE});
      EXPECT_FALSE(m.board.transferMode);
      EXPECT_TRUE(fresh.log.empty()) << "nothing written to the profile";
    }
  }
}

TEST_F(FlowTest, HelpPagesHoldTheClockAndOpenAtThePageALastHintNamed) {
  struct HelpServices : FlowServices {
    void ShowHelp(CMessage*, int page) override { pages.push_back(page); }
    void DeleteHelp() override { ++deleted; }
    std::vector<int> pages;
    int deleted = 0;
  } h;
  b.board.services = &h;
  LoadCoinLevel();
  b.board.moves = 1;
  b.board.OnMessage(4, b.board.gameDialog.get());
  EXPECT_TRUE(b.board.dialogs.helpOpen);
  b.Frames(64);
  EXPECT_EQ(b.board.flow.levelTime, 0);
  b.board.OnMessage(MSG_HELP_CLOSED, nullptr);
  EXPECT_FALSE(b.board.dialogs.helpOpen);
  EXPECT_EQ(h.deleted, 1);
  b.Frames(64);
  EXPECT_NEAR(b.board.flow.levelTime, 1.0, 1e-9);

  // A closed hint that named page 6 sends the next help there, once.
  b.board.hint = std::make_unique<CHint>();
  b.board.dialogs.hintHelpPage = 6;
  b.board.OnMessage(MSG_HINT_CLOSED + 1, nullptr);
  EXPECT_EQ(b.board.hint, nullptr);
  b.board.OnMessage(4, b.board.gameDialog.get());
  b.board.OnMessage(MSG_HELP_CLOSED, nullptr);
  b.board.OnMessage(4, b.board.gameDialog.get());
  EXPECT_EQ(h.pages, (std::vector<int>{1, 6, 1}));
  // The board outlives h: it goes back to the fixture's services.
  b.board.services = &b.services;
}

TEST_F(FlowTest, AFormatAskingForMoreThanTheBoardGivesIsNotUsed) {
  b.fq->AddFile("dialogs\\level_complete.xml", TextList({{34, "%s %n"}, {35, "%d %d"}}));
  LoadCoinLevel();
  TakeCoin();
  RunToResult();
  ASSERT_NE(b.board.dialogs.complete, nullptr);
  EXPECT_STREQ(Text(b.board.dialogs.complete.get(), 34), "");
  EXPECT_STREQ(Text(b.board.dialogs.complete.get(), 35), "");
}

}  // namespace
