// Cannons: orientation from the level, firing from the fuse, the flight to
// the first stopping cell, the strike, and the cannon's end.
#include <algorithm>

#include "match3/items/m3_box_item.h"
#include "match3/items/m3_cannon_item.h"
#include "match3/items/m3_item_services.h"
#include "tests/match3/m3_test_support.h"

namespace {

struct SoundServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  int Count(const std::string& n) const { return static_cast<int>(std::count(samples.begin(), samples.end(), n)); }
  std::vector<std::string> samples;
};

struct Cannons {
  // Builds a board of seven columns and six rows without lines. Cells with a cannon, box or stone
  // lose their letter, but a cell with only a chain keeps its figure, which the chain case relies
  // on.
  explicit Cannons(const CellExtras& extras) {
    std::vector<std::string> rows = {"ABCDABC", "CDABCDA", "ABCDABC", "CDABCDA", "ABCDABC", "CDABCDA"};
    for (const auto& [pos, attrs] : extras)
      if (attrs.find("Cannon=") != std::string::npos || attrs.find("Box") != std::string::npos ||
          attrs.find("Stone") != std::string::npos)
        rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    b.board.services = &services;
    b.Load(rows, extras, 4);
    services.samples.clear();
  }
  // The cast is unchecked, so this may only be asked for a cell that holds a cannon.
  CM3CannonItem* At(int x, int y) { return static_cast<CM3CannonItem*>(b.ItemAt(x, y)); }
  // Fires through the fuse and lets the ball land.
  void FireAndLand(CM3CannonItem* c) {
    M3Mask mask = {};
    mask[M3Index(c->fuseColumn, c->fuseRow)] = 1;
    b.board.HitCannons(mask, M3HitCause::Match);
    for (int i = 0; i < 200 && c->firing; ++i) c->Update(1.0 / 64);
  }
  M3Board b;
  SoundServices services;
};

}  // namespace

