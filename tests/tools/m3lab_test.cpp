// The level lab as a player of tiny levels: what the board must look like,
// how many random numbers it must have drawn and which sounds it must have
// asked for after a script, worked out from the game's rules; its command
// line; and the promise that a run can be seen again, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/tools/built_tool.h"
#include "tests/tools/m3lab_support.h"

namespace fs = std::filesystem;

namespace {

// How the numbers below are derived. Draws of the engine's generator:
// - every cell of a level file draws its random value when read: 1;
// - every figure of the level flies in: start x, start y, the flight path's
//   speed and acceleration, the spin factor and one more integer: 6;
// - every coin draws its first idle period: 1;
// - a removed figure tumbles off: spin speed, gravity, top fall speed, fade
//   duration, fade delay, launch angle, launch speed, and an integer that
//   may turn it left: 8;
// - a collected coin flies off: gravity, top fall speed, fade duration, fade
//   start, angle, speed and one integer: 7;
// - a new figure's colour: 1, drawn again when its column would get one
//   colour a third time in a row (ModelColumns).
// Sounds: "drop_figures.ogg" once, half a second into the level's intro; a
// line made by the player's swap "collapse3a.ogg"; every cell a falling item
// lands in "item_drop.ogg" (an item that falls three cells lands three
// times; the figures that fly in at the start land without a sound); a
// collected coin "coin_taken.ogg"; the win "LevelCompleteFanfares.ogg"; less
// than 10 s left in timed mode "click_timed.ogg" (at once when the whole
// limit is shorter).
struct Fixture {
  const char* name;
  std::vector<std::string> rows;
  LabExtras extras;
  std::string levelAttrs;
  std::string args;  // seed, mode, script
  int drawsBeforeRefill;
  // The column of each new figure, in the order the board makes them; the
  // expected board names the k-th new figure by the digit k, and the model
  // gives its colour.
  std::vector<int> newFigures;
  std::vector<std::string> board;
  std::map<std::string, int> sounds;
  const char* result;
  int moves;
  int possibleMoves;
  // Draws after the new figures' colours.
  int drawsAfterRefill = 0;
};

const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> table = {
      {"untouched, the level only loads",
       {"aaba%"}, {}, "", "--seed 1 --script 'wait 2'",
       // 5 cells, 4 figures, 1 coin: 5 + 4 * 6 + 1.
       30, {}, {"aaba$"},
       {{"drop_figures.ogg", 1}}, "running", 0,
       // (2,0)-(3,0) gives aaa; no other swap makes a line.
       1},
      {"a swap makes a line: it goes and three new figures fall in",
       {"aaba%"}, {}, "", "--seed 1 --script 'settle; swap 2 0 3 0; settle'",
       // 30 as above, then the three a's of (0..2,0) tumble: 30 + 3 * 8. The
       // three cells are row 0, so each takes a new figure from above, left
       // to right in one frame.
       54, {0, 1, 2}, {"123b$"},
       {{"drop_figures.ogg", 1}, {"collapse3a.ogg", 1}, {"item_drop.ogg", 3}}, "running", 1,
       // Seed 1: the model gives b, b, a (r = 1.61, 1.39, 0.27 of 2): bbab,
       // where only (2,0)-(3,0) makes bbb.
       1},
      {"one move left after a move: one dice forms in the swap's first cell",
       {"aaba%"}, {}, "", "--seed 1 --script 'settle; swap 2 0 3 0; settle; wait 2'",
       // As above up to bbab$, whose one move (2,0)-(3,0) is fewer than two:
       // 1.5 s after the board came to rest, the idle check marks the dice
       // cell. The swap's first cell is the one pressed second, (3,0); its b
       // tumbles (8 draws) and the dice takes its place, drawing its idle
       // phase (1). From then on a dice waits or stands on the board, so the
       // check that runs again every frame (the count stays 1) places no
       // second one: a second would tumble another figure (9 draws more).
       54, {0, 1, 2}, {"123D$"},
       {{"bonus_appears.ogg", 1}, {"drop_figures.ogg", 1}, {"collapse3a.ogg", 1}, {"item_drop.ogg", 3}},
       "running", 1,
       // The dice counts as a move (a bonus other than a star, column 0 to
       // 17); no swap makes a line: (1,0)-(2,0) gives baba, and the a swapped
       // with the dice stands beside the coin.
       1, 9},
      {"a line beside a coin collects it, and the level is won",
       {"$aaba"}, {}, "", "--seed 1 --script 'settle; swap 3 0 4 0; wait 3'",
       // 5 cells, 4 figures, 1 coin: 30; the coin at (0,0) and the line
       // (1..3,0) go in the same frame, the coin first: 30 + 7 + 3 * 8. All
       // four cells of row 0 take new figures; with the coin gone nothing
       // matches any more.
       61, {0, 1, 2, 3}, {"1234b"},
       {{"drop_figures.ogg", 1},
        {"collapse3a.ogg", 1},
        {"coin_taken.ogg", 1},
        {"item_drop.ogg", 4},
        {"LevelCompleteFanfares.ogg", 1}},
       "won", 1,
       // The goal is reached: matching has stopped, no swap makes a line.
       0},
      {"a wall between two cells refuses their swap",
       {"aaba%", "bbabb"}, {{{2, 0}, "RightWall=\"1\""}}, "", "--seed 1 --script 'settle; swap 2 0 3 0; settle'",
       // 10 cells, 9 figures, 1 coin: 10 + 9 * 6 + 1; nothing moves.
       65, {}, {"aaba$", "bbabb"},
       {{"drop_figures.ogg", 1}}, "running", 0,
       // (1,1)-(2,1) and (2,1)-(3,1) make bbb in row 1; (2,0)-(2,1) makes aaa
       // left of the wall (and bbbbb below).
       3},
      {"a line in a column: the figure above falls and the column refills",
       {"b%", "aa", "ab", "ba"}, {}, "", "--seed 2 --script 'settle; swap 0 3 1 3; settle'",
       // 8 cells, 7 figures, 1 coin: 51; the a's of (0,1..3) tumble: + 24.
       // The b of row 0 falls to row 3; three new figures enter column 0 one
       // after another, the first falling deepest. Seed 2: a, a, then a third
       // a is refused and drawn again (b): 4 colour draws.
       75, {0, 0, 0}, {"3$", "2a", "1b", "bb"},
       // The b lands three times, the new ones 3, 2 and 1 times.
       {{"drop_figures.ogg", 1}, {"collapse3a.ogg", 1}, {"item_drop.ogg", 9}}, "running", 1,
       // Column 0 b a a b beside $ a b b: no swap makes three.
       0},
      {"an empty cell under a coin is fed from the upper left",
       {"aaba%b", "...._."}, {}, "", "--seed 1 --script settle",
       // 7 cells, 5 figures, 1 coin: 38. The coin never falls, so the a of
       // (3,0) slides down into (4,1) (the left neighbour before the right
       // one) and a new figure enters (3,0).
       38, {3}, {"aab1$b", "....a."},
       {{"drop_figures.ogg", 1}, {"item_drop.ogg", 2}}, "running", 0,
       // Seed 1: the new figure is a (r = 0.49 of 2): aaba, one move.
       1},
      // The limits: a second row keeps two moves open whatever falls into
      // the first ((0,1)-(1,1) and (4,1)-(5,1) make bbb), so the board never
      // gets down to one move and never places a dice.
      {"timed: the clock runs from the first move, the level is lost when it is up",
       {"aaba%b", "babbab"}, {}, "TimeLimit=\"5\"", "--seed 6 --mode timed --script 'settle; swap 2 0 3 0; wait 10'",
       // 12 cells, 11 figures, 1 coin: 79; the three a's tumble: + 24.
       103, {0, 1, 2}, {"123b$b", "babbab"},
       {{"drop_figures.ogg", 1}, {"click_timed.ogg", 1}, {"collapse3a.ogg", 1}, {"item_drop.ogg", 3}}, "lost", 1,
       // Seed 6: a, b, a (no new line): abab$b over babbab; the two of row 1,
       // (1,0)-(1,1) (aaa above, bbbb below) and (2,0)-(2,1) (bbb above).
       4},
      {"timed: without a move the clock never starts",
       {"aaba%b", "babbab"}, {}, "TimeLimit=\"5\"", "--seed 6 --mode timed --bot none --max-seconds 30",
       79, {}, {"aaba$b", "babbab"},
       {{"drop_figures.ogg", 1}, {"click_timed.ogg", 1}}, "running", 0,
       // (2,0)-(3,0) and the two of row 1.
       3},
      {"limited moves: the last move still plays out, then the level is lost",
       {"aaba%b", "babbab"}, {}, "MovesLimit=\"1\"", "--seed 6 --mode moves --script 'settle; swap 2 0 3 0; wait 3'",
       103, {0, 1, 2}, {"123b$b", "babbab"},
       {{"drop_figures.ogg", 1}, {"collapse3a.ogg", 1}, {"item_drop.ogg", 3}}, "lost", 1, 4},
  };
  return table;
}

