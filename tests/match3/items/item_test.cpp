// The motion every item shares, and the standard figure: replacement,
// tumble, drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/match3/m3_test_support.h"

// Checks motion by giving Update chosen time steps and reading the item's public fields. Several
// tests set the fall or bounce fields by hand, which keeps the board's own fall logic out; others
// run whole board frames or call RemoveItem, which moves the item from its cell to the removing
// list. Drawing is judged by the quads that a recording graphics object collects, so tests clear
// that list before a Render they measure. Sounds are recorded as pairs of name and volume.
TEST(M3Item, AStraightFallOfOneCellLandsInTheEighthFrameAtSixty) {
  M3Board b;
  b.Load({"A", "."});
  CM3Item* f = b.ItemAt(0, 0);
  // The fall is started by hand: cell (0, 0) still owns the item while its target is one row
  // lower, and it must stop exactly at the lower cell's screenY.
  f->targetRow = 1;
  f->falling = true;
  for (int i = 0; i < 7; ++i) f->Update(1.0 / 60);
  EXPECT_FALSE(f->landed);
  f->Update(1.0 / 60);
  EXPECT_TRUE(f->landed);
  EXPECT_DOUBLE_EQ(f->y, b.Cell(0, 1)->screenY);
  f->Update(1.0 / 60);
  ASSERT_EQ(b.services.samples.size(), 1u);  // one landing sound
  EXPECT_EQ(b.services.samples[0].first, "item_drop.ogg");
}

TEST(M3Item, FallSpeedsAreCappedAndLandingVolumesComeFromTheTable) {
  M3Board b;
  b.Load({"AB", ".."});
  CM3Item* straight = b.ItemAt(0, 0);
  CM3Item* diagonal = b.ItemAt(1, 0);
  straight->targetRow = 1;
  diagonal->targetColumn = 0;
  diagonal->targetRow = 1;
  diagonal->diagonalStarted = false;
  diagonal->fallSpeed = 50;
  straight->falling = diagonal->falling = true;
  // A step of zero time adds no acceleration, so just the change at the turn shows: 50 * 0.7 = 35.
  diagonal->Update(0);
  EXPECT_DOUBLE_EQ(diagonal->fallSpeed, 35);  // 0.7 of the straight speed at the turn
  double topStraight = 0, topDiagonal = 0;
  for (int i = 0; i < 400; ++i) {
    // Resetting the progress and the landed flag keeps both items falling without ever arriving,
    // so their speeds climb until the caps hold them. The diagonal cap is 0.7 of the straight one:
    // 60 * 0.7 = 42.
    straight->fallProgress = diagonal->fallProgress = 0;
    straight->landed = diagonal->landed = false;
    straight->Update(1.0 / 64);
    diagonal->Update(1.0 / 64);
    topStraight = std::max(topStraight, straight->fallSpeed);
    topDiagonal = std::max(topDiagonal, diagonal->fallSpeed);
  }
  EXPECT_DOUBLE_EQ(topStraight, 60);
  EXPECT_DOUBLE_EQ(topDiagonal, 42);
  for (int i = 0; i < 30; ++i) {
    // With a hundredth of a cell left at full speed, each update lands the item and plays one
    // sound. Thirty landings therefore give thirty samples, which also shows that the long fall
    // above made none.
    straight->fallProgress = 0.99;
    straight->landed = false;
    straight->Update(1.0 / 64);
  }
  const std::set<double> volumes = {1.0, 0.7, 0.5, 0.4, 0.3};
  ASSERT_EQ(b.services.samples.size(), 30u);
  std::set<double> heard;
  for (const auto& s : b.services.samples) {
    EXPECT_TRUE(volumes.count(s.second)) << s.second;
    heard.insert(s.second);
  }
  // The volume varies between landings: at least three of the five values must turn up in thirty.
  EXPECT_GE(heard.size(), 3u);
}

TEST(M3Item, TheLandingBounceDiesOutAfterTwoSwings) {
  M3Board b;
  b.Load({"A"});
  CM3Item* f = b.ItemAt(0, 0);
  f->bouncing = true;
  f->fallSpeed = 40;
  f->diagonalStarted = false;
  double rest = b.Cell(0, 0)->screenY, lowest = rest;
  int frames = 0;
  // 4 pi / 30 is about 0.419 s, or 26.8 steps of 1/64 s, so the bounce ends in the 27th.
  while (f->bouncing && frames < 100) {
    f->Update(1.0 / 64);
    // Screen y grows downwards, so the largest y is the lowest point of the swing.
    lowest = std::max(lowest, f->y);
    ++frames;
  }
  // 4 pi at 30 radians per second: 0.42 s.
  EXPECT_EQ(frames, 27);
  EXPECT_GT(lowest, rest + 1);
  EXPECT_LT(lowest, rest + 2);
  // The end of the bounce puts back the speed and the diagonal flag, so the next fall does not
  // inherit the 40 set above.
  EXPECT_DOUBLE_EQ(f->fallSpeed, 6.0);
  EXPECT_TRUE(f->diagonalStarted);
}

