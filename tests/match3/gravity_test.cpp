// Gravity and refill: spawn points, straight and diagonal falls, the colour
// of new figures.
#include <gtest/gtest.h>

#include "tests/match3/m3_test_support.h"

TEST(M3Gravity, SpawnPoints) {
  struct Case {
    std::vector<std::string> rows;
    CellExtras extras;
    int x, y;
    bool spawn;
  } cases[] = {
      {{"AB"}, {}, 1, 0, true},                                   // row 0
      {{"A", "B"}, {}, 0, 1, false},                              // fed from above
      {{"A", "B"}, {{{0, 0}, "BottomWall=\"1\""}}, 0, 1, true},   // below a wall
      {{"A A", "BBB"}, {}, 1, 1, false},                          // below a hole, fed diagonally
      {{"A  ", "  B"}, {}, 2, 1, true},                           // nothing above can feed it
      {{"A  ", " B"}, {}, 1, 1, false},                           // upper left, left is a hole
      {{"A  ", "BB"}, {{{0, 1}, "RightWall=\"1\""}}, 1, 1, true}, // upper left behind a wall
      {{"  A", " B"}, {{{1, 1}, "RightWall=\"1\""}}, 1, 1, true}, // upper right behind its own wall
  };
  for (const Case& c : cases) {
    M3Board b;
    b.Load(c.rows, c.extras);
    EXPECT_EQ(b.board.IsSpawnPoint(c.x, c.y), c.spawn) << c.rows[0] << "|" << c.rows[1];
  }
  // A hole at (4, 5) with cells on both sides of it.
  std::vector<std::string> rows(7, "");
  rows[5] = "   A A";
  rows[6] = "    B";
  M3Board b;
  b.Load(rows);
  EXPECT_FALSE(b.board.IsSpawnPoint(4, 6));
  rows[5] = "";
  rows[3] = "C";
  M3Board lone;
  lone.Load(rows);
  EXPECT_TRUE(lone.board.IsSpawnPoint(4, 6));
}

TEST(M3Gravity, WhoFallsWhere) {
  // Column 1: a coin holds the figures below it in place; they are fed from
  // the upper left first.
  M3Board b;
  b.Load({"ABC", "BcA", "A.B"});
  b.board.FillEmptyCells(0);
  CM3Cell* gap = b.Cell(1, 2);
  ASSERT_NE(gap->incoming, nullptr);
  EXPECT_EQ(gap->incoming->column, 0);
  EXPECT_EQ(gap->incoming->row, 1);
  EXPECT_EQ(b.ItemAt(0, 1), nullptr);  // taken out of its cell
  EXPECT_TRUE(gap->incoming->falling);

  // Walls across the diagonal paths into the gap: the path from the upper
  // left runs between columns 0 and 1 in rows 1 and 2, under (0, 1) and under
  // the coin; the one from the upper right likewise on the other side.
  struct Feed {
    const char* name;
    CellExtras extras;
    int fromColumn;  // -1: nothing comes
  } feeds[] = {
      {"open", {}, 0},
      {"wall right of the upper left", {{{0, 1}, "RightWall=\"1\""}}, 2},
      {"wall right of the lower left", {{{0, 2}, "RightBoards=\"1\""}}, 2},
      {"wall under the upper left", {{{0, 1}, "BottomStones=\"1\""}}, 2},
      {"both sides walled in row 1", {{{0, 1}, "RightWall=\"1\""}, {{1, 1}, "RightWall=\"1\""}}, -1},
      {"both sides walled in row 2", {{{0, 2}, "RightWall=\"1\""}, {{1, 2}, "RightStones=\"1\""}}, -1},
      {"left walled, the upper right on a wall", {{{0, 2}, "RightWall=\"1\""}, {{2, 1}, "BottomWall=\"1\""}}, -1},
  };
  for (const Feed& f : feeds) {
    M3Board g;
    g.Load({"ABC", "BcA", "A.B"}, f.extras);
    g.board.FillEmptyCells(0);
    CM3Item* in = g.Cell(1, 2)->incoming.get();
    if (f.fromColumn < 0) {
      EXPECT_EQ(in, nullptr) << f.name;
      continue;
    }
    ASSERT_NE(in, nullptr) << f.name;
    EXPECT_EQ(in->column, f.fromColumn) << f.name;
    EXPECT_EQ(in->row, 1) << f.name;
  }

  struct Case {
    std::vector<std::string> rows;
    CellExtras extras;
    bool straight, diagonal;  // CanItemFall of (0, 0)
  } cases[] = {
      {{"A"}, {}, true, true},
      {{"x"}, {}, true, false},  // a box only straight
      {{"d"}, {}, true, false},  // a drop only straight
      {{"c"}, {}, false, false},
      {{"b"}, {}, false, false},
      {{"A"}, {{{0, 0}, "Chain=\"1\""}}, false, false},
      {{"A"}, {{{0, 0}, "BottomWall=\"1\""}}, false, false},
      {{"s"}, {}, true, true},
  };
  for (const Case& c : cases) {
    M3Board k;
    k.Load(c.rows, c.extras);
    EXPECT_EQ(k.board.CanItemFall(0, 0, false), c.straight) << c.rows[0];
    EXPECT_EQ(k.board.CanItemFall(0, 0, true), c.diagonal) << c.rows[0];
  }
}

