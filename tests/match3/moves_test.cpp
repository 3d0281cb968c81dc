// Counting possible moves, the reshuffle and the dice bonus for a last move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>

#include "tests/match3/m3_test_support.h"

TEST(M3Moves, CountsSwapsThatMakeALinePerRegion) {
  struct Case {
    std::vector<std::string> rows;
    CellExtras extras;
    int count;
  } cases[] = {
      {{"ABAB", "BABA", "CDCD"}, {}, 2},  // the vertical swaps of columns 1 and 2
      {{"ABCD", "CDAB"}, {}, 0},
      {{"AACA"}, {}, 1},
      // An unarmed bonus is a move; a star is not.
      {{"ABCD", "CDAB", "b..."}, {}, 1},
      {{"ABCD", "CDAB", "...."}, {{{0, 2}, "Bonus=\"3\""}}, 0},
      // Swaps in the last column and the last row of the full board.
      {FullBoardWith({{18, 3}, {18, 4}, {17, 5}}), {}, 1},
      {FullBoardWith({{4, 15}, {5, 15}, {6, 14}}), {}, 1},
      {FullBoardWith({{16, 15}, {17, 15}, {18, 14}}), {}, 1},
      // Two regions: the one without a move decides.
      {{"AACA", "BDEF"}, {{{0, 1}, "NeedMoves=\"1\""}, {{1, 1}, "NeedMoves=\"1\""}, {{2, 1}, "NeedMoves=\"1\""},
                          {{3, 1}, "NeedMoves=\"1\""}}, 0},
  };
  for (const Case& c : cases) {
    M3Board b;
    b.Load(c.rows, c.extras);
    EXPECT_EQ(b.board.CountPossibleMoves(), c.count) << c.rows[0];
  }
  M3Board two;
  two.Load({"AACA", "BBDB"}, {{{0, 1}, "NeedMoves=\"1\""}, {{1, 1}, "NeedMoves=\"1\""}, {{2, 1}, "NeedMoves=\"1\""},
                              {{3, 1}, "NeedMoves=\"1\""}});
  EXPECT_EQ(two.board.CountPossibleMoves(), 1);
  EXPECT_EQ(two.board.shuffle.regionsPresent, 2);
}

TEST(M3Shuffle, ABoardWithoutMovesReshufflesAfterOneAndAHalfSeconds) {
  M3Board b;
  b.Load({"??????", "??????", "??????", "??????"}, {}, 4);
  // Colour it into a board without a move: columns of alternating pairs.
  const int dead[4][6] = {{0, 1, 2, 3, 0, 1}, {2, 3, 0, 1, 2, 3}, {0, 1, 2, 3, 0, 1}, {2, 3, 0, 1, 2, 3}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) b.Put(x, y, dead[y][x]);
  ASSERT_EQ(b.board.CountPossibleMoves(), 0);
  ASSERT_EQ(b.Matches(), 0);
  CM3Item* before = b.ItemAt(2, 2);

  b.board.idleTime = 1.5;
  b.board.CheckMovesAndShuffle(0);
  EXPECT_FALSE(b.board.shuffle.running);
  b.board.idleTime = 1.51;
  b.board.CheckMovesAndShuffle(0);
  ASSERT_TRUE(b.board.shuffle.running);
  EXPECT_FALSE(b.board.IsInputAllowed());
  EXPECT_EQ(b.Matches(), 0);
  EXPECT_GT(b.board.CountPossibleMoves(), 0);
  auto* now = static_cast<CM3StandartItem*>(b.ItemAt(2, 2));
  EXPECT_NE(now, before);
  EXPECT_EQ(now->replaced.get(), before);  // drawn fading underneath
  EXPECT_TRUE(now->replaced->isReplaced);

  for (int i = 0; i < 63; ++i) b.board.CheckMovesAndShuffle(1.0 / 64);
  EXPECT_TRUE(b.board.shuffle.running);
  b.board.CheckMovesAndShuffle(1.0 / 64);
  EXPECT_FALSE(b.board.shuffle.running);
  now->Update(1.0 / 64);
  EXPECT_EQ(now->replaced, nullptr);
  EXPECT_FALSE(now->holdsReplaced);
}

