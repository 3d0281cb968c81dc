// Finding lines, which cells may move, which swaps are allowed and
// accepted, and the mouse handling that starts them.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "gui/pictures/hint.h"
#include "tests/match3/m3_test_support.h"

TEST(M3FindMatches, CountsEveryWindowOfThreeAndMarksTheLines) {
  struct Case {
    std::vector<std::string> rows;
    CellExtras extras;
    int count;
    std::vector<std::string> marked;
  } cases[] = {
      {{"AAAAA"}, {}, 3, {"0,0", "1,0", "2,0", "3,0", "4,0"}},
      {{"A", "A", "A", "A"}, {}, 2, {"0,0", "0,1", "0,2", "0,3"}},
      {{"BAB", "AAA", "BAB"}, {}, 2, {"0,1", "1,0", "1,1", "1,2", "2,1"}},
      {{"AABA"}, {}, 0, {}},
      // A wall between two of the three breaks the line; one beside it does not.
      {{"AAA"}, {{{1, 0}, "RightWall=\"1\""}}, 0, {}},
      {{"AAAB"}, {{{2, 0}, "RightWall=\"1\""}}, 1, {"0,0", "1,0", "2,0"}},
      {{"A", "A", "A"}, {{{0, 0}, "BottomStones=\"1\""}}, 0, {}},
      {{"A", "A", "A", "B"}, {{{0, 2}, "BottomWall=\"1\""}}, 1, {"0,0", "0,1", "0,2"}},
      // Covered cells do not match.
      {{"AAA"}, {{{0, 0}, "Fog=\"1\""}}, 0, {}},
      {{"AAA"}, {{{2, 0}, "BlackFog=\"1\""}}, 0, {}},
      {{"AAA"}, {{{1, 0}, "ToggleButtonSpace=\"1\""}}, 0, {}},
      // The last windows of the full board: the right edge, the bottom edge
      // and the corner where they meet.
      {FullBoardWith({}), {}, 0, {}},
      {FullBoardWith({{16, 5}, {17, 5}, {18, 5}}), {}, 1, {"16,5", "17,5", "18,5"}},
      {FullBoardWith({{7, 13}, {7, 14}, {7, 15}}), {}, 1, {"7,13", "7,14", "7,15"}},
      {FullBoardWith({{16, 15}, {17, 15}, {18, 15}, {18, 13}, {18, 14}}), {}, 2,
       {"16,15", "17,15", "18,13", "18,14", "18,15"}},
      {FullBoardWith({{16, 15}, {17, 15}, {18, 15}}), {{{17, 15}, "RightWall=\"1\""}}, 0, {}},
  };
  for (const Case& c : cases) {
    M3Board b;
    b.Load(c.rows, c.extras);
    M3Mask mask;
    std::memset(mask, 7, sizeof mask);
    EXPECT_EQ(b.Matches(mask), c.count) << c.rows[0];
    if (c.count) {
      EXPECT_EQ(M3Board::MaskCells(mask), c.marked) << c.rows[0];
    }
  }
}

TEST(M3FindMatches, ArrowFiguresMatchInRowsOnly) {
  M3Board b;
  b.LoadXml("<Level><Item fname=\"fig_arrow\"/><Item fname=\"fig_a\"/>"
            "<Line num=\"0\"><Cell num=\"0\" Item=\"1\"/><Cell num=\"1\" Item=\"1\"/><Cell num=\"2\" Item=\"1\"/></Line>"
            "<Line num=\"1\"><Cell num=\"0\" Item=\"1\"/><Cell num=\"1\" Item=\"2\"/><Cell num=\"2\" Item=\"2\"/></Line>"
            "<Line num=\"2\"><Cell num=\"0\" Item=\"1\"/><Cell num=\"1\" Item=\"2\"/><Cell num=\"2\" Item=\"1\"/></Line>"
            "</Level>");
  M3Mask mask;
  EXPECT_EQ(b.Matches(mask), 1);
  EXPECT_EQ(M3Board::MaskCells(mask), (std::vector<std::string>{"0,0", "1,0", "2,0"}));
}

TEST(M3FindMatches, WaitsForAnIncomingItemThatStopsBesideALine) {
  // (0,0) receives an item; below it is full, so it stops left of the line.
  M3Board b;
  b.Load({".AAA", "BCDE"});
  auto f = CM3StandartItem::Create(1, nullptr, false);
  f->falling = true;
  b.Cell(0, 0)->incoming = std::move(f);
  EXPECT_EQ(b.Matches(), 0);
  // With an empty cell below, the item will fall on: the line stands.
  b.Cell(0, 1)->DeleteItem(false);
  EXPECT_EQ(b.Matches(), 1);
  // A wall between the falling item and the line: no waiting.
  b.Put(0, 1, 1);
  b.Cell(0, 0)->rightWall = true;
  EXPECT_EQ(b.Matches(), 1);
  // The whole board waits, not just that line.
  b.board.flow.matchingStopped = true;
  EXPECT_EQ(b.Matches(), 0);
}