TEST(M3LabFixtures, BoardsDrawsAndSoundsFollowTheRules) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    LabData data("m3lab_fixture_");
    data.Level(f.rows, f.extras, 2, f.levelAttrs);
    const LabResult r = RunLab("--data " + data.Arg() + " " + f.args + " --board");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(r.json.ok) << r.out;

    // The seed is the one in the arguments; the model draws what the board
    // drew before its refill, then the new figures' colours.
    const std::string seedArg = f.args.substr(f.args.find("--seed ") + 7);
    ModelRandom rng(static_cast<std::uint32_t>(std::stoi(seedArg)));
    rng.Skip(f.drawsBeforeRefill);
    ModelColumns columns;
    std::string letters;
    for (int column : f.newFigures) letters += static_cast<char>('a' + columns.Choose(rng, {1, 1}, column));
    rng.Skip(f.drawsAfterRefill);
    std::vector<std::string> board = f.board;
    for (std::string& row : board)
      for (char& ch : row)
        if (ch >= '1' && ch <= '9') ch = letters.at(static_cast<size_t>(ch - '1'));

    EXPECT_EQ(r.json.board, board);
    EXPECT_EQ(r.json.Int("draws"), static_cast<long long>(rng.draws));
    EXPECT_EQ(r.json.Int("rng_state"), static_cast<long long>(rng.state));
    EXPECT_EQ(r.json.sounds, f.sounds);
    EXPECT_EQ(r.json.Str("result"), f.result);
    EXPECT_EQ(r.json.Int("moves"), f.moves);
    EXPECT_EQ(r.json.Int("possible_moves"), f.possibleMoves);
  }
}