TEST(M3Shuffle, OneMoveLeftAfterAMovePlacesADice) {
  M3Board b;
  b.Load({"AACA", "BDEF"});
  ASSERT_EQ(b.board.CountPossibleMoves(), 1);
  b.board.idleTime = 2;
  b.board.CheckMovesAndShuffle(0);
  for (const std::unique_ptr<CM3Cell>& c : b.board.cells) EXPECT_TRUE(!c || c->pendingBonus == 0);  // no move made yet

  b.board.moves = 1;
  b.board.shuffle.lastMoveCount = 0;
  b.board.swapCells.x[0] = 3, b.board.swapCells.y[0] = 1;
  b.board.CheckMovesAndShuffle(0);
  EXPECT_EQ(b.Cell(3, 1)->pendingBonus, 5);
  EXPECT_TRUE(b.ItemAt(3, 1)->marked);
  EXPECT_FALSE(b.board.shuffle.running);

  // Without a usable swap cell the first cell in board order takes it.
  M3Board c;
  c.Load({"AACA", "BDEF"}, {{{0, 0}, "DisableBonus=\"1\""}});
  c.board.moves = 1;
  c.board.idleTime = 2;
  c.board.swapCells.x[0] = c.board.swapCells.x[1] = 40;
  c.board.CheckMovesAndShuffle(0);
  EXPECT_EQ(c.Cell(0, 1)->pendingBonus, 5);
}

TEST(M3Shuffle, ADiceWaitingToFormStopsASecondOne) {
  // The dice takes the figure of the one move left, so the next frame's
  // count sees only the waiting dice: still one move, but no second dice.
  M3Board b;
  b.Load({"AACA", "BDEF"});
  b.board.moves = 1;
  b.board.idleTime = 2;
  b.board.swapCells.x[0] = 3, b.board.swapCells.y[0] = 0;
  b.board.CheckMovesAndShuffle(0);
  ASSERT_EQ(b.Cell(3, 0)->pendingBonus, 5);
  EXPECT_EQ(b.board.CountPossibleMoves(), 1) << "the waiting dice cell is the move";
  for (int frame = 0; frame < 5; ++frame) b.board.CheckMovesAndShuffle(1.0 / 64);
  int dice = 0;
  for (const std::unique_ptr<CM3Cell>& c : b.board.cells) dice += c && c->pendingBonus == 5;
  EXPECT_EQ(dice, 1);
  EXPECT_FALSE(b.board.CanPlaceBonus(0, 1, 5));
  EXPECT_TRUE(b.board.CanPlaceBonus(0, 1, 1)) << "other bonuses are not held back";
}

namespace {

// The count as a full line search per candidate swap: every allowed swap is
// made on a copy of the region's items and the whole board is searched.
// The board's own count must agree with it on every board.
int CountBySearchingEverySwap(CM3& board, int* regions) {
  M3Snapshot snap;
  board.SnapshotItems(snap);
  M3Snapshot copies[4];
  bool present[4] = {};
  for (auto& copy : copies) std::memcpy(copy, snap, sizeof snap);
  for (int i = 0; i < kM3Cells; ++i) {
    if (!board.cells[i]) continue;
    int k = board.cells[i]->NeedMoves;
    if (k < 0 || k >= 4) k = 0;
    present[k] = true;
    for (int o = 0; o < 4; ++o)
      if (o != k) copies[o][i] = nullptr;
  }
  int best = 0;
  bool anyEmpty = false;
  *regions = 0;
  for (int k = 0; k < 4; ++k) {
    if (!present[k]) continue;
    ++*regions;
    CM3Item** copy = copies[k];
    int count = 0;
    auto tryPair = [&](int x1, int y1, int x2, int y2) {
      if (!board.CanSwap(x1, y1, x2, y2)) return;
      const int i = M3Index(x1, y1), j = M3Index(x2, y2);
      std::swap(copy[i], copy[j]);
      if (board.FindMatches(copy, nullptr) > 0) ++count;
      std::swap(copy[i], copy[j]);
    };
    for (int y = 0; y < kM3Rows; ++y)
      for (int x = 0; x < kM3Columns - 1; ++x) {
        const int i = M3Index(x, y);
        if (CM3Item::GetType(copy[i]) == CM3Item::Bonus && board.services->BonusKind(copy[i]) != 3) ++count;
        if (board.cells[i] && board.cells[i]->pendingBonus == 5) ++count;
        tryPair(x, y, x + 1, y);
      }
    for (int x = 0; x < kM3Columns; ++x)
      for (int y = 0; y < kM3Rows - 1; ++y) tryPair(x, y, x, y + 1);
    if (count == 0) anyEmpty = true;
    best = std::max(best, count);
  }
  return anyEmpty ? 0 : best;
}

// A random full-size level: holes, four colours and the arrow figure, walls
// of every type, chains, regions, fog, black fog, closed toggle spaces, ice
// and special items. A sparse level has few figures, mostly stones between
// them, and often no move at all.
std::string RandomLevel(std::mt19937& rng, bool regions, bool sparse) {
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  std::string xml = "<Level>";
  for (const char* n : {"fig_a", "fig_b", "fig_c", "fig_d", "fig_arrow"})
    xml += std::string("<Item fname=\"") + n + "\"/>";
  for (int y = 0; y < kM3Rows; ++y) {
    xml += "<Line num=\"" + std::to_string(y) + "\">";
    for (int x = 0; x < kM3Columns; ++x) {
      if (chance(0.06)) continue;
      std::string a = " Item=\"" + std::to_string(1 + static_cast<int>(rng() % (chance(0.1) ? 5 : 4))) + "\"";
      if (sparse && chance(0.6)) a = " Stone=\"1\"";
      if (!sparse && chance(0.08)) {
        static const char* const specials[] = {"Bonus=\"1\"", "Bonus=\"3\"", "Bonus=\"6\"", "Key=\"1\"",
                                               "Coin=\"1\"",  "Coin=\"7\"",  "Kaplja=\"1\"", "Stone=\"2\"",
                                               "Box=\"1\""};
        a = std::string(" ") + specials[rng() % 9];
      }
      if (chance(0.04)) a = "";  // an empty cell the refill fills
      if (chance(0.08)) a += chance(0.5) ? " RightWall=\"1\"" : " RightBoards=\"1\"";
      if (chance(0.08)) a += chance(0.5) ? " BottomWall=\"1\"" : " BottomStones=\"1\"";
      if (chance(0.05)) a += " Chain=\"1\"";
      if (chance(0.02)) a += " Fog=\"1\"";
      if (chance(0.02)) a += " BlackFog=\"1\"";
      if (chance(0.02)) a += " ToggleButtonSpace=\"1\"";
      if (chance(0.02)) a += " Frozen=\"1\"";
      if (regions) a += " NeedMoves=\"" + std::to_string(x < 9 ? 0 : y < 8 ? 1 : 2) + "\"";
      xml += "<Cell num=\"" + std::to_string(x) + "\"" + a + "/>";
    }
    xml += "</Line>";
  }
  return xml + "</Level>";
}

}  // namespace

