// The board model: level table and level files, cells and their walls,
// geometry, and the placement of the starting items.
#include <gtest/gtest.h>

#include "gui/pictures/pictures_set.h"
#include "tests/match3/m3_test_support.h"

// Checks how level text becomes a playable board, from parsing number ranges to placing the
// starting items. The tests put a level table or level file into the fake file system, load it
// through the M3Board helper or InitLevel, and then read the cells, figure kinds and dialog texts.
// Levels are chosen by their position in the table, and the entry found there names the file.
// Cells are addressed as column, then row, both from zero, and a position the level doesn't use
// holds null.
TEST(M3ParseIntRange, ReadsSingleValuesAndRanges) {
  struct Case {
    const char* text;
    int from, to;
    bool range;
  } cases[] = {
      {"7", 7, 7, false}, {"3-5", 3, 5, true}, {"-5", 0, 5, true}, {" 12x", 12, 12, false},
      {"", 0, 0, false},  {"4-", 4, 0, true},  {"2-3-9", 2, 3, true},
  };
  for (const Case& c : cases) {
    // Both outputs start at -1, so one left unwritten shows up. A missing number beside the dash
    // reads as 0: "-5" gives 0 to 5, while "4-" gives 4 to 0, a range whose end lies below its
    // start. Text after the second number is ignored.
    int from = -1, to = -1;
    EXPECT_EQ(CM3::ParseIntRange(&from, &to, c.text), c.range) << c.text;
    EXPECT_EQ(from, c.from) << c.text;
    EXPECT_EQ(to, c.to) << c.text;
  }
}

TEST(M3Board, CentresTheUsedCellsAndMapsPointsToCells) {
  M3Board b;
  // Columns 2 to 6, rows 1 to 8, 64-pixel cells.
  std::vector<std::string> rows(9, "  .....");
  rows[0] = "";
  b.Load(rows);
  // The used columns are centred, not the whole grid: five columns are 320 pixels wide, and 224 +
  // 2 * 64 = 352 puts their middle at 512. The origin is where column 0 would begin, although no
  // cell is there.
  EXPECT_EQ(b.board.originX, 224);
  // The eight used rows run from 89 + 64 = 153 to 665, with their middle at 409.
  EXPECT_EQ(b.board.originY, 89);
  EXPECT_EQ(b.Cell(2, 1)->screenX, 224 + 128);
  EXPECT_EQ(b.Cell(2, 1)->screenY, 89 + 64);

  int x = -1, y = -1;
  EXPECT_TRUE(b.board.ScreenToCell(&x, &y, 224 + 2 * 64 + 63.9, 89 + 64));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  // A hole maps to its position but is not a cell.
  EXPECT_FALSE(b.board.ScreenToCell(&x, &y, 224 + 5, 89 + 5));
  // The position is written even when the call returns false, so callers must go by the result and
  // not by x and y.
  EXPECT_EQ(x, 0);

  // The right edge of the grid is outside, and a click there drops the selection.
  b.board.selection.active = b.board.selection.dragArmed = true;
  // The grid has 19 columns, so this x is the first one past it.
  EXPECT_FALSE(b.board.ScreenToCell(&x, &y, 224 + 19 * 64, 89 + 64));
  EXPECT_FALSE(b.board.selection.active);
  EXPECT_FALSE(b.board.selection.dragArmed);
  // A tenth of a pixel left of the origin. The quotient would truncate to 0, so this point must
  // not pass for column 0.
  EXPECT_FALSE(b.board.ScreenToCell(&x, &y, 223.9, 89 + 64));
}

