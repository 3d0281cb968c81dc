// Resolving lines, hits from explosions, walls, black fog and fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "match3/items/m3_item_services.h"
#include "tests/match3/m3_test_support.h"

namespace {
const std::vector<std::string> kEveryFramePasses = {"CollectTrunkOpenings", "CreateBonusesFromMatches", "HitCoins",
                                                    "MoveKeys", "HitLineBonuses"};
}

TEST(M3Resolve, MarksTheLineAndRunsThePassesInOrder) {
  M3Board b;
  b.Load({"AAAB", "BCDE"});
  b.board.ResolveMatches();
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(b.ItemAt(x, 0)->marked);
  EXPECT_FALSE(b.ItemAt(3, 0)->marked);
  std::vector<std::string> expected = {"HitBoxes",    "HitBombButtons", "HitLeavesNextToMatches", "HitItemFog",
                                       "WakeZhuksNextToMatches", "HitCannons", "CollectToggleGroups"};
  expected.insert(expected.end(), kEveryFramePasses.begin(), kEveryFramePasses.end());
  EXPECT_EQ(b.services.passes, expected);
  EXPECT_EQ(b.services.CountSample("second_collapse.ogg"), 1);
  EXPECT_EQ(b.board.matchedLines, 1);

  // Without a line only the passes of every frame run.
  M3Board quiet;
  quiet.Load({"ABAB", "BABA"});
  quiet.board.ResolveMatches();
  EXPECT_EQ(quiet.services.passes, kEveryFramePasses);
  EXPECT_TRUE(quiet.services.samples.empty());
}

TEST(M3Resolve, ASwappedFigureMakesThePlayersMatch) {
  M3Board b;
  b.Load({"AAAB", "BCDE"});
  b.board.swapCells.live[0] = b.board.swapCells.live[1] = true;
  b.board.swapCells.x[0] = 1, b.board.swapCells.y[0] = 0;
  b.board.swapCells.x[1] = 1, b.board.swapCells.y[1] = 1;
  b.board.ResolveMatches();
  EXPECT_EQ(b.services.CountSample("collapse3a.ogg"), 1);
  EXPECT_TRUE(b.ItemAt(1, 0)->movedItem);
  EXPECT_FALSE(b.ItemAt(0, 0)->movedItem);
  EXPECT_FALSE(b.board.swapCells.live[0]);
  EXPECT_TRUE(b.board.swapCells.live[1]);  // that cell was not in the line
}

TEST(M3Resolve, ChainedFiguresLoseTheirChainsFirst) {
  M3Board b;
  b.Load({"AAAB", "BCDE"}, {{{0, 0}, "Chain=\"1\""}, {{1, 0}, "Chain=\"1\""}, {{2, 0}, "Chain=\"1\""}});
  b.board.ResolveMatches();
  for (int x = 0; x < 3; ++x) {
    EXPECT_FALSE(b.ItemAt(x, 0)->marked);
    EXPECT_FALSE(b.ItemAt(x, 0)->chained);
  }
  EXPECT_EQ(b.services.CountSample("ChainClear.ogg"), 3);
  ASSERT_EQ(b.services.shatters.size(), 3u);
  EXPECT_EQ(b.services.shatters[0].set, M3Pieces::Chain);
  EXPECT_EQ(b.services.shatters[0].x, b.Cell(0, 0)->screenX);
  b.board.ResolveMatches();
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(b.ItemAt(x, 0)->marked);
}