// The item with "2" looks for a neighbouring "1" and points towards it; the fuse is the cell on
// the opposite side. With the breech at 3,2 and the muzzle at 4,2, the direction is right and the
// fuse lies at 2,2.
TEST(M3Cannon, TheBreechFindsItsMuzzleAndFuse) {
  struct Case {
    const char* name;
    std::pair<int, int> muzzle;
    int direction;
    std::pair<int, int> fuse;
  } cases[] = {
      {"muzzle right", {4, 2}, CannonDirection::Right, {2, 2}},
      {"muzzle left", {2, 2}, CannonDirection::Left, {4, 2}},
      {"muzzle below", {3, 3}, CannonDirection::Down, {3, 1}},
      {"muzzle above", {3, 1}, CannonDirection::Up, {3, 3}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Cannons t({{{3, 2}, "Cannon=\"2\""}, {tc.muzzle, "Cannon=\"1\""}});
    CM3CannonItem* c = t.At(3, 2);
    ASSERT_EQ(CM3Item::GetType(c), CM3Item::Cannon);
    EXPECT_EQ(c->mode, 2);
    EXPECT_EQ(c->direction, tc.direction);
    EXPECT_EQ(std::make_pair(c->muzzleColumn, c->muzzleRow), tc.muzzle);
    EXPECT_EQ(std::make_pair(c->fuseColumn, c->fuseRow), tc.fuse);
    EXPECT_TRUE(t.b.Cell(tc.fuse.first, tc.fuse.second)->fuseCell);
    EXPECT_EQ(t.At(tc.muzzle.first, tc.muzzle.second)->mode, 1);
  }
}

TEST(M3Cannon, TheBallFliesOverFiguresToTheFirstStop) {
  Cannons t({{{1, 2}, "Cannon=\"2\""}, {{2, 2}, "Cannon=\"1\""}, {{5, 2}, "Stone=\"1\""}, {{6, 2}, "Stone=\"1\""}});
  CM3CannonItem* c = t.At(1, 2);
  M3Mask mask = {};
  mask[M3Index(0, 2)] = 1;
  t.b.board.HitCannons(mask, M3HitCause::Match);
  ASSERT_TRUE(c->firing);
  EXPECT_EQ(std::make_pair(c->shotColumn, c->shotRow), std::make_pair(5, 2));
  // The ball starts at the muzzle in column 2 and stops in column 5, so it crosses three cells:
  // 0.2 + 0.2 * 3 = 0.8 s.
  EXPECT_DOUBLE_EQ(c->shotDuration, 0.2 + 0.2 * 3);
  EXPECT_EQ(t.services.Count("CannonShot.ogg"), 1);
  EXPECT_DOUBLE_EQ(t.b.Cell(0, 2)->fuseTimers[0], 1.0);

  t.b.board.HitCannons(mask, M3HitCause::Match);
  EXPECT_EQ(t.services.Count("CannonShot.ogg"), 1) << "one ball at a time";
  for (int i = 0; i < 200 && c->firing; ++i) c->Update(1.0 / 64);
  // The ball ends at its first stop, so the second stone right behind it remains untouched.
  EXPECT_TRUE(t.b.ItemAt(5, 2)->marked);
  EXPECT_FALSE(t.b.ItemAt(6, 2)->marked);
  EXPECT_FALSE(t.b.ItemAt(3, 2)->marked) << "figures on the way are flown over";
  EXPECT_EQ(t.services.Count("CannonExplosion.ogg"), 1);
}

// Each target stands at 5,2 and is struck from the left. A shield on that side turns the hit into
// a shake and a chain uses it up, so in both cases the item itself is not marked.
TEST(M3Cannon, StrikesByContent) {
  struct Case {
    const char* name;
    std::string target;  // extras of (5, 2); the cannon fires right
    bool marked;
    double shakeX;
    bool chainBroken;
  } cases[] = {
      {"a box shielded towards the ball shakes", "Box=\"3\"", false, 2, false},
      {"a box shielded elsewhere breaks", "Box=\"1\"", true, 0, false},
      {"a chained figure loses its chain", "Chain=\"1\"", false, 0, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Cannons t({{{1, 2}, "Cannon=\"2\""}, {{2, 2}, "Cannon=\"1\""}, {{5, 2}, tc.target}});
    CM3Item* target = t.b.ItemAt(5, 2);
    ASSERT_NE(target, nullptr);
    if (tc.chainBroken) target->chained = true;
    t.FireAndLand(t.At(1, 2));
    EXPECT_EQ(target->marked, tc.marked);
    if (target->kind == CM3Item::Box) {
      EXPECT_DOUBLE_EQ(static_cast<CM3BoxItem*>(target)->shakeX, tc.shakeX);
    }
    // The figure survives unmarked, and the sample confirms that the chain was broken by the
    // strike.
    if (tc.chainBroken) {
      EXPECT_FALSE(target->chained);
      EXPECT_EQ(t.services.Count("ChainClear.ogg"), 1);
    }
  }
}

// Plain figures do not stop a ball, so with nothing else in the row the fuse has no effect. The
// cannon ends itself only if the board has been idle long enough, between 0.4 and 0.6 seconds
// here, and nothing in its path could be shot at.
TEST(M3Cannon, NothingToShootAtFiresNothingAndEndsTheCannonOnceIdle) {
  Cannons t({{{1, 2}, "Cannon=\"2\""}, {{2, 2}, "Cannon=\"1\""}});
  CM3CannonItem* c = t.At(1, 2);
  M3Mask mask = {};
  mask[M3Index(0, 2)] = 1;
  t.b.board.HitCannons(mask, M3HitCause::Match);
  EXPECT_FALSE(c->firing);

  t.b.board.idleTime = 0.4;
  c->Update(1.0 / 64);
  EXPECT_FALSE(c->marked) << "the board is not idle long enough";
  // Forming ice counts as a target, so it keeps the cannon alive although the idle time is now
  // sufficient. Clearing it again leaves the missing target as the one thing that changed before
  // the cannon goes.
  t.b.Cell(5, 2)->iceForming = true;  // something to shoot at later
  t.b.board.idleTime = 0.6;
  c->Update(1.0 / 64);
  EXPECT_FALSE(c->marked);
  t.b.Cell(5, 2)->iceForming = false;
  c->Update(1.0 / 64);
  EXPECT_TRUE(c->marked);
  EXPECT_TRUE(t.b.ItemAt(2, 2)->marked) << "the muzzle goes with it";
  EXPECT_DOUBLE_EQ(t.b.Cell(0, 2)->fuseTimers[1], 0.01);
}