TEST(M3Gravity, AColumnEmptiesOneRowPerFrameAndNewFiguresEnterAtTheTop) {
  M3Board b;
  b.Load({"A", "B", "."});
  CM3Item* top = b.ItemAt(0, 0);
  CM3Item* mid = b.ItemAt(0, 1);
  b.board.FillEmptyCells(0);
  EXPECT_EQ(b.Cell(0, 2)->incoming.get(), mid);
  EXPECT_EQ(b.ItemAt(0, 0), top);  // (0,1) emptied this frame: it is not refilled yet
  b.board.FillEmptyCells(0);
  EXPECT_EQ(b.Cell(0, 1)->incoming.get(), top);
  b.board.FillEmptyCells(0);
  CM3Item* fresh = b.Cell(0, 0)->incoming.get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->row, -1);
  EXPECT_TRUE(static_cast<CM3StandartItem*>(fresh)->enteringFromSpawn);

  // Landed items take their cells and bounce.
  for (int i = 0; i < 20; ++i) b.Frames(1);
  EXPECT_EQ(b.ItemAt(0, 2), mid);
  EXPECT_EQ(mid->row, 2);
  EXPECT_EQ(b.ItemAt(0, 1), top);
  EXPECT_NE(b.ItemAt(0, 0), nullptr);
  EXPECT_EQ(b.Cell(0, 0)->incoming, nullptr);
}

TEST(M3Gravity, ARemovedItemWaitsBeforeItsCellRefills) {
  M3Board b;
  b.Load({"A"});
  b.ItemAt(0, 0)->marked = true;
  int frames = 0;
  while (b.ItemAt(0, 0) && frames < 100) b.Frames(1), ++frames;
  ASSERT_EQ(b.ItemAt(0, 0), nullptr);
  EXPECT_EQ(b.Cell(0, 0)->incoming, nullptr);
  int waited = 0;
  while (!b.Cell(0, 0)->incoming && waited < 100) b.Frames(1), ++waited;
  // 0.1 s at 64 frames per second, counted from the frame of the removal.
  EXPECT_EQ(waited, 6);
}

TEST(M3Gravity, NoColumnGetsThreeNewFiguresOfOneColourInARow) {
  M3Board b;
  b.Load({"A"}, {}, 2);
  for (int column = 0; column < 3; ++column) {
    int last = -1, run = 0;
    for (int i = 0; i < 500; ++i) {
      int c = b.board.ChooseItemColour(column);
      run = c == last ? run + 1 : 1;
      last = c;
      ASSERT_LE(run, 2);
    }
  }
  // A kind with chance 0 is never drawn after the first kind.
  M3Board z;
  z.LoadXml("<Level><Item fname=\"fig_a\"/><Item fname=\"fig_b\" chance=\"0\"/><Item fname=\"fig_c\"/>"
            "<Line num=\"0\"><Cell num=\"0\" Item=\"1\"/></Line></Level>");
  for (int i = 0; i < 500; ++i) ASSERT_NE(z.board.ChooseItemColour(i % 19), 1);
}

TEST(M3Gravity, AnEmptyLevelFillsAndACascadeComesToRest) {
  struct Case {
    std::vector<std::string> rows;
  } cases[] = {
      {{".....", ".....", ".....", "....."}},
      {{"AAA??", "?????", "?????", "?????"}},
  };
  for (const Case& c : cases) {
    M3Board b;
    b.Load(c.rows, {}, 4);
    for (int i = 0; i < 64 * 8; ++i) b.Frames(1);
    int full = 0;
    for (const std::unique_ptr<CM3Cell>& cell : b.board.cells) {
      if (!cell) continue;
      ASSERT_NE(cell->item, nullptr);
      EXPECT_EQ(cell->incoming, nullptr);
      EXPECT_FALSE(cell->item->falling);
      EXPECT_FALSE(cell->item->marked);
      ++full;
    }
    EXPECT_EQ(full, 20);
    EXPECT_EQ(b.Matches(), 0) << c.rows[0];
    EXPECT_TRUE(b.board.removingList.empty());
    if (c.rows[0][0] == 'A') {
      EXPECT_GE(b.board.matchedLines, 1);
      EXPECT_GE(b.services.CountSample("second_collapse.ogg"), 1);
    }
  }
}

TEST(M3Gravity, ALevelWithOneColourStillGetsFigures) {
  // The history rule can never be met with one colour: the draw must not
  // go on for ever.
  M3Board b;
  b.Load({".", "."}, {}, 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(b.board.ChooseItemColour(0), 0);
  b.Frames(64);
  EXPECT_NE(b.ItemAt(0, 1), nullptr);
}