TEST(M3Hit, CoolDownAndTheWaveOfDelays) {
  M3Board b;
  b.Load({"ABABA", "BABAB"});
  CM3Cell* c = b.Cell(4, 0);
  c->timeSinceHit = 1;
  c->Hit(1, 0, 1.0);
  EXPECT_TRUE(c->item->marked);
  EXPECT_NEAR(c->hitDelay, 0.3, 1e-12);
  EXPECT_TRUE(c->hitEffect);
  EXPECT_TRUE(b.Cell(1, 0)->hitMark);  // the source is told

  // A second hit within 0.05 s is ignored; a later one from the cell itself
  // is a different case: its item is a figure, so it is left alone.
  c->icePresent = true;
  c->Hit(-1, -1, 1.0);
  EXPECT_FALSE(c->iceHit);
  c->timeSinceHit = 0.06;
  c->Hit(-1, -1, 1.0);
  EXPECT_TRUE(c->iceHit);
  EXPECT_NEAR(c->hitDelay, 0.0, 1e-12);  // a hit from nowhere has no delay

  // The removal of a marked figure waits for the delay, then takes 0.1 s.
  CM3Cell* d = b.Cell(3, 1);
  d->timeSinceHit = 1;
  d->Hit(0, 1, 1.0);
  CM3Item* fig = d->item.get();
  ASSERT_NEAR(d->hitDelay, 0.3, 1e-12);
  for (int i = 0; i < 19; ++i) d->Update(1.0 / 64);  // 0.297 s
  EXPECT_EQ(d->item.get(), fig);
  EXPECT_EQ(fig->removalProgress, 0);
  d->Update(1.0 / 64);  // the delay runs out at the end of this frame
  for (int i = 0; i < 6; ++i) d->Update(1.0 / 64);
  EXPECT_EQ(d->item.get(), fig);
  d->Update(1.0 / 64);  // the seventh frame of removal passes 1.0
  EXPECT_EQ(d->item, nullptr);
  // The cell waits 0.1 s for a new item, counted from this frame on.
  EXPECT_DOUBLE_EQ(d->refillDelay, 0.1 - 1.0 / 64);
  EXPECT_TRUE(fig->removing);
}

TEST(M3Walls, WhatBreaksWhichWall) {
  struct Case {
    const char* attr;
    bool byMatch;  // a matched figure beside it, else a hit on the cell beside it
    bool breaks;
  } cases[] = {
      {"RightWall", true, false},   {"RightWall", false, false},  {"RightStones", true, false},
      {"RightStones", false, true}, {"RightBoards", true, true},  {"RightBoards", false, true},
      {"BottomBoards", true, true}, {"BottomStones", false, true},
  };
  for (const Case& c : cases) {
    M3Board b;
    b.Load({"AB", "CD"}, {{{0, 0}, std::string(c.attr) + "=\"1\""}});
    bool right = std::strncmp(c.attr, "Right", 5) == 0;
    if (c.byMatch) {
      M3Mask mask = {};
      mask[M3Index(0, 0)] = 1;
      b.board.DamageWallsAround(mask);
    } else {
      b.board.OnCellHit(right ? 1 : 0, right ? 0 : 1);  // the cell on the far side
    }
    CM3Cell* owner = b.Cell(0, 0);
    double value = right ? owner->rightWallBreak : owner->bottomWallBreak;
    EXPECT_EQ(value > 0, c.breaks) << c.attr << " " << c.byMatch;
    EXPECT_EQ(b.services.shatters.size(), c.breaks ? 1u : 0u) << c.attr;
    if (c.breaks) {
      // Once breaking, it is not broken again; then it fades and is gone.
      M3Mask mask = {};
      mask[M3Index(0, 0)] = 1;
      b.board.DamageWallsAround(mask);
      b.board.OnCellHit(0, 0);
      EXPECT_EQ(b.services.shatters.size(), 1u);
      for (int i = 0; i < 3; ++i) owner->Update(1.0 / 64);
      EXPECT_FALSE(right ? owner->HasRightWall() : owner->HasBottomWall());
    }
  }
}