TEST(M3Swap, MovableCellsAndAllowedSwaps) {
  M3Board b;
  b.Load({"AkBd", "cABA", "ABAB"}, {{{3, 1}, "RightWall=\"1\""}});
  struct Case {
    int x1, y1, x2, y2;
    bool allowed;
  } cases[] = {
      {0, 2, 1, 2, true},   // two figures side by side
      {0, 2, 0, 1, false},  // coin (kind 1) never moves
      {0, 0, 1, 0, true},   // a key moves sideways
      {1, 0, 1, 1, false},  // but not up or down
      {2, 0, 3, 0, false},  // a drop never moves sideways
      {3, 0, 3, 1, true},   // but does up and down
      {0, 2, 2, 2, false},  // not neighbours
      {1, 1, 1, 1, false},  // itself
  };
  for (const Case& c : cases)
    EXPECT_EQ(b.board.CanSwap(c.x1, c.y1, c.x2, c.y2), c.allowed) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;

  // Coin halves move; a chained figure, a marked one and an iced cell do not.
  b.Cell(0, 1)->item->kind = CM3Item::Coin;
  static_cast<TestItem*>(b.Cell(0, 1)->item.get())->subKind = 7;
  EXPECT_TRUE(b.board.IsCellMovable(0, 1));
  b.ItemAt(1, 1)->chained = true;
  b.ItemAt(2, 1)->marked = true;
  b.Cell(0, 2)->icePresent = true;
  EXPECT_FALSE(b.board.IsCellMovable(1, 1));
  EXPECT_FALSE(b.board.IsCellMovable(2, 1));
  EXPECT_FALSE(b.board.IsCellMovable(0, 2));
  EXPECT_FALSE(b.board.IsCellMovable(-1, 0));
}

TEST(M3Swap, AWallRefusesTheSwapAndMayShowTheHint) {
  M3Board b;
  b.fq->AddTexture("graph\\bubble.png", 64, 64);
  b.fq->AddFile("Hints\\through_the_wall.xml", R"(<ElementsList><Texture fname="graph\bubble.png"/></ElementsList>)");
  b.Load({"ABAB", "BABA"}, {{{1, 0}, "RightWall=\"1\""}});
  EXPECT_FALSE(b.board.CanSwap(1, 0, 2, 0));
  EXPECT_EQ(b.board.wallHintCount, 0);  // no request, no hint
  EXPECT_EQ(b.board.hint, nullptr);
  b.board.wallHintRequest = true;
  EXPECT_FALSE(b.board.CanSwap(2, 0, 1, 0));
  EXPECT_EQ(b.board.wallHintCount, 1);
  ASSERT_NE(b.board.hint, nullptr);
  EXPECT_EQ(b.board.hint->fileName, "Hints\\through_the_wall.xml");
  EXPECT_TRUE(b.services.hintBits.count(8));
  EXPECT_FALSE(b.board.wallHintRequest);
}

TEST(M3Swap, AcceptedSwapsExchangeAndCountRefusedOnesSwingBack) {
  M3Board b;
  b.Load({"ABAB", "BABA", "CDCD"});
  // Swapping (1,0) and (1,1) makes row 0 "AAA".
  EXPECT_TRUE(b.board.WouldSwapMatch(1, 0, 1, 1));
  EXPECT_FALSE(b.board.WouldSwapMatch(0, 2, 1, 2));
  CM3Item* a = b.ItemAt(1, 0);
  CM3Item* c = b.ItemAt(1, 1);
  b.board.TrySwap(1, 0, 1, 1);
  EXPECT_EQ(b.board.moves, 1);
  EXPECT_TRUE(a->swapping && a->swapAccepted);
  for (int i = 0; i < 11; ++i) {
    a->Update(1.0 / 64);
    c->Update(1.0 / 64);
  }
  EXPECT_EQ(b.ItemAt(1, 0), c);
  EXPECT_EQ(b.ItemAt(1, 1), a);
  EXPECT_FALSE(a->swapping);
  EXPECT_EQ(a->row, 1);
  EXPECT_EQ(c->row, 0);

  // On a board without a line anywhere, a swap that makes none swings back.
  M3Board r;
  r.Load({"ABAB", "BABA", "CDCD"});
  CM3Item* d = r.ItemAt(0, 2);
  CM3Item* e = r.ItemAt(1, 2);
  double homeX = d->x;
  r.board.TrySwap(0, 2, 1, 2);
  EXPECT_EQ(r.board.moves, 0);
  bool wentOver = false;
  for (int i = 0; i < 40; ++i) {
    d->Update(1.0 / 64);
    e->Update(1.0 / 64);
    wentOver |= d->x > homeX + 50;
  }
  EXPECT_TRUE(wentOver);
  EXPECT_FALSE(d->swapping);
  EXPECT_EQ(r.ItemAt(0, 2), d);
  EXPECT_DOUBLE_EQ(d->x, homeX);
}