TEST(M3Item, AnItemRemovedInTheMiddleOfASwapNeverComesBack) {
  // A trunk's content lands on a figure that is being swapped: the figure
  // goes, the new item takes its cell, and the partner swings back home.
  M3Board b;
  b.Load({"ABAB", "BABA", "CDCD"});
  CM3Item* a = b.ItemAt(1, 0);
  CM3Item* c = b.ItemAt(1, 1);
  b.board.TrySwap(1, 0, 1, 1);
  // Three frames bring both figures into the middle of the swap, which the assertion confirms
  // before one is removed.
  b.Frames(3);
  ASSERT_TRUE(a->swapping);
  b.Cell(1, 0)->RemoveItem();
  CM3StandartItem* landed = b.Put(1, 0, 3);
  // Long enough for the swap to have ended, too short for the tumble.
  b.Frames(20);
  // During a swap a figure can sit in a cell's item or in its incoming slot, so both are searched
  // for the removed one.
  for (const std::unique_ptr<CM3Cell>& cell : b.board.cells) {
    if (!cell) continue;
    EXPECT_NE(cell->item.get(), a);
    EXPECT_NE(cell->incoming.get(), a);
  }
  // The removed figure can still be read here because the removing list owns it until its tumble
  // ends.
  EXPECT_FALSE(a->swapping);
  EXPECT_EQ(b.ItemAt(1, 0), landed);
  // The partner must be home in every respect: owned by its old cell, with its old row and its
  // exact resting height.
  EXPECT_EQ(b.ItemAt(1, 1), c);
  EXPECT_FALSE(c->swapping);
  EXPECT_EQ(c->row, 1);
  EXPECT_DOUBLE_EQ(c->y, b.Cell(1, 1)->screenY);
}

TEST(M3Item, SerialIdsAreUniqueAndGrow) {
  // The two are made back to back, with no other item between them to take a serial.
  TestItem a(CM3Item::Box), c(CM3Item::Key);
  EXPECT_EQ(c.serial, a.serial + 1);
  EXPECT_EQ(CM3Item::GetType(nullptr), -1);
  EXPECT_EQ(CM3Item::GetType(&c), CM3Item::Key);
}

TEST(M3Figure, ReplacementKeepsOnlyTheOldestFigureForTheCrossFade) {
  M3Board b;
  b.Load({"A"});
  auto* first = static_cast<CM3StandartItem*>(b.ItemAt(0, 0));
  first->chained = true;
  // TakeFrom moves the figure out of the cell, and the new figure then owns it. This is why the
  // raw pointer first stays valid, and why the chain and the column can be carried over.
  auto second = CM3StandartItem::Create(1, CM3StandartItem::TakeFrom(b.Cell(0, 0)->item), true);
  EXPECT_EQ(second->replaced.get(), first);
  EXPECT_TRUE(first->isReplaced);
  EXPECT_TRUE(second->chained);
  EXPECT_EQ(second->column, 0);
  // The old figures do not nest: the third takes over the first from the second, so a quick series
  // of replacements still fades from the picture that was there at the start.
  auto third = CM3StandartItem::Create(2, std::move(second), true);  // deletes second
  EXPECT_EQ(third->replaced.get(), first);
  EXPECT_TRUE(third->holdsReplaced);
  auto fourth = CM3StandartItem::Create(3, std::move(third), false);  // deletes third with nothing held
  EXPECT_EQ(fourth->replaced, nullptr);
  // TakeFrom left the cell empty, so the last figure is put back to leave the board whole.
  b.Cell(0, 0)->item = std::move(fourth);
}

TEST(M3Figure, TheTumbleAfterRemovalLastsFourToSixTenths) {
  M3Board b;
  b.Load({"A"});
  // The spin and the throw are random; forty seeds test their limits instead of one lucky draw.
  for (int seed = 1; seed <= 40; ++seed) {
    b.fq->Random_Seed(seed);
    auto* f = b.Put(0, 0, 0);
    b.Cell(0, 0)->RemoveItem();
    ASSERT_TRUE(f->removing);
    ASSERT_EQ(b.board.removingList.back().get(), f);
    EXPECT_GE(f->spinSpeed, 1.0);
    EXPECT_LE(f->spinSpeed, 5.0);
    EXPECT_LT(f->velocityY, 0);  // thrown upwards
    double t = 0;
    while (!f->done && t < 2) {
      f->Update(1.0 / 256);
      t += 1.0 / 256;
    }
    // Time is counted in steps of 1/256 s, so either limit may be missed by one step.
    EXPECT_GE(t, 0.4 - 1.0 / 256);
    EXPECT_LE(t, 0.6 + 1.0 / 256);
    // This deletes the figure, so f must not be used afterwards. The next round puts a new one
    // into the cell.
    b.board.removingList.pop_back();
  }
}