TEST(M3BlackFog, ClearsBesideAMatchAndComesBackOneStepPerMove) {
  M3Board b;
  b.Load({"ABAB", "BABA"}, {{{0, 0}, "BlackFog=\"1\""}});
  CM3Cell* fog = b.Cell(0, 0);
  EXPECT_TRUE(fog->HasStandingBlackFog());
  EXPECT_FALSE(b.board.IsCellMovable(0, 0));
  M3Mask mask = {};
  mask[M3Index(1, 0)] = 1;
  b.board.HitFog(mask, 5);
  EXPECT_EQ(fog->fogCounter, 10);
  EXPECT_EQ(fog->fogTarget, 0.0f);
  EXPECT_EQ(b.services.CountSample("remove_aurora.ogg"), 1);
  EXPECT_FALSE(fog->HasStandingBlackFog());

  M3Mask none = {};
  for (int move = 6; move <= 15; ++move) {
    EXPECT_FALSE(fog->HasStandingBlackFog()) << move;
    b.board.HitFog(none, move);
    b.board.HitFog(none, move);  // the same move again does not count
  }
  EXPECT_TRUE(fog->HasStandingBlackFog());
  // A wall between the fog and the match protects it.
  fog->fogCounter = 0;
  fog->rightWall = true;
  b.board.HitFog(mask, 16);
  EXPECT_EQ(fog->fogCounter, 0);
}

TEST(M3Fire, SpreadsAlongMatchedLinesFasterRightAndDown) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> line;
    std::vector<double> delays;
  } cases[] = {
      {{"tAAA", "BCDE"}, {{1, 0}, {2, 0}, {3, 0}}, {0.01, 0.01, 0.01}},
      {{"AAAt", "BCDE"}, {{2, 0}, {1, 0}, {0, 0}}, {0.01, 0.21, 0.41}},
      {{"tB", "AC", "AD", "AE"}, {{0, 1}, {0, 2}, {0, 3}}, {0.01, 0.01, 0.01}},
      {{"AB", "AC", "AD", "tE"}, {{0, 2}, {0, 1}, {0, 0}}, {0.01, 0.21, 0.41}},
  };
  for (const Case& c : cases) {
    M3Board b;
    b.Load(c.rows);
    M3Mask mask = {};
    for (auto [x, y] : c.line) mask[M3Index(x, y)] = 1;
    b.board.HitCells(mask, true);
    for (size_t i = 0; i < c.line.size(); ++i) {
      CM3Cell* cell = b.Cell(c.line[i].first, c.line[i].second);
      EXPECT_TRUE(cell->fireIgnitionPending) << c.rows[0] << " " << i;
      EXPECT_NEAR(cell->fireIgnitionDelay, c.delays[i], 1e-9) << c.rows[0] << " " << i;
      EXPECT_EQ(cell->fireIgnitionSteps, 3);
      EXPECT_EQ(cell->fireIgnitionGeneration, static_cast<int>(i) + 1);
    }
  }
  // A cell that refuses fire stops it.
  M3Board b;
  b.Load({"tAAA", "BCDE"}, {{{2, 0}, "DisableFire=\"1\""}});
  M3Mask mask = {};
  for (int x = 1; x < 4; ++x) mask[M3Index(x, 0)] = 1;
  b.board.HitCells(mask, true);
  EXPECT_TRUE(b.Cell(1, 0)->fireIgnitionPending);
  EXPECT_FALSE(b.Cell(2, 0)->fireIgnitionPending);
  EXPECT_FALSE(b.Cell(3, 0)->fireIgnitionPending);
}

TEST(M3Ice, FormsAfterASecondHoldsTheFigureAndBreaksWhenHit) {
  M3Board b;
  b.Load({"AB", "BA"}, {{{0, 0}, "Frozen=\"1\""}});
  CM3Cell* c = b.Cell(0, 0);
  ASSERT_TRUE(c->iceForming);
  b.Frames(1);
  EXPECT_TRUE(b.board.movedThisFrame);  // input waits while ice forms before the first move
  EXPECT_FALSE(b.board.IsInputAllowed());
  b.Frames(63);
  EXPECT_EQ(b.services.CountSample("spawn_ice.ogg"), 0);
  b.Frames(2);
  EXPECT_EQ(b.services.CountSample("spawn_ice.ogg"), 1);
  b.Frames(2);
  ASSERT_TRUE(c->icePresent);
  EXPECT_FALSE(c->iceForming);
  EXPECT_FALSE(b.board.IsCellMovable(0, 0));

  CM3Item* fig = c->item.get();
  c->timeSinceHit = 1;
  c->Hit(1, 0, 0);
  EXPECT_FALSE(fig->marked);  // the ice takes the hit
  EXPECT_TRUE(c->iceHit);
  for (int i = 0; i < 8; ++i) b.Frames(1);
  EXPECT_FALSE(c->icePresent);
  EXPECT_EQ(c->item.get(), fig);
  EXPECT_EQ(b.services.CountSample("break_ice.ogg"), 1);
  ASSERT_FALSE(b.services.shatters.empty());
  EXPECT_EQ(b.services.shatters.back().set, M3Pieces::Ice);
  EXPECT_TRUE(b.board.IsCellMovable(0, 0));
}

