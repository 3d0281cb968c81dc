// Barrels, stones and the debris they leave.
#include <cmath>

#include "match3/items/m3_box_item.h"
#include "match3/items/m3_item_services.h"
#include "match3/m3_shatter.h"
#include "match3/items/m3_stone_item.h"
#include "tests/match3/m3_test_support.h"

namespace {

// Checks how boxes, stones and leaves react to matches and hits, and what debris their removal
// leaves. Tests load a small board through Obstacles, then feed a mask of matched cells to one
// board pass or mark an item by hand, and read back its flags, the shatter list and the recorded
// sample names. Cells are updated frame by frame until the marked item has left its cell, since
// marking alone does not remove it. The services struct stands in for sound output, so a sound is
// checked by its name.
struct SoundServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  std::vector<std::string> samples;
};

// A loaded board with recording services. Each extras position is (x, y), while the rows are
// indexed y first, so second picks the row and first the letter. That letter becomes '.' so that
// the extra's item fills the cell instead of a figure. The services must be attached before Load,
// and the names recorded while loading are dropped so that tests see their own sounds alone.
struct Obstacles {
  explicit Obstacles(const CellExtras& extras, std::vector<std::string> rows = {"ABCD", "BCDA", "CDAB", "DABC"}) {
    b.board.services = &services;
    for (const auto& [pos, attrs] : extras) rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    b.Load(rows, extras, 4);
    services.samples.clear();
  }
  M3Board b;
  SoundServices services;
};

}  // namespace

