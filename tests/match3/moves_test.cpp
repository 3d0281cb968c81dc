// Counting possible moves, the reshuffle and the dice bonus for a last move.
#include <gtest/gtest.h>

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
  EXPECT_EQ(two.board.regionsPresent, 2);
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
  EXPECT_FALSE(b.board.shuffleRunning);
  b.board.idleTime = 1.51;
  b.board.CheckMovesAndShuffle(0);
  ASSERT_TRUE(b.board.shuffleRunning);
  EXPECT_FALSE(b.board.IsInputAllowed());
  EXPECT_EQ(b.Matches(), 0);
  EXPECT_GT(b.board.CountPossibleMoves(), 0);
  auto* now = static_cast<CM3StandartItem*>(b.ItemAt(2, 2));
  EXPECT_NE(now, before);
  EXPECT_EQ(now->replaced, before);  // drawn fading underneath
  EXPECT_TRUE(now->replaced->isReplaced);

  for (int i = 0; i < 63; ++i) b.board.CheckMovesAndShuffle(1.0 / 64);
  EXPECT_TRUE(b.board.shuffleRunning);
  b.board.CheckMovesAndShuffle(1.0 / 64);
  EXPECT_FALSE(b.board.shuffleRunning);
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
  for (CM3Cell* c : b.board.cells) EXPECT_TRUE(!c || c->pendingBonus == 0);  // no move made yet

  b.board.moves = 1;
  b.board.lastMoveCount = 0;
  b.board.swapCellX[0] = 3, b.board.swapCellY[0] = 1;
  b.board.CheckMovesAndShuffle(0);
  EXPECT_EQ(b.Cell(3, 1)->pendingBonus, 5);
  EXPECT_TRUE(b.ItemAt(3, 1)->marked);
  EXPECT_FALSE(b.board.shuffleRunning);

  // Without a usable swap cell the first cell in board order takes it.
  M3Board c;
  c.Load({"AACA", "BDEF"}, {{{0, 0}, "DisableBonus=\"1\""}});
  c.board.moves = 1;
  c.board.idleTime = 2;
  c.board.swapCellX[0] = c.board.swapCellX[1] = 40;
  c.board.CheckMovesAndShuffle(0);
  EXPECT_EQ(c.Cell(0, 1)->pendingBonus, 5);
}