TEST(M3Hit, WhatAHitFromElsewhereDoesToEachKindOfItem) {
  struct Case {
    const char* cell;  // the drawn cell at (1, 0), with extra attributes
    std::string extra;
    bool marked;
    bool effect;  // the hit effect starts
  } cases[] = {
      {"A", "", true, true},
      {"x", "", true, true},               // a box
      {"s", "", true, true},               // a stone
      {"c", "", true, true},               // a plain coin
      {".", "Coin=\"3\"", false, false},   // a locked coin is left alone
      {".", "Coin=\"7\"", false, true},    // a coin half only shows the effect
      {"d", "", false, false},             // a drop: nothing
      {"t", "", false, false},             // a torch: nothing
      {"k", "", false, false},             // a key: nothing
      {"A", "Fog=\"1\"", false, true},     // item fog takes it
      {"A", "Chain=\"1\"", false, true},   // the chain takes it
      {"c", "ToggleButtonSpace=\"1\"", false, false},
  };
  for (const Case& c : cases) {
    // Each item answers a hit for itself: the board runs with the real items.
    M3Board b;
    CM3ItemServices items;
    b.board.services = &items;
    CellExtras extras;
    if (!c.extra.empty()) extras[{1, 0}] = c.extra;
    b.Load({std::string("B") + c.cell + "B", "CDC"}, extras);
    CM3Cell* cell = b.Cell(1, 0);
    cell->timeSinceHit = 1;
    cell->Hit(0, 1, 1.0);
    std::string what = std::string(c.cell) + " " + c.extra;
    EXPECT_EQ(cell->item && cell->item->marked, c.marked) << what;
    EXPECT_EQ(cell->hitEffect, c.effect) << what;
    if (c.extra == "Fog=\"1\"") {
      EXPECT_TRUE(cell->itemFogClearRequested);
    }
    if (c.extra == "Chain=\"1\"") {
      EXPECT_FALSE(cell->item->chained);
    }
  }
}

TEST(M3Fire, ALargePlayersFireIsThinnedEarlyInTheLevel) {
  struct Case {
    bool byPlayer;
    double levelTime;
    int thinned;
  } cases[] = {{true, 0, 2}, {false, 0, 0}, {true, 360, 0}};
  for (const Case& c : cases) {
    M3Board b;
    b.Load({"ABABA", "BABAB"});
    for (const std::unique_ptr<CM3Cell>& cell : b.board.cells)
      if (cell) cell->fireState = 1, cell->fireMovesLeft = 3, cell->fireSteps = 3;
    b.board.fire.reach = 4;
    b.board.flow.levelTime = c.levelTime;
    M3Mask none = {};
    b.board.HitCells(none, c.byPlayer);
    int thinned = 0;
    for (const std::unique_ptr<CM3Cell>& cell : b.board.cells) thinned += cell && cell->fireMovesLeft == 2;
    EXPECT_EQ(thinned, c.thinned) << c.byPlayer << " " << c.levelTime;
    if (c.thinned) {
      // Rows first, from the left.
      EXPECT_EQ(b.Cell(0, 0)->fireMovesLeft, 2);
      EXPECT_EQ(b.Cell(1, 0)->fireMovesLeft, 2);
    }
  }
}