TEST(M3Moves, TheCountAgreesWithASearchOfEverySwapOnRandomBoards) {
  std::mt19937 rng(20240611);
  int withMoves = 0, without = 0, falling = 0;
  for (int n = 0; n < 60; ++n) {
    M3Board b;
    b.LoadXml(RandomLevel(rng, n % 3 == 0, n % 4 == 1));
    // Disturb the settled board: marked figures, falling items, a cell
    // waiting for its dice, a forming bonus; then compare frame by frame
    // while it cascades and refills.
    for (int i = 0; i < kM3Cells; ++i) {
      CM3Cell* c = b.board.cells[i].get();
      if (!c || c->GetItemType() != CM3Item::Standart) continue;
      const unsigned r = rng() % 100;
      if (r < 6) c->item->marked = true;
      if (r == 6) c->pendingBonus = 5;
      if (r == 7) c->forming = true;
      if (r == 8) c->item->delay = 0.2;
    }
    if (n % 10 == 9) b.board.flow.matchingStopped = true;
    for (int frame = 0; frame < 40; ++frame) {
      int regions = 0;
      const int expected = CountBySearchingEverySwap(b.board, &regions);
      const int expectedRegions = regions;
      ASSERT_EQ(b.board.CountPossibleMoves(), expected) << "board " << n << " frame " << frame;
      ASSERT_EQ(b.board.shuffle.regionsPresent, expectedRegions);
      (expected > 0 ? withMoves : without)++;
      for (const std::unique_ptr<CM3Cell>& c : b.board.cells)
        if (c && c->incoming) {
          ++falling;
          break;
        }
      b.board.Update(1.0 / 64);
    }
  }
  // The frames compared must have covered boards with and without a move
  // and boards with items falling.
  EXPECT_GT(withMoves, 100);
  EXPECT_GT(without, 100);
  EXPECT_GT(falling, 100);
}

TEST(M3Moves, AWallHintRequestIsTakenByTheFirstSwapAskedAsBefore) {
  // The count asks the live board about swaps; a pending through-the-wall
  // request goes to the first of them, as a search of every swap would take
  // it, and shows the hint when that swap is refused by a wall.
  for (bool wallFirst : {true, false}) {
    M3Board b;
    b.Load({"ABAB", "BABA", "ABAB"}, wallFirst ? CellExtras{{{0, 0}, "RightWall=\"1\""}} : CellExtras{});
    b.board.wallHintRequest = true;
    b.board.CountPossibleMoves();
    EXPECT_FALSE(b.board.wallHintRequest);
    EXPECT_EQ(b.board.wallHintCount, wallFirst ? 1 : 0);
  }
}