// A board with a few plain coins and rolled figures, big enough for real
// play: cascades, bonuses, new figures of rolled colours.
void PlayableLevel(LabData& data) {
  data.Level({"????????", "????????", "????????", "$??????$", "????????", "????????", "????????", "??$??$??"}, {}, 5,
             "TimeLimit=\"60\" MovesLimit=\"30\"");
}

// --seen names what stands on the board by class and keeps the most of
// each seen at one time: a still board is counted as drawn, and a level
// played to its end still reports the coins it started with.
TEST(M3LabRuns, SeenCountsTheBoardByClass) {
  LabData data("m3lab_seen_");
  // No line is ready, so a board nobody touches stays as drawn.
  data.Level({"ab$ab", "ba%ba", "ab.ab"},
             {{{0, 0}, "Frozen=\"1\""},       {{1, 0}, "Chain=\"1\""},        {{3, 0}, "Fog=\"1\""},
              {{4, 0}, "BlackFog=\"1\""},     {{0, 1}, "RightStones=\"1\""},  {{1, 1}, "BottomBoards=\"1\""},
              {{3, 2}, "RightWall=\"1\""},    {{4, 2}, "Zhuk=\"3\""}});
  const LabResult still = RunLab("--data " + data.Arg() + " --script 'wait 1' --seen");
  ASSERT_EQ(still.status, 0) << still.err;
  const std::map<std::string, int> drawn = {
      {"figure", 12}, {"coin_normal", 1}, {"coin_shape", 1}, {"ice", 1},        {"chain", 1},     {"item_fog", 1},
      {"black_fog", 1}, {"wall_stone", 1}, {"wall_board", 1}, {"wall_plain", 1}, {"zhuk_3", 1}};
  EXPECT_EQ(still.json.seen, drawn) << still.out;

  PlayableLevel(data);
  const LabResult played = RunLab("--data " + data.Arg() + " --level 2 --bot greedy --seen --board");
  ASSERT_EQ(played.status, 0) << played.err;
  ASSERT_EQ(played.json.Str("result"), "won");
  for (const std::string& row : played.json.board) EXPECT_EQ(row.find('$'), std::string::npos) << row;
  EXPECT_EQ(played.json.seen.at("coin_normal"), 4);
  // Without --seen there is no such field.
  EXPECT_TRUE(RunLab("--data " + data.Arg() + " --script 'wait 1'").json.seen.empty());
}

TEST(M3LabRuns, TheSameArgumentsPrintTheSameBytes) {
  LabData data("m3lab_same_");
  PlayableLevel(data);
  for (const char* bot : {"greedy", "random"}) {
    SCOPED_TRACE(bot);
    const std::string args = "--data " + data.Arg() + " --seed 3 --bot " + bot + " --bot-seed 9 --board";
    const LabResult a = RunLab(args), b = RunLab(args);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_TRUE(a.json.ok) << a.out;
    EXPECT_GT(a.json.Int("moves"), 0);
    EXPECT_EQ(a.out, b.out);
  }
  // A different seed is a different game.
  const LabResult s3 = RunLab("--data " + data.Arg() + " --seed 3 --script settle --board");
  const LabResult s4 = RunLab("--data " + data.Arg() + " --seed 4 --script settle --board");
  EXPECT_NE(s3.json.board, s4.json.board);
}