// The shield side is coded 1 right, 2 top, 3 left, 4 bottom; larger values mean no shield. A match
// on the shielded side pushes the box 2 pixels away from it: a match on the right gives shakeX -2,
// and one above gives shakeY +2 because y grows downwards. A match on an open side marks the box,
// and a wall between the cells stops both effects.
TEST(M3Box, MatchesBesideItMarkOrShakeByTheShield) {
  struct Case {
    const char* name;
    int side;
    int fromX, fromY;  // the matched cell; the box stands at (1, 1)
    std::string extra;
    bool marked;
    double shakeX, shakeY;
  } cases[] = {
      {"shield right, match right: shakes", 1, 2, 1, "", false, -2, 0},
      {"shield right, match left: marked", 1, 0, 1, "", true, 0, 0},
      {"shield top, match above: shakes", 2, 1, 0, "", false, 0, 2},
      {"shield left, match left: shakes", 3, 0, 1, "", false, 2, 0},
      {"shield bottom, match below: shakes", 4, 1, 2, "", false, 0, -2},
      {"no shield (values above 5), match above: marked", 6, 1, 0, "", true, 0, 0},
      {"a wall between protects", 6, 2, 1, " RightWall=\"1\"", false, 0, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Obstacles t(CellExtras{{{1, 1}, "Box=\"" + std::to_string(tc.side) + "\"" + tc.extra}});
    auto* box = static_cast<CM3BoxItem*>(t.b.ItemAt(1, 1));
    ASSERT_EQ(CM3Item::GetType(box), CM3Item::Box);
    M3Mask mask = {};
    mask[M3Index(tc.fromX, tc.fromY)] = 1;
    t.b.board.HitBoxes(mask, M3HitCause::Match);
    EXPECT_EQ(box->marked, tc.marked);
    EXPECT_DOUBLE_EQ(box->shakeX, tc.shakeX);
    EXPECT_DOUBLE_EQ(box->shakeY, tc.shakeY);
    // A blocked match is audible and makes one sound; marking and the wall case are silent at this
    // point.
    bool shook = tc.shakeX != 0 || tc.shakeY != 0;
    EXPECT_EQ(t.services.samples.size(), shook ? 1u : 0u);
  }

  // Frozen or burning cells ignore matches next to them.
  for (int state : {0, 1}) {
    // The shield is on the right and the match comes from the left, which marked the box in the
    // table above, so the ice or fire alone accounts for the box staying unmarked.
    Obstacles t({{{1, 1}, "Box=\"1\""}});
    if (state == 0)
      t.b.Cell(1, 1)->icePresent = true;
    else
      t.b.Cell(1, 1)->fireState = 1;
    M3Mask mask = {};
    mask[M3Index(0, 1)] = 1;
    t.b.board.HitBoxes(mask, M3HitCause::Match);
    EXPECT_FALSE(t.b.ItemAt(1, 1)->marked);
  }
}

// Side values 5 and 7 both load as closedSide 0, while 2 is kept. The variant and tilt are checked
// as ranges, not as exact values.
TEST(M3Box, ConstructionAndBurst) {
  Obstacles t({{{0, 0}, "Box=\"5\""}, {{2, 2}, "Box=\"7\""}, {{3, 3}, "Box=\"2\""}});
  auto* five = static_cast<CM3BoxItem*>(t.b.ItemAt(0, 0));
  EXPECT_EQ(five->closedSide, 0);
  EXPECT_GE(five->variant, 0);
  EXPECT_LE(five->variant, 2);
  EXPECT_GE(five->tilt, -0.1);
  EXPECT_LE(five->tilt, 0.1);
  EXPECT_EQ(static_cast<CM3BoxItem*>(t.b.ItemAt(2, 2))->closedSide, 0);
  EXPECT_EQ(BoxClosedSide(t.b.Cell(3, 3)), 2);
  EXPECT_EQ(BoxClosedSide(t.b.Cell(1, 1)), 0) << "a figure has no side";
  EXPECT_TRUE(t.b.board.hadBoxes);

  // The barrel's picture pieces fly off when it is removed.
  t.b.fq->AddTexture("graph\\m3\\item_eff\\FIG_spec_BOX_ver_01.png", 16, 16);
  t.b.fq->AddTexture("graph\\m3\\item_eff\\FIG_spec_BOX_ver_02.png", 16, 16);
  // Marking by hand replaces the match. The loop ends as soon as the cell lets go of the box, and
  // the limit of 10 frames makes a box that stays fail the test instead of hanging it.
  CM3Item* box = t.b.ItemAt(3, 3);
  box->marked = true;
  for (int i = 0; i < 10 && t.b.ItemAt(3, 3) == box; ++i) t.b.Cell(3, 3)->Update(1.0 / 64);
  ASSERT_EQ(t.b.board.removingList.size(), 1u);
  EXPECT_EQ(t.services.samples, std::vector<std::string>{"box_explosion.ogg"});
  ASSERT_EQ(t.b.board.shatters.size(), 1u);
  EXPECT_EQ(t.b.board.shatters[0]->count, 2) << "only the pictures that exist";
}

// Unlike a box, a stone ignores a match beside it and needs a direct hit on its own cell. Kind 1
// stays in place and makes a sound when cleared; kind 2 can fall and is silent. Both leave one
// shatter.
TEST(M3Stone, MatchesLeaveItAndHitsRemoveIt) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    Obstacles t(CellExtras{{{1, 1}, "Stone=\"" + std::to_string(kind) + "\""}});
    auto* stone = static_cast<CM3StoneItem*>(t.b.ItemAt(1, 1));
    ASSERT_EQ(CM3Item::GetType(stone), CM3Item::Stone);
    EXPECT_EQ(stone->stoneKind, kind);
    EXPECT_EQ(t.services.StoneKind(stone), kind);
    EXPECT_EQ(t.b.board.CanItemFall(1, 1, false), kind == 2) << "a loose stone falls, a set one never";

    M3Mask mask = {};
    mask[M3Index(0, 1)] = 1;
    t.b.board.HitBoxes(mask, M3HitCause::Match);
    EXPECT_FALSE(stone->marked);

    // Moves the cell past the cool-down of its last hit, so that the hit below counts.
    t.b.Cell(1, 1)->timeSinceHit = 1;
    t.b.Cell(1, 1)->Hit(-1, -1, 0);
    EXPECT_TRUE(stone->marked);
    for (int i = 0; i < 10 && t.b.ItemAt(1, 1) == stone; ++i) t.b.Cell(1, 1)->Update(1.0 / 64);
    EXPECT_TRUE(stone->removing);
    EXPECT_EQ(t.services.samples.size(), kind == 1 ? 1u : 0u);
    if (kind == 1) {
      EXPECT_EQ(t.services.samples[0], "GroundClear.ogg");
    }
    EXPECT_EQ(t.b.board.shatters.size(), 1u);
    // Without dust parameters the cloud is over at once: done next update.
    stone->Update(1.0 / 64);
    stone->Update(1.0 / 64);
    EXPECT_TRUE(stone->done);
  }
}