TEST(M3Board, ReadsTheLevelFile) {
  M3Board b;
  b.fq->AddTexture("graph\\m3\\fig_arrowhead.png", 64, 64);
  b.LoadXml(
      "<Level TimeLimit=\"90\" MovesLimit=\"20\" Version=\"3\" OffsetX=\"4\">"
      "<Item fname=\"fig_arrow\" chance=\"2.5\"/><Item fname=\"fig_arrowhead\"/><Item fname=\"missing\"/>"
      "<Line num=\"0\">"
      "<Cell num=\"0\" Item=\"1\" BottomWall=\"1\" BottomBoards=\"1\" RightStones=\"1\" RightBoards=\"1\"/>"
      "<Cell num=\"1\" Item=\"2\" Param=\"ignored\" NeedMoves=\"2\"/>"
      "<Cell num=\"2\" Trunk=\"1\" Param=\"coin\"/>"
      "<Cell num=\"25\" Item=\"1\"/>"
      "</Line>"
      "<Line num=\"1\"><Cell num=\"0\" Item=\"1\" Coin=\"1\"/><Cell num=\"1\" Item=\"2\"/></Line>"
      "</Level>"
      "<Level MovesLimit=\"30\"><Item fname=\"fig_a\"/><Line num=\"2\"><Cell num=\"0\" Item=\"4\"/></Line></Level>");
  EXPECT_EQ(b.board.timeLimit, 90);
  EXPECT_EQ(b.board.movesLimit, 30);  // the second "Level" wins
  EXPECT_EQ(b.board.version, 3);
  EXPECT_EQ(b.board.offsetX, 4);
  // The kinds of both "Level" elements add up, three and one. The kind without a picture is
  // counted too, so the later ones keep their numbers.
  ASSERT_EQ(b.board.figureKindCount, 4);
  EXPECT_TRUE(b.board.figureKinds[0].arrow);
  // A name that merely begins with "fig_arrow" does not make an arrow.
  EXPECT_FALSE(b.board.figureKinds[1].arrow);
  EXPECT_DOUBLE_EQ(b.board.figureKinds[0].chance, 2.5);
  EXPECT_DOUBLE_EQ(b.board.figureKinds[1].chance, 1.0);
  EXPECT_EQ(b.board.figureTextures[2], nullptr);
  EXPECT_NE(b.board.figureTextures[1], nullptr);
  EXPECT_EQ(b.services.boxes, std::vector<std::string>{"Cannot find item:missing"});

  // A plain wall wins over boards; stones over boards.
  EXPECT_EQ(b.Cell(0, 0)->GetBottomWallType(), 1);
  EXPECT_EQ(b.Cell(0, 0)->GetRightWallType(), 2);
  // The wall was given only as the bottom of the cell above; the lower cell sees it as its top.
  // The left wall of the next cell works the same way.
  EXPECT_TRUE(b.Cell(0, 1)->HasTopWall());
  EXPECT_TRUE(b.Cell(1, 0)->HasLeftWall());
  EXPECT_FALSE(b.Cell(1, 1)->HasLeftWall());
  EXPECT_EQ(b.Cell(1, 0)->NeedMoves, 2);
  // Param is dropped for a cell with a figure, but kept for the Trunk cell.
  EXPECT_EQ(b.Cell(1, 0)->Param, "");
  EXPECT_EQ(b.Cell(2, 0)->Param, "coin");
  // A figure wins over a coin on the same cell.
  EXPECT_EQ(b.Cell(0, 1)->GetItemType(), CM3Item::Standart);
  // Item numbers in the file start at 1 and colours at 0, so Item 4 is colour 3, the kind added by
  // the second "Level".
  EXPECT_EQ(b.Cell(0, 2)->GetItemColor(), 3);
  EXPECT_EQ(b.Cell(1, 2), nullptr);
  EXPECT_TRUE(b.board.levelLoaded);
}