TEST(M3Figure, DrawsCentredOnItsCellAndHalvesWidePictures) {
  struct Case {
    int size;
    double drawn;
  } cases[] = {{64, 64}, {96, 96}, {128, 64}};
  for (const Case& c : cases) {
    M3Board b;
    b.fq->AddTexture("graph\\m3\\fig_a.png", c.size, c.size);
    b.Load({"A"});
    b.fq->quads.clear();
    b.ItemAt(0, 0)->Render(13);
    ASSERT_EQ(b.fq->quads.size(), 1u) << c.size;
    const Quad& q = b.fq->quads[0];
    // A cell is 64 wide, so its centre is 32 from its corner. A 96 picture keeps its size and
    // overhangs the cell by 16 on each side, while a 128 one is drawn at 64 and just fills it.
    double cx = b.Cell(0, 0)->screenX + 32, cy = b.Cell(0, 0)->screenY + 32;
    EXPECT_NEAR(q.v[0].x, cx - c.drawn / 2, 1e-3) << c.size;
    EXPECT_NEAR(q.v[2].x, cx + c.drawn / 2, 1e-3) << c.size;
    EXPECT_NEAR(q.v[2].y, cy + c.drawn / 2, 1e-3) << c.size;
    // Other layers draw nothing.
    b.ItemAt(0, 0)->Render(12);
    EXPECT_EQ(b.fq->quads.size(), 1u);
  }
}

TEST(M3Figure, ATargetedFigurePulsesUntilTheLevelIsWon) {
  M3Board b;
  b.Load({"A"});
  auto* f = static_cast<CM3StandartItem*>(b.ItemAt(0, 0));
  f->targeted = true;
  f->Update(0.1);  // pulse phase 1.6: sin well above 0
  b.fq->quads.clear();
  f->Render(13);
  // The picture comes first and the glow second; once the level is won, just the picture is left.
  ASSERT_EQ(b.fq->quads.size(), 2u);
  EXPECT_EQ(b.fq->quads[1].blend & BLEND_ALPHABLEND, 0);  // the glow adds
  b.board.flow.won = true;
  b.fq->quads.clear();
  f->Render(13);
  EXPECT_EQ(b.fq->quads.size(), 1u);
}

TEST(M3Figure, WobbleSpeedsAndTheNeighboursOfALandedHit) {
  M3Board b;
  b.Load({"ABA", "BAB", "ABA"});
  CM3Cell* centre = b.Cell(1, 1);
  centre->timeSinceHit = 1;
  centre->Hit(-1, -1, 1.0);
  // The delay of 0.01 s is shorter than one step of 1/64 s, so a single Update makes the hit land.
  centre->hitDelay = 0.01;
  centre->Update(1.0 / 64);
  // The four cells that share a side with the centre wobble; the corner checked below does not.
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) {
    auto* f = static_cast<CM3StandartItem*>(b.ItemAt(x, y));
    EXPECT_TRUE(f->wobbling) << x << "," << y;
    EXPECT_GE(f->wobbleSpeedX, 50);
    EXPECT_LE(f->wobbleSpeedY, 70);
  }
  EXPECT_FALSE(static_cast<CM3StandartItem*>(b.ItemAt(0, 0))->wobbling);
}

TEST(M3Figure, TheBoardDrawsCellFiguresOnceAndRemovedOnesTwice) {
  M3Board b;
  b.Load({"AB"});
  b.fq->quads.clear();
  b.board.Render();
  // The dim quad under the board, then the two figures.
  EXPECT_EQ(b.fq->quads.size(), 3u);
  CM3Item* f = b.ItemAt(0, 0);
  b.Cell(0, 0)->RemoveItem();
  b.fq->quads.clear();
  b.board.Render();
  // The other figure on layer 13; the tumbling one is asked on layers 26
  // and 30 and draws on 26: its picture and, just removed, its glow.
  EXPECT_EQ(b.fq->quads.size(), 4u);
  // After 0.15 s the glow has gone, which leaves the dim quad, the other figure and the tumbling
  // picture.
  f->Update(0.15);  // the glow is over, the fade not yet
  b.fq->quads.clear();
  b.board.Render();
  EXPECT_EQ(b.fq->quads.size(), 3u);
}