TEST(M3Swap, ABonusSwapIsAcceptedWithoutALine) {
  M3Board b;
  b.Load({"AbCD", "BCDA"});
  EXPECT_TRUE(b.board.WouldSwapMatch(0, 0, 1, 0));
}

TEST(M3Swap, TheLastMoveWithAStarIsFree) {
  // Row 0: figure, star, dynamite. One move left of two.
  struct Case {
    int x1, x2;  // first and second (the selected) cell
    int movesAfter;
  } cases[] = {
      {0, 1, 1},  // figure with a selected star: free
      {1, 0, 1},  // star with a selected figure: free
      {1, 2, 2},  // star first, dynamite selected: counted
      {2, 1, 1},  // dynamite first, star selected: free
  };
  for (const Case& c : cases) {
    M3Board b;
    b.Load({"A..", "BCD"}, {{{1, 0}, "Bonus=\"3\""}, {{2, 0}, "Bonus=\"1\""}}, 6, "MovesLimit=\"2\"");
    b.services.limited = true;
    b.board.InitLevel(1);
    b.Settle();
    b.board.moves = 1;
    b.board.TrySwap(c.x1, 0, c.x2, 0);
    EXPECT_EQ(b.board.moves, c.movesAfter) << c.x1 << "-" << c.x2;
  }
}

TEST(M3Mouse, ClicksSelectSwapAndPassOnToBonuses) {
  M3Board b;
  b.Load({"ABAB", "BABA", "CDCD"});
  auto centre = [&](int x, int y, double* px, double* py) {
    b.board.CellToScreen(x, y, px, py);
    *px += 32;
    *py += 32;
  };
  double x, y, x2, y2;
  centre(0, 2, &x, &y);
  b.board.OnMouseDown(x, y);
  EXPECT_TRUE(b.board.selection.active);
  b.board.OnMouseDown(x, y);  // the same cell again
  EXPECT_FALSE(b.board.selection.active);
  EXPECT_EQ(b.services.bonusClicks.size(), 2u);

  b.board.OnMouseDown(x, y);
  centre(3, 2, &x2, &y2);  // not a neighbour: becomes the selection
  b.board.OnMouseDown(x2, y2);
  EXPECT_TRUE(b.board.selection.active);
  EXPECT_EQ(b.board.selection.x, 3);

  centre(2, 2, &x2, &y2);  // a neighbour: the swap starts
  b.board.OnMouseDown(x2, y2);
  EXPECT_FALSE(b.board.selection.active);
  EXPECT_TRUE(b.ItemAt(3, 2)->swapping);
}

TEST(M3Mouse, ADragSwapsOnceItLeavesTenPixels) {
  M3Board b;
  b.Load({"ABAB", "BABA", "CDCD"});
  double x, y;
  b.board.CellToScreen(1, 1, &x, &y);
  x += 32;
  y += 32;
  b.board.OnMouseDown(x, y);
  b.board.OnMouseMove(x, y - 10);
  EXPECT_FALSE(b.ItemAt(1, 1)->swapping);
  b.board.OnMouseMove(x + 1, y - 11);
  EXPECT_TRUE(b.ItemAt(1, 1)->swapping);
  EXPECT_EQ(b.ItemAt(1, 1)->targetRow, 0);
  EXPECT_FALSE(b.board.selection.dragArmed);

  // A drag off the left edge tries the cell with itself, which is refused.
  M3Board e;
  e.Load({"ABAB", "BABA"});
  e.board.CellToScreen(0, 0, &x, &y);
  e.board.OnMouseDown(x + 32, y + 32);
  e.board.OnMouseMove(x, y + 32);
  EXPECT_TRUE(e.board.selection.dragArmed);
  EXPECT_FALSE(e.ItemAt(0, 0)->swapping);
}