TEST(M3Board, StopsAtAFigureWithoutNameAndSurvivesBadFiles) {
  {
    M3Board b;
    b.LoadXml("<Level><Item fname=\"fig_a\"/><Line num=\"0\"><Cell num=\"0\" Item=\"1\"/></Line>"
              "<Item chance=\"2\"/><Line num=\"1\"><Cell num=\"0\" Item=\"1\"/></Line></Level>");
    // Reading ends at the nameless Item. What came before it stays, so row 0 has its cell, and the
    // line after it is never read.
    EXPECT_EQ(b.board.figureKindCount, 1);
    EXPECT_NE(b.Cell(0, 0), nullptr);
    EXPECT_EQ(b.Cell(0, 1), nullptr);
  }
  {
    M3Board b;  // an unparsable level file: no cell, nothing to play
    b.LoadXml("<Level><Line num=\"0\">");
    EXPECT_FALSE(b.board.levelLoaded);
    for (const std::unique_ptr<CM3Cell>& c : b.board.cells) EXPECT_EQ(c, nullptr);
  }
  {
    M3Board b;  // no level table: nothing loaded
    // The level file itself is good; without the table there is no entry that leads to it.
    b.fq->files.erase("level\\levels.xml");
    b.LoadXml(LevelXml({"AB"}));
    EXPECT_FALSE(b.board.levelLoaded);
    EXPECT_EQ(b.Cell(0, 0), nullptr);
  }
}

TEST(M3Board, FigurePicturesStayInTheirFolderAndChancesAreNotNegative) {
  M3Board b;
  // This picture exists, so a null texture below means that the name was refused and not merely
  // that the file was absent.
  b.fq->AddTexture("graph\\m3\\..\\secret.png", 64, 64);
  b.fq->AddTexture("graph\\m3\\sub\\fig.png", 64, 64);
  b.LoadXml("<Level><Item fname=\"fig_a\"/><Item fname=\"..\\secret\" chance=\"5\"/>"
            "<Item fname=\"\\abs\"/><Item fname=\"C:fig\"/><Item fname=\"/etc/fig\"/>"
            "<Item fname=\"sub\\fig\"/><Item fname=\"fig_b\" chance=\"-4\"/><Item fname=\"fig_c\" chance=\"nan\"/>"
            "<Line num=\"0\"><Cell num=\"0\" Item=\"1\"/></Line></Level>");
  ASSERT_EQ(b.board.figureKindCount, 8) << "refused names keep their colour numbers";
  EXPECT_NE(b.board.figureTextures[0], nullptr);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(b.board.figureTextures[k], nullptr) << b.board.figureKinds[k].fileName;
  EXPECT_NE(b.board.figureTextures[5], nullptr) << "a folder below is fine";
  for (const std::string& name : b.fq->loaded_files) EXPECT_EQ(name.find(".."), std::string::npos) << name;
  int refused = 0;
  for (const std::string& line : b.fq->log) refused += line.find("refused") != std::string::npos;
  // One log line for each refused name: the parent folder, the leading backslash, the drive letter
  // and the leading slash.
  EXPECT_EQ(refused, 4);
  EXPECT_EQ(b.board.figureKinds[6].chance, 0.0);
  EXPECT_EQ(b.board.figureKinds[7].chance, 1.0) << "\"nan\" is no number: the default chance";
  // Many draws across all columns, since a single draw could miss colour 6 by luck.
  for (int i = 0; i < 2000; ++i) {
    const int colour = b.board.ChooseItemColour(i % kM3Columns);
    ASSERT_NE(colour, 6) << "a negative chance is never drawn";
  }
}

TEST(M3Board, PicksTheFileOfTheNthLevelOfTheTable) {
  M3Board b;
  b.fq->AddFile("level\\levels.xml",
                "<Levels><Level number=\"5\"/><Hog number=\"9\"/><Level number=\"7\"/></Levels>");
  // Numbers are padded to three digits. The two files differ in width, so a cell in column 2
  // proves that 007 was read. The Hog entry does not count as a level, which makes 7 the second.
  b.fq->AddFile("level\\007.xml", LevelXml({"ABA"}));
  b.fq->AddFile("level\\005.xml", LevelXml({"A"}));
  b.board.InitLevel(2);
  EXPECT_EQ(b.board.fileNumber, 7);
  EXPECT_NE(b.Cell(2, 0), nullptr);
  b.board.InitLevel(3);  // past the table: nothing
  EXPECT_FALSE(b.board.levelLoaded);
}