// With 10-pixel sprites in a 64-pixel cell whose centre is (32, 32), the pieces' own centres are
// (5, 32), (59, 32) and (32, 5), so they must start off left, right and up.
TEST(M3Shatter, PiecesFlyOutwardsFallAndFade) {
  FakeQuarnScope fq;
  CM3 board;
  board.CellW = board.CellH = 64;
  board.Start(nullptr);
  CTexture sprite(0);
  sprite.w = sprite.h = 10;
  PieceSet set;
  set.pieces[0] = {&sprite, 0, 27};   // left of the centre
  set.pieces[1] = {&sprite, 54, 27};  // right of it
  set.pieces[2] = {&sprite, 27, 0};   // above it
  CM3Shatter s;
  s.Init(100, 200, &set);
  ASSERT_EQ(s.count, 3);
  EXPECT_LT(s.pieces[0].vx, 0);
  EXPECT_GT(s.pieces[1].vx, 0);
  EXPECT_LT(s.pieces[2].vy, 0);
  for (const auto& p : s.pieces)
    if (&p - s.pieces < 3) {
      EXPECT_GE(p.speed, 100);
      EXPECT_LE(p.speed, 150);
      EXPECT_GE(std::fabs(p.spin), 5);
      EXPECT_LE(std::fabs(p.spin), 7);
      EXPECT_NEAR(p.fadeEnd - p.fadeStart, 0.2, 1e-9);
    }
  double vy0 = s.pieces[0].vy;
  s.Update(0.1);
  EXPECT_GT(s.pieces[0].vy, vy0) << "gravity pulls down";
  EXPECT_LT(s.pieces[0].x, 100);
  EXPECT_FALSE(s.done);
  // Six more steps bring the total to 0.7 s, past the last fade.
  for (int i = 0; i < 6; ++i) s.Update(0.1);
  EXPECT_TRUE(s.done) << "every piece has faded after 0.6 s";

  PieceSet empty;
  CM3Shatter none;
  none.Init(0, 0, &empty);
  EXPECT_EQ(none.count, 0);
}

// The pass is called directly, so nothing else on the board can break the leaf. It reaches the
// four direct neighbours at most: (3, 1) is two cells from (1, 1) and leaves it alone.
TEST(M3Leaf, AMatchBesideItBreaksItUnlessCoveredOrWalledOff) {
  struct Case {
    const char* name;
    std::string extra;
    int matchX, matchY;
    bool iced;
    bool broken;
  } cases[] = {
      {"a match below", "", 1, 2, false, true},
      {"a match on the right across a wall", " RightWall=\"1\"", 2, 1, false, false},
      {"an iced leaf", "", 1, 2, true, false},
      {"a match two cells away", "", 3, 1, false, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Obstacles t(CellExtras{{{1, 1}, "Bricks=\"1\"" + tc.extra}});
    CM3Item* leaf = t.b.ItemAt(1, 1);
    ASSERT_EQ(CM3Item::GetType(leaf), CM3Item::Leaf);
    t.b.Cell(1, 1)->icePresent = tc.iced;
    M3Mask mask = {};
    mask[M3Index(tc.matchX, tc.matchY)] = 1;
    t.b.board.HitLeavesNextToMatches(mask, M3HitCause::Match);
    EXPECT_EQ(leaf->marked, tc.broken);
  }
  Obstacles t(CellExtras{{{1, 1}, "Bricks=\"1\""}});
  t.b.fq->AddTexture("graph\\m3\\item_eff\\tree\\p1.png", 8, 8);
  CM3Item* leaf = t.b.ItemAt(1, 1);
  leaf->marked = true;
  for (int i = 0; i < 10 && t.b.ItemAt(1, 1) == leaf; ++i) t.b.Cell(1, 1)->Update(1.0 / 64);
  EXPECT_EQ(t.services.samples, std::vector<std::string>{"break_leaf.ogg"});
  ASSERT_EQ(t.b.board.shatters.size(), 1u);
  EXPECT_EQ(t.b.board.shatters[0]->count, 1);
  // One update is enough once the leaf has left its cell, because the shatter lives in the board's
  // own list and does not need the leaf.
  leaf->Update(1.0 / 64);
  EXPECT_TRUE(leaf->done) << "only its debris stays";
}