TEST(M3LabRuns, AReplayedLogPrintsTheRecordedRun) {
  LabData data("m3lab_replay_");
  PlayableLevel(data);
  const std::string log = (data.Dir() / "run.log").string();
  struct Case {
    std::string args;
  };
  const std::vector<Case> cases = {
      {"--seed 5 --bot greedy"},
      {"--seed 2 --bot random --bot-seed 4 --mode moves"},
      {"--seed 7 --dt 1/64 --mode timed --script 'settle; swap 0 0 1 0; click 3 3; wait 1.5' --bot random"},
  };
  // A replay runs no bot: were the random bot to draw from the engine's
  // generator, the replay's draws would differ from the recorded run's.
  auto check = [&](const std::string& dataArg, const std::string& args) {
    SCOPED_TRACE(args);
    const LabResult played = RunLab(dataArg + " " + args + " --board --record " + Quote(log));
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string text = ReadFile(log);
    // One line per input event, FRAME KIND X Y.
    EXPECT_NE(text.find(" down "), std::string::npos) << text;
    EXPECT_NE(text.find(" up "), std::string::npos) << text;
    const LabResult replayed = RunLab(dataArg + " --replay " + Quote(log) + " --board");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
  };
  for (const Case& c : cases) check("--data " + data.Arg(), c.args);
  // The first levels of the sample data, with all their items.
  const std::string sample = "--data " + Quote((BuildFolder() / "bin").string());
  for (int level = 1; level <= 3; ++level)
    check(sample, "--level " + std::to_string(level) + " --seed " + std::to_string(level) +
                      " --bot random --max-moves 25 --max-seconds 200");
  // With hints on the tutorial's bubbles open and are pressed closed by the
  // lab; those presses are in the log like the moves.
  check(sample, "--level 1 --seed 2 --hints on --bot random --max-moves 25 --max-seconds 200");
}

TEST(M3LabRuns, AReplayDoesNotTakeOtherSettingsThanItsLog) {
  LabData data("m3lab_clash_");
  PlayableLevel(data);
  const std::string log = (data.Dir() / "run.log").string();
  ASSERT_EQ(RunLab("--data " + data.Arg() + " --seed 5 --bot greedy --max-moves 2 --record " + Quote(log)).status, 0);
  const LabResult clash = RunLab("--data " + data.Arg() + " --seed 6 --replay " + Quote(log));
  EXPECT_EQ(clash.status, 2);
  EXPECT_NE(clash.err.find("--seed 5"), std::string::npos) << clash.err;
  EXPECT_TRUE(clash.out.empty());

  // A damaged log names its line and plays nothing.
  WriteFile(log, "# m3lab input log\n10 down 1 2\n9 up 1 2\n");
  const LabResult backwards = RunLab("--data " + data.Arg() + " --replay " + Quote(log));
  EXPECT_EQ(backwards.status, 2);
  EXPECT_NE(backwards.err.find("line 3"), std::string::npos) << backwards.err;
  EXPECT_TRUE(backwards.out.empty());
}

// The presses of an input log: "x,y" of every "down" line, in order.
std::vector<std::string> Presses(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::string frame, kind, x, y;
    if (w >> frame >> kind >> x >> y && kind == "down") out.push_back(x + "," + y);
  }
  return out;
}

TEST(M3LabBots, TheGreedyBotTakesTheMostCellsAndTheFirstOfATie) {
  // Without a board description the cells are 64 pixels; a level of 6 x 3
  // cells from (0,0) is centred at origin x = 512 - 6 * 64 / 2 = 320 and
  // origin y = 409 - 3 * 64 / 2 = 313, so the middle of cell (x, y) is
  // (352 + 64 x, 345 + 64 y).
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> presses;
  };
  const std::vector<Case> cases = {
      // Moves in the board's order: (0,0)-(1,0) aaa, (1,1)-(2,1) ccc,
      // (2,1)-(3,1) ccc (the rows first), then (2,1)-(2,2), which makes ccccc.
      {"the most cells", {"abaac%", "ccbccb", "bacaba"}, {"480,409", "480,473"}},
      // The same without the five: three moves of three cells, the first wins.
      {"the first of a tie", {"abaac%", "ccbccb", "bababa"}, {"352,345", "416,345"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabData data("m3lab_greedy_");
    data.Level(c.rows, {}, 3);
    const std::string log = (data.Dir() / "run.log").string();
    const LabResult r =
        RunLab("--data " + data.Arg() + " --bot greedy --max-moves 1 --max-seconds 5 --record " + Quote(log));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.json.Int("moves"), 1);
    EXPECT_EQ(Presses(ReadFile(log)), c.presses);
  }
}