TEST(M3Board, CountsCoinsOncePerPair) {
  M3Board b;
  // Coins 7 and 8 side by side are the two halves of one coin; with the plain coin in column 2 the
  // total is two.
  b.Load({"..c?"}, {{{0, 0}, "Coin=\"7\""}, {{1, 0}, "Coin=\"8\""}});
  EXPECT_EQ(b.board.totalCoins, 2);
  EXPECT_EQ(b.Cell(0, 0)->GetItemType(), CM3Item::Coin);
}

TEST(M3Board, FiguresFlyInFromTheNearestScreenQuarter) {
  M3Board b;
  b.fq->AddFile("level\\001.xml", LevelXml({"?????????", "?????????", "?????????", "?????????"}));
  b.board.InitLevel(1);
  int checked = 0;
  for (const std::unique_ptr<CM3Cell>& c : b.board.cells) {
    if (!c) continue;
    auto* f = static_cast<CM3StandartItem*>(c->item.get());
    ASSERT_TRUE(f->flyingIn);
    ASSERT_NE(f->flyInPath, nullptr);
    double cx = c->screenX, cy = c->screenY;
    // The side is chosen by the cell's corner: from x 512 on, the figure starts to the right of
    // its cell, otherwise to the left. It starts at least 50 pixels away, and at most slightly
    // outside the screen.
    if (cx >= 512) {
      EXPECT_GE(f->x, cx + 50);
      EXPECT_LE(f->x, 1030);
    } else {
      EXPECT_GE(f->x, -50);
      EXPECT_LE(f->x, cx - 50);
    }
    // The same rule vertically, with the division at 380.
    if (cy <= 380) {
      EXPECT_GE(f->y, -50);
      EXPECT_LE(f->y, cy - 50);
    } else {
      EXPECT_GE(f->y, cy + 50);
      EXPECT_LE(f->y, 780);
    }
    EXPECT_GE(f->flyInSpin, 3.0);
    EXPECT_LE(f->flyInSpin, 3.5);
    ++checked;
  }
  // Nine columns by four rows; the count keeps the loop from passing without having looked at a
  // cell.
  EXPECT_EQ(checked, 36);
}

TEST(M3Board, RollsAStartWithoutLinesAndWithAMove) {
  M3Board b;
  b.Load({"??????", "??????", "??????", "??????", "??????", "??????"}, {}, 4);
  EXPECT_EQ(b.Matches(), 0);
  EXPECT_GT(b.board.CountPossibleMoves(), 0);
  // Fixed colours keep theirs even when they make a line.
  M3Board fixed;
  fixed.Load({"AAA?"});
  EXPECT_EQ(fixed.Colour(0, 0), 0);
  EXPECT_EQ(fixed.Colour(2, 0), 0);
}

TEST(M3Board, ClearBoardAndDestructorReleaseEverything) {
  FakeQuarnScope outer;
  {
    M3Board b;
    // Fog, ice and a bomb give the cells something extra to release.
    b.Load({"AB", "BA"}, {{{0, 0}, "BlackFog=\"1\" Frozen=\"1\""}, {{1, 1}, "BombButton=\"3\""}});
    EXPECT_EQ(g_M3, &b.board);
    EXPECT_NE(b.Cell(0, 0)->fogPs, nullptr);
    EXPECT_TRUE(b.Cell(0, 0)->iceForming);
    EXPECT_TRUE(b.Cell(1, 1)->bombSpace.active);
    b.board.ClearBoard();
    for (const std::unique_ptr<CM3Cell>& c : b.board.cells) EXPECT_EQ(c, nullptr);
    EXPECT_TRUE(b.board.intro.running);
  }
  // The inner scope has destroyed the board by now, and its destructor must have cleared the
  // global pointer.
  EXPECT_EQ(g_M3, nullptr);
}

TEST(M3Board, TheGameDialogShowsTheLevelAndTheLimitsOfTheMode) {
  struct Case {
    bool limited;
    double limits, timed, moves;
  } cases[] = {{false, 0, 0, 0}, {true, 1, 0, 1}};
  for (const Case& c : cases) {
    M3Board b;
    b.services.limited = c.limited;
    b.board.Start(nullptr);
    ASSERT_NE(b.board.gameDialog, nullptr);
    // The elements are added by hand before the level loads, because loading sets their texts and
    // alphas.
    for (int id = 10; id <= 14; ++id) b.board.gameDialog->AddGhost(0, id, 0, 0, 0);
    b.board.gameDialog->AddTextCopy(nullptr, "", 8, 0, 0, 10, 10, 0);
    b.board.gameDialog->AddTextCopy(nullptr, "", 15, 0, 0, 10, 10, 0);
    b.Load({"ABA", "c.."});
    EXPECT_STREQ(b.board.gameDialog->GetElementText(8), "1");
    EXPECT_EQ(b.board.gameDialog->GetElementAlpha(10), c.limits);
    EXPECT_EQ(b.board.gameDialog->GetElementAlpha(14), c.limits);
    EXPECT_EQ(b.board.gameDialog->GetElementAlpha(12), c.timed);
    EXPECT_EQ(b.board.gameDialog->GetElementAlpha(13), c.moves);
    b.board.Update(1.0 / 64);
    // Coins taken and coins in all: the level has one coin, still on the board.
    EXPECT_STREQ(b.board.gameDialog->GetElementText(15), "0/1");
    EXPECT_EQ(g_ExcludeBoard->CellWidth(), 64);
  }
  EXPECT_EQ(g_ExcludeBoard, nullptr);
}

TEST(M3Board, CellRandomValuesAreDrawnInFileOrder) {
  M3Board b;
  b.fq->Random_Seed(99);
  // Cells without figures: the only draws are the cells' own.
  b.fq->AddFile("level\\001.xml",
                "<Level><Item fname=\"fig_a\"/><Item fname=\"fig_b\"/>"
                "<Line num=\"1\"><Cell num=\"4\" Coin=\"1\"/><Cell num=\"0\" Coin=\"1\"/></Line>"
                "<Line num=\"0\"><Cell num=\"2\" Coin=\"1\"/></Line></Level>");
  b.board.InitLevel(1);
  // A second generator with the same seed repeats the draws. They must match in the order of the
  // file, (4, 1), (0, 1), (2, 0), so one more random draw during loading, or a walk in grid order,
  // would break this.
  FakeQuarn replay;
  replay.Random_Seed(99);
  EXPECT_EQ(b.Cell(4, 1)->randomValue, replay.Random_Int(0, 255));
  EXPECT_EQ(b.Cell(0, 1)->randomValue, replay.Random_Int(0, 255));
  EXPECT_EQ(b.Cell(2, 0)->randomValue, replay.Random_Int(0, 255));
}

TEST(M3Board, TheTutorialAllowsOnlyItsOneSwapBeforeTheFirstMove) {
  M3Board b;
  b.fq->AddFile("level\\levels.xml", "<Levels><Level number=\"-1\"/></Levels>");
  // Six rows are needed for the tutorial's swap between (3, 4) and (3, 5), and the alternating
  // letters make no line. The minus sign counts towards the three characters of the file name.
  b.fq->AddFile("level\\-01.xml", LevelXml({"ABAB", "BABA", "ABAB", "BABA", "ABAB", "BABA"}));
  b.board.InitLevel(1);
  b.Settle();
  ASSERT_EQ(b.board.fileNumber, -1);
  EXPECT_TRUE(b.board.IsCellMovable(3, 4));
  EXPECT_TRUE(b.board.IsCellMovable(3, 5));
  EXPECT_FALSE(b.board.IsCellMovable(2, 4));
  EXPECT_TRUE(b.board.CanSwap(3, 5, 3, 4));
  EXPECT_FALSE(b.board.CanSwap(2, 4, 3, 4));
  // The restriction ends with the first move. Turning hints off lifts it too, even with the move
  // count back at 0.
  b.board.moves = 1;
  EXPECT_TRUE(b.board.IsCellMovable(2, 4));
  b.board.moves = 0;
  b.services.hintsOff = true;
  EXPECT_TRUE(b.board.CanSwap(2, 4, 3, 4));
}