TEST(M3LabBots, TheRandomBotChoosesAmongThePossibleMovesByItsOwnSeed) {
  LabData data("m3lab_random_");
  data.Level({"abaac%", "ccbccb", "bacaba"}, {}, 3);
  const std::string log = (data.Dir() / "run.log").string();
  // The four moves of the first greedy case, each as its two presses.
  const std::set<std::vector<std::string>> possible = {{"352,345", "416,345"},
                                                       {"416,409", "480,409"},
                                                       {"480,409", "544,409"},
                                                       {"480,409", "480,473"}};
  std::set<std::vector<std::string>> chosen;
  for (int botSeed = 1; botSeed <= 8; ++botSeed) {
    const LabResult r = RunLab("--data " + data.Arg() + " --bot random --bot-seed " + std::to_string(botSeed) +
                               " --max-moves 1 --max-seconds 5 --record " + Quote(log));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> presses = Presses(ReadFile(log));
    EXPECT_EQ(possible.count(presses), 1u) << botSeed;
    chosen.insert(presses);
  }
  EXPECT_GE(chosen.size(), 2u);
}

TEST(M3LabCommandLine, BadArgumentsExitWithTwoAndSayWhy) {
  LabData data("m3lab_args_");
  data.Level({"aaba%"});
  const std::string d = "--data " + data.Arg() + " ";
  struct Case {
    std::string args, said;
  };
  const std::vector<Case> cases = {
      {d + "--frobnicate", "unknown option"},
      {d + "--level", "needs a value"},
      {d + "--level 0", "--level"},
      {d + "--level 2x", "--level"},
      {d + "--seed 0", "clock"},
      {d + "--dt 0", "--dt"},
      {d + "--dt 1/0", "--dt"},
      {d + "--dt 5", "--dt"},
      {d + "--mode fast", "--mode"},
      {d + "--hints maybe", "--hints"},
      {d + "--bot clever", "--bot"},
      {d + "--max-seconds -1", "--max-seconds"},
      {d + "--script 'swap 1 2'", "swap"},
      {d + "--script 'swap 1 2 19 2'", "swap"},
      {d + "--script 'wait soon'", "wait"},
      {d + "--script 'jump 1'", "unknown command"},
      {d + "--replay x.log --bot greedy", "--replay"},
      {d + "--replay " + Quote((data.Dir() / "none.log").string()), "cannot read"},
      {d + "--record " + Quote((data.Dir() / "no" / "such" / "a.log").string()), "--record"},
      {"--data " + Quote((data.Dir() / "nowhere").string()), "not a folder"},
      {d + "--level 2", "no match-3 entry 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const LabResult r = RunLab(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

TEST(M3LabCommandLine, AnUnreadableLevelFileExitsWithTwo) {
  LabData data("m3lab_broken_");
  data.Level({"aaba%"});
  data.Level({"aaba%"});
  WriteFile((data.Dir() / "level" / "002.xml").string(), "<Level><Line num=\"0\"><Cell");
  const LabResult broken = RunLab("--data " + data.Arg() + " --level 2");
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find("level\\002.xml"), std::string::npos) << broken.err;
  fs::remove(data.Dir() / "level" / "002.xml");
  const LabResult missing = RunLab("--data " + data.Arg() + " --level 2");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("level\\002.xml"), std::string::npos) << missing.err;
  // The first level is still fine.
  EXPECT_EQ(RunLab("--data " + data.Arg() + " --level 1").status, 0);
}

TEST(M3LabCommandLine, HelpNamesTheOptionsAndTheLetters) {
  const LabResult r = RunLab("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"--script", "--bot", "--replay", "--record", "--max-moves", "dice bonus", "no cell"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(M3LabBuild, TheGameCarriesNothingOfTheLab) {
  // The lab's own words (its usage line) appear in the lab and nowhere in
  // the game's executable.
  const std::string marker = "m3lab [options]";
  EXPECT_NE(ReadFile(BuiltBin("m3lab")).find(marker), std::string::npos);
  const std::string game = ReadFile(BuiltBin("morvandine2"));
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(game.find(marker), std::string::npos);
  EXPECT_EQ(game.find("LabPossibleMoves"), std::string::npos);
}

}  // namespace
