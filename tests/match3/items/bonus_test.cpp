// Bonuses: creation from matches, arming and firing, the area blast, the
// rocket, dynamite-box and star targets, the line bonuses, the timed rocket,
// and the flights that carry them out.
#include <algorithm>
#include <cstring>
#include <set>

#include "match3/items/m3_bonus_item.h"
#include "match3/items/m3_item_services.h"
#include "match3/m3_projectile.h"
#include "match3/items/m3_stone_item.h"
#include "tests/match3/m3_test_support.h"

namespace {

// Stands in for the real services and only keeps the names of the samples asked for, in order, so
// a test can count them. It reports every sample as not playing, so a sound is not held back
// because it is already running.
struct ItemServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  int Count(const std::string& n) const { return static_cast<int>(std::count(samples.begin(), samples.end(), n)); }
  std::vector<std::string> samples;
};

// A board with the real special items; every cell ready to take a hit.
struct ItemBoard {
  // The board keeps the address of a member of this same object, so an ItemBoard has to stay where
  // it was built; a copy's board would still point at the first one's services.
  ItemBoard() { b.board.services = &services; }
  // A cell whose extras make an item loses its figure letter.
  void Load(std::vector<std::string> rows, const CellExtras& extras = {}) {
    // Positions in extras are (column, row) while rows is indexed by row first, hence second
    // before first. The rows are taken by value, so a caller's layout stays as it was.
    for (const auto& [pos, attrs] : extras)
      if (attrs.find("Box") != std::string::npos || attrs.find("Stone") != std::string::npos ||
          attrs.find("Bonus") != std::string::npos)
        rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    b.Load(rows, extras, 6);
    // A hole in the layout has no cell object, so each entry of the array is checked for null,
    // here and in the other loops over the cells.
    for (const std::unique_ptr<CM3Cell>& c : b.board.cells)
      if (c) c->timeSinceHit = 1;
    // Loading may play samples of its own; clearing them afterwards lets a test expect an exact
    // count from zero.
    services.samples.clear();
  }
  CM3BonusItem* Bonus(int x, int y) { return AsBonus(b.ItemAt(x, y)); }
  // Replaces whatever stands in the cell with a resting bonus of the given kind. Position and
  // target position are set to the same cell before RestAtCell, so the bonus has nowhere left to
  // go. The cell owns the bonus; the returned pointer is borrowed and ends with it.
  CM3BonusItem* PutBonus(int x, int y, int kind) {
    CM3Cell* c = b.Cell(x, y);
    c->DeleteItem(false);
    auto bonus = std::make_unique<CM3BonusItem>();
    bonus->SetKind(kind, false);
    bonus->column = bonus->targetColumn = x;
    bonus->row = bonus->targetRow = y;
    bonus->RestAtCell();
    CM3BonusItem* placed = bonus.get();
    c->item = std::move(bonus);
    return placed;
  }
  // Lists the cells with a marked item as "column,row". The index is the column times kM3Rows plus
  // the row, so the list runs down one column after another: a plus around 3,3 comes out as 2,3
  // then 3,2, 3,3, 3,4 and 4,3. Expected lists must be written in that order.
  std::vector<std::string> MarkedCells() {
    std::vector<std::string> out;
    for (int i = 0; i < kM3Cells; ++i)
      if (b.board.cells[i] && b.board.cells[i]->item && b.board.cells[i]->item->marked)
        out.push_back(std::to_string(i / kM3Rows) + "," + std::to_string(i % kM3Rows));
    return out;
  }
  M3Board b;
  ItemServices services;
};

// A 7 x 7 board of figures of alternating colours (no lines).
std::vector<std::string> Checker(int w = 7, int h = 7) {
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string r;
    for (int x = 0; x < w; ++x) r += static_cast<char>('A' + (x + 2 * y) % 4);
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

// Hands the match mask straight to CreateBonusesFromMatches, so only the choice of kind and cell
// is tested. With a moved figure the bonus belongs to that figure's cell; without one, any matched
// cell may get it, and a group of five yields nothing.
TEST(M3Bonus, LargeMatchesLeaveAPendingBonus) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> matched;  // all of colour 0
    // An index into matched, not a board index: in the star case 4 means the cell (1, 4).
    int movedIndex;                            // -1: none
    int expectKind;                            // at the moved cell, or anywhere
  } cases[] = {
      {"four with the moved figure: dynamite", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2, BonusKind::Dynamite},
      {"five with the moved figure: rocket", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0, BonusKind::Rocket},
      {"two lines of one colour are one group of six: star",
       {{0, 0}, {1, 0}, {2, 0}, {0, 4}, {1, 4}, {2, 4}},
       4,
       BonusKind::Star},
      {"five without a moved figure: nothing", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, -1, 0},
      {"seven without a moved figure: dynamite box",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}},
       -1,
       BonusKind::DynamiteBox},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ItemBoard t;
    t.Load(Checker());
    M3Mask mask = {};
    for (size_t i = 0; i < tc.matched.size(); ++i) {
      auto [x, y] = tc.matched[i];
      t.b.Put(x, y, 0);
      mask[M3Index(x, y)] = 1;
      // The flag is set on the item the cell holds after Put, since Put may have replaced the one
      // that stood there.
      if (static_cast<int>(i) == tc.movedIndex) t.b.ItemAt(x, y)->movedItem = true;
    }
    t.b.board.CreateBonusesFromMatches(mask, M3HitCause::Match);
    std::vector<int> kinds;
    int lockedAndKind = 0;
    for (auto [x, y] : tc.matched) {
      kinds.push_back(t.b.Cell(x, y)->pendingBonus);
      if (t.b.Cell(x, y)->pendingBonus && t.b.Cell(x, y)->lockedByBonus) ++lockedAndKind;
    }
    // Counted over the whole group, so a second bonus left in another matched cell fails the test
    // as well.
    int made = static_cast<int>(std::count_if(kinds.begin(), kinds.end(), [](int k) { return k != 0; }));
    if (tc.expectKind == 0) {
      EXPECT_EQ(made, 0);
      continue;
    }
    EXPECT_EQ(made, 1);
    // The two ways of placing differ in their side effects. A bonus on the moved figure neither
    // reserves its cell nor plays a sound here; one placed without a moved figure sets
    // lockedByBonus on its cell and plays the appearing sample once.
    if (tc.movedIndex >= 0) {
      EXPECT_EQ(kinds[static_cast<size_t>(tc.movedIndex)], tc.expectKind);
      EXPECT_EQ(lockedAndKind, 0);
      EXPECT_EQ(t.services.Count("star_appears.ogg"), 0);
    } else {
      EXPECT_NE(std::find(kinds.begin(), kinds.end(), tc.expectKind), kinds.end());
      EXPECT_EQ(lockedAndKind, 1);
      EXPECT_EQ(t.services.Count("star_appears.ogg"), 1);
    }
  }
}

// Activates one bonus of each listed kind directly, then covers the two ways Activate can return
// false on a bonus that has not fired yet: a star with no colour to strike, and an activation put
// off until the next resolution.
TEST(M3Bonus, ActivationByKind) {
  struct Case {
    int kind;
    const char* sound;  // null: none at activation
  } cases[] = {{BonusKind::Dynamite, nullptr},
               {BonusKind::Rocket, "rocket_start.ogg"},
               {BonusKind::DynamiteBox, "bonus_m7.ogg"},
               {BonusKind::Dice, "bonus_shuffle.ogg"},
               {BonusKind::StaticBomb, "bonus_star.ogg"}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.kind);
    ItemBoard t;
    t.Load(Checker());
    // A live swap and an active selection are set up beforehand, so that the checks below can see
    // the activation cancel both.
    t.b.board.swapCells.live[0] = true;
    t.b.board.selection.active = true;
    CM3BonusItem* bonus = t.PutBonus(3, 3, tc.kind);
    EXPECT_TRUE(bonus->Activate(false, false));
    // The refused second call must leave no trace either: the activation count stays at 1 and the
    // sound is counted once.
    EXPECT_FALSE(bonus->Activate(false, false)) << "a bonus fires once";
    EXPECT_EQ(t.b.board.bonusActivations, 1);
    EXPECT_FALSE(t.b.board.swapCells.live[0]);
    EXPECT_FALSE(t.b.board.selection.active);
    if (tc.sound) {
      EXPECT_EQ(t.services.Count(tc.sound), 1);
    }
    EXPECT_EQ(t.b.board.shuffle.requested, tc.kind == BonusKind::Dice);
    // The kinds that blast at once have marked their own cell.
    bool blastNow = tc.kind == BonusKind::Rocket || tc.kind == BonusKind::DynamiteBox || tc.kind == BonusKind::StaticBomb;
    // A dynamite is unmarked at this point because its blast waits for the fuse, and a dice
    // because it only asks for a shuffle.
    EXPECT_EQ(bonus->marked, blastNow);
  }

  ItemBoard t;
  t.Load(Checker());
  CM3BonusItem* star = t.PutBonus(3, 3, BonusKind::Star);
  EXPECT_FALSE(star->Activate(false, false)) << "a star without a colour refuses";
  EXPECT_EQ(t.b.board.bonusActivations, 0);
  CM3BonusItem* dyn = t.PutBonus(4, 4, BonusKind::Dynamite);
  // With true as its first argument, Activate only records the wish: it returns false and sets
  // activationPending, while activated stays false.
  EXPECT_FALSE(dyn->Activate(true, false));
  EXPECT_TRUE(dyn->activationPending);
  EXPECT_FALSE(dyn->activated);
  // An empty mask is enough, which shows that deferred activations are carried out even when the
  // resolution has no match to handle.
  M3Mask none = {};
  t.b.board.CreateBonusesFromMatches(none, M3HitCause::Match);
  EXPECT_TRUE(dyn->activated) << "the resolution carries out a deferred activation";
  EXPECT_FALSE(dyn->activationPending);
}

// The two steps enclose the fuse: after 0.05 s nothing is marked, after 0.05 + 0.06 = 0.11 s the
// blast has happened. The explosion sample belongs to the blast, so it is heard once here although
// activation itself is silent for a dynamite.
TEST(M3Bonus, DynamiteFuseBlastsAPlusAfterAHundredthOfASecondTimesTen) {
  ItemBoard t;
  t.Load(Checker());
  CM3BonusItem* dyn = t.PutBonus(3, 3, BonusKind::Dynamite);
  dyn->Activate(false, false);
  dyn->Update(0.05);
  EXPECT_TRUE(t.MarkedCells().empty());
  dyn->Update(0.06);
  EXPECT_EQ(t.MarkedCells(), (std::vector<std::string>{"2,3", "3,2", "3,3", "3,4", "4,3"}));
  EXPECT_EQ(t.services.Count("bonus_star.ogg"), 1);
  EXPECT_FALSE(dyn->fuseOn);
}

// Explodes with radius 2 and compares the cells reached. On an open board these are the 13 cells
// whose column and row distances from 3,3 add up to at most 2. Each case puts one obstacle next to
// the centre and lists what is left of that diamond.
TEST(M3Bonus, AreaBlastStopsAtWallsShieldsAndObstacles) {
  const std::vector<std::string> diamond = {"1,3", "2,2", "2,3", "2,4", "3,1", "3,2", "3,3",
                                            "3,4", "3,5", "4,2", "4,3", "4,4", "5,3"};
  struct Case {
    const char* name;
    CellExtras extras;
    std::vector<std::string> expect;
  } cases[] = {
      {"open board: the diamond", {}, diamond},
      {"a wall right of the centre keeps both columns out",
       {{{3, 3}, "RightWall=\"1\""}},
       {"1,3", "2,2", "2,3", "2,4", "3,1", "3,2", "3,3", "3,4", "3,5"}},
      {"a box shielded towards the blast is not entered",
       {{{4, 3}, "Box=\"3\""}},
       {"1,3", "2,2", "2,3", "2,4", "3,1", "3,2", "3,3", "3,4", "3,5"}},
      {"a box shielded away from the blast is hit; the ring behind it is not",
       {{{4, 3}, "Box=\"1\""}},
       {"1,3", "2,2", "2,3", "2,4", "3,1", "3,2", "3,3", "3,4", "3,5", "4,2", "4,3", "4,4"}},
      {"a stone above stops the second ring above",
       {{{3, 2}, "Stone=\"1\""}},
       {"1,3", "2,2", "2,3", "2,4", "3,2", "3,3", "3,4", "3,5", "4,2", "4,3", "4,4", "5,3"}},
      {"a hole below removes both rows below",
       {},
       {"1,3", "2,2", "2,3", "3,1", "3,2", "3,3", "4,2", "4,3", "5,3"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ItemBoard t;
    auto rows = Checker();
    // A hole cannot be given through the extras, so this case is recognised by the word in its
    // name; renaming it without "hole" would silently test an open board. The hole is at column 3,
    // row 4, and costs 2,4, 3,4, 4,4 and 3,5.
    if (std::strstr(tc.name, "hole")) rows[4][3] = ' ';
    t.Load(rows, tc.extras);
    CM3BonusItem* bomb = t.PutBonus(3, 3, BonusKind::StaticBomb);
    bomb->Explode(2, false);
    // The board's hit mask is compared rather than the marks on the items, because it shows how
    // far the blast reached whatever each item made of the hit.
    EXPECT_EQ(M3Board::MaskCells(t.b.board.hitMask), tc.expect);
  }
}

// The first click on a bonus arms it and the second one fires it. At most one bonus is left armed,
// since a click on another one takes the arming away, even when the clicked bonus cannot be armed
// itself.
TEST(M3Bonus, ClicksArmThenFire) {
  ItemBoard t;
  t.Load(Checker());
  CM3BonusItem* dyn = t.PutBonus(2, 2, BonusKind::Dynamite);
  CM3BonusItem* other = t.PutBonus(5, 5, BonusKind::Rocket);
  CM3BonusItem* star = t.PutBonus(4, 1, BonusKind::Star);
  CM3BonusItem* staticBomb = t.PutBonus(1, 5, BonusKind::StaticBomb);
  other->armed = true;

  t.b.board.OnBonusClicked(2, 2);
  EXPECT_TRUE(dyn->armed);
  EXPECT_FALSE(other->armed) << "a click elsewhere disarms";
  EXPECT_FALSE(dyn->activated);
  t.b.board.OnBonusClicked(4, 1);
  t.b.board.OnBonusClicked(1, 5);
  EXPECT_FALSE(star->armed);
  EXPECT_FALSE(staticBomb->armed);
  EXPECT_FALSE(dyn->armed);
  // The clicks on the star and the static bomb disarmed the dynamite, so it needs two clicks
  // again: the first only arms it once more.
  t.b.board.OnBonusClicked(2, 2);
  t.b.board.OnBonusClicked(2, 2);
  EXPECT_TRUE(dyn->activated) << "the second click fires";

  CM3BonusItem* fresh = t.PutBonus(6, 6, BonusKind::Dynamite);
  fresh->created = true;
  fresh->creationTime = 0.4;
  t.b.board.OnBonusClicked(6, 6);
  EXPECT_FALSE(fresh->armed) << "a bonus in its first half second ignores clicks";
}

// Calls SelectTargets directly, without activating the rocket. Each successful call launches one
// flight and takes its target, so the stone at 5,5 goes first, then the box at 1,1, and the third
// call finds nothing and returns false.
TEST(M3Bonus, RocketFliesToTheFirstListAndStrikesOnArrival) {
  ItemBoard t;
  t.Load(Checker(), {{{1, 1}, "Box=\"1\""}, {{5, 5}, "Stone=\"2\""}});
  CM3BonusItem* rocket = t.PutBonus(3, 3, BonusKind::Rocket);
  ASSERT_TRUE(rocket->SelectTargets(2));
  ASSERT_EQ(t.b.board.projectiles.size(), 1u);
  // Borrowed from the board, which deletes the flight once its strike is over; it must not be used
  // after the loop of UpdateEffects below.
  CM3Projectile* p = t.b.board.projectiles[0].get();
  EXPECT_EQ(p->targetColumn, 5) << "stones come before boxes";
  EXPECT_EQ(p->targetRow, 5);
  EXPECT_EQ(p->kind, 2);
  EXPECT_DOUBLE_EQ(rocket->charge, 1.0);

  ASSERT_TRUE(rocket->SelectTargets(2)) << "the stone is taken: its list is given up for the boxes";
  ASSERT_EQ(t.b.board.projectiles.size(), 2u);
  EXPECT_EQ(t.b.board.projectiles[1]->targetColumn, 1);
  EXPECT_FALSE(rocket->SelectTargets(2)) << "every candidate is taken";
  EXPECT_EQ(t.b.board.projectiles.size(), 2u);

  // The limit of 400 steps, 6.25 seconds, only keeps a flight that never ends from hanging the
  // test; the next check reports such a flight.
  for (int i = 0; i < 400 && !t.b.board.projectiles.empty(); ++i) t.b.board.UpdateEffects(1.0 / 64);
  EXPECT_TRUE(t.b.board.projectiles.empty()) << "the strike fades and the flight is deleted";
  EXPECT_TRUE(t.b.ItemAt(5, 5)->marked) << "the strike hit the stone";
}

// Checks the choice of targets first, then follows one of the five conversions by updating that
// flight alone, so the other four cannot disturb the target cell.
TEST(M3Bonus, DynamiteBoxSendsFiveFlightsToDistinctFigures) {
  ItemBoard t;
  t.Load(Checker());
  CM3BonusItem* box = t.PutBonus(3, 3, BonusKind::DynamiteBox);
  ASSERT_TRUE(box->SelectTargets(4));
  ASSERT_EQ(t.b.board.projectiles.size(), 5u);
  // Collecting the targets in a set makes duplicates collapse, so a size of 5 proves that no
  // figure was chosen twice.
  std::set<std::pair<int, int>> seen;
  for (const auto& p : t.b.board.projectiles) {
    EXPECT_EQ(p->kind, 1);
    EXPECT_FALSE(p->targetColumn == 3 && p->targetRow == 3);
    EXPECT_EQ(t.b.Cell(p->targetColumn, p->targetRow)->GetItemType(), CM3Item::Standart);
    seen.insert({p->targetColumn, p->targetRow});
  }
  EXPECT_EQ(seen.size(), 5u);

  // A conversion waits for its cell, marks the figure for a dynamite and
  // leaves one second later.
  CM3Projectile* p = t.b.board.projectiles[0].get();
  CM3Cell* target = t.b.Cell(p->targetColumn, p->targetRow);
  target->lockedByKey = true;
  // 200 steps are 3.125 seconds, far longer than the one second a conversion lasts, so an unmarked
  // figure shows that the flight is waiting for the cell and not merely slow.
  for (int i = 0; i < 200; ++i) p->Update(1.0 / 64);
  EXPECT_FALSE(target->item->marked) << "not movable: the flight waits";
  target->lockedByKey = false;
  p->Update(1.0 / 64);
  EXPECT_TRUE(target->item->marked);
  EXPECT_EQ(target->pendingBonus, BonusKind::Dynamite);
  EXPECT_DOUBLE_EQ(p->delay, 1.0);
  // 63 steps of 1/64 s leave 1/64 s of the delay, so the flight is still there; the double step
  // then goes clearly past the end. Sixty-fourths are exact in binary, so no rounding blurs this
  // border.
  for (int i = 0; i < 63; ++i) p->Update(1.0 / 64);
  EXPECT_FALSE(p->arrived);
  p->Update(2.0 / 64);
  EXPECT_TRUE(p->arrived);
}

// Fills in by hand the colour and cell that a swap would give the star, then runs only the star's
// own Update. As the board does not advance, struck figures and the star stay in their cells and
// can still be examined at the end.
TEST(M3Bonus, StarStrikesEveryFigureOfTheSwappedColourThenItself) {
  ItemBoard t;
  t.Load(Checker());
  // Colour 0 stands at 4 cells of the checker board plus the swapped one.
  CM3BonusItem* star = t.PutBonus(0, 6, BonusKind::Star);
  t.b.Put(1, 6, 0);
  star->swappedColour = 0;
  star->swappedColumn = 1;
  star->swappedRow = 6;
  // Counted from the board after both placements, so the expected number follows the layout,
  // includes the swapped figure and leaves out the star.
  int colour0 = 0;
  for (const std::unique_ptr<CM3Cell>& c : t.b.board.cells)
    if (c && c->GetItemColor() == 0) ++colour0;
  ASSERT_TRUE(star->Activate(false, false));
  ASSERT_EQ(star->targetCount, colour0);
  EXPECT_EQ(star->targets.back(), std::make_pair(1, 6)) << "the swapped figure comes last";
  for (auto [x, y] : star->targets) EXPECT_TRUE(t.b.Cell(x, y)->lockedByBonus);
  // The whole strike takes 0.2 s per figure plus 1.3 s, kept between 1.5 and 5 s. One figure gives
  // just 1.5 s, and from 19 figures on the upper limit holds. The interval is that total shared
  // evenly among the targets.
  const double total = std::clamp(0.2 * colour0 + 1.3, 1.5, 5.0);
  EXPECT_NEAR(star->strikeInterval, total / colour0, 1e-12);

  int frames = 0;
  // The star marks itself only after its last strike, so its own mark serves as the end signal;
  // the frame limit stops a star that never finishes.
  while (!star->marked && frames < 1000) {
    star->Update(1.0 / 64);
    ++frames;
  }
  EXPECT_TRUE(star->marked);
  // Each strike costs the frame it is made in on top of the interval.
  EXPECT_GE(frames / 64.0, total - 1.0 / 64);
  EXPECT_LE(frames / 64.0, total + (colour0 + 1) / 64.0);
  for (auto [x, y] : star->targets) {
    EXPECT_TRUE(t.b.ItemAt(x, y)->marked);
    EXPECT_FALSE(t.b.Cell(x, y)->lockedByBonus) << "locks are released at the end";
  }
  EXPECT_EQ(t.services.Count("locked_area_clear.ogg"), colour0);
}

TEST(M3Bonus, LineBonuses) {
  // A static bomb beside a hit cell goes off (fuse 0, chained); one beside
  // a hit stone does not.
  {
    ItemBoard t;
    t.Load(Checker(), {{{4, 2}, "Stone=\"1\""}});
    CM3BonusItem* near = t.PutBonus(2, 2, BonusKind::StaticBomb);
    CM3BonusItem* byStone = t.PutBonus(5, 2, BonusKind::StaticBomb);
    M3Mask mask = {};
    // One mask carries both hits: 2,3 lies right below the first bomb, and 4,2 is the stone right
    // beside the second. The different outcomes therefore come from what stands in the hit cell.
    mask[M3Index(2, 3)] = 1;
    mask[M3Index(4, 2)] = 1;
    t.b.board.HitLineBonuses(mask, M3HitCause::Match);
    EXPECT_TRUE(near->activated);
    EXPECT_TRUE(near->fuseOn);
    EXPECT_DOUBLE_EQ(near->fuseTime, 0);
    EXPECT_FALSE(byStone->activated);
  }
  // A dynamite beside the player's line slides to its far end.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> line;
    std::pair<int, int> end;
  } cases[] = {
      {"longer run to the right wins", {{3, 2}, {4, 2}, {5, 2}}, {5, 2}},
      {"equal runs: the left one", {{1, 2}, {3, 2}}, {1, 2}},
      {"a tie between the axes goes vertical", {{2, 3}, {2, 4}, {3, 2}, {4, 2}}, {2, 4}},
      {"vertical longer: downwards", {{2, 3}, {2, 4}, {2, 5}, {3, 2}}, {2, 5}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ItemBoard t;
    t.Load(Checker());
    CM3BonusItem* dyn = t.PutBonus(2, 2, BonusKind::Dynamite);
    M3Mask mask = {};
    for (auto [x, y] : tc.line) mask[M3Index(x, y)] = 1;
    // Marks the line as one the player made by flagging the figure in its first cell.
    t.b.ItemAt(tc.line[0].first, tc.line[0].second)->movedItem = true;
    t.b.board.HitLineBonuses(mask, M3HitCause::Match);
    ASSERT_TRUE(dyn->sliding);
    EXPECT_EQ(std::make_pair(dyn->targetColumn, dyn->targetRow), tc.end);
    // A slide follows one axis, so one of the two differences is zero and the sum is the number of
    // cells travelled. Three cells take 0.3 * 3 = 0.9 s, well inside the 200 steps allowed below.
    int len = std::abs(tc.end.first - 2) + std::abs(tc.end.second - 2);
    EXPECT_DOUBLE_EQ(dyn->slideDuration, 0.3 * len);
    EXPECT_TRUE(t.b.Cell(tc.end.first, tc.end.second)->lockedByLineBonus);
    for (int i = 0; i < 200 && dyn->sliding; ++i) dyn->Update(1.0 / 64);
    EXPECT_FALSE(dyn->sliding);
    // The same object has to arrive: the slide moves the dynamite into the far cell in place of
    // the figure there and leaves its old cell empty.
    EXPECT_EQ(t.b.ItemAt(tc.end.first, tc.end.second), dyn);
    EXPECT_EQ(t.b.ItemAt(2, 2), nullptr);
    EXPECT_FALSE(t.b.Cell(tc.end.first, tc.end.second)->lockedByLineBonus);
    EXPECT_EQ(t.services.Count("key_moving.ogg"), 1);
  }
}

// A dynamite sliding to the end of a line can be taken off the board on its
// way (a blast reaches its cell). Its slide then ends in the removing list:
// it must not land in the far cell, which would go on pointing at it once
// the board has deleted it (the level crashed a frame later).
TEST(M3Bonus, ADynamiteTakenOffOnItsSlideDoesNotLandInACell) {
  ItemBoard t;
  t.Load(Checker());
  CM3BonusItem* dyn = t.PutBonus(2, 2, BonusKind::Dynamite);
  M3Mask mask = {};
  for (auto [x, y] : {std::pair{3, 2}, std::pair{4, 2}, std::pair{5, 2}}) mask[M3Index(x, y)] = 1;
  t.b.ItemAt(3, 2)->movedItem = true;
  t.b.board.HitLineBonuses(mask, M3HitCause::Match);
  ASSERT_TRUE(dyn->sliding);
  // Remembered by address, to tell later whether the far cell still holds the very same figure.
  CM3Item* atTheEnd = t.b.ItemAt(5, 2);
  dyn->Update(1.0 / 64);
  // Taken off the board half-way, as a blast takes an item off.
  t.b.Cell(2, 2)->item.release();  // the removing list takes it
  dyn->RemoveToList();
  // Only the dynamite is updated. The board's frames stay out of it, because they would empty the
  // removing list and could delete the dynamite during this loop.
  for (int i = 0; i < 200 && dyn->sliding; ++i) dyn->Update(1.0 / 64);
  EXPECT_FALSE(dyn->sliding);
  EXPECT_EQ(t.b.ItemAt(5, 2), atTheEnd);
  for (const std::unique_ptr<CM3Cell>& c : t.b.board.cells) EXPECT_FALSE(c && c->item.get() == dyn);
  EXPECT_FALSE(t.b.Cell(5, 2)->lockedByLineBonus);
}

TEST(M3Bonus, TimedRocketNeedsACreatureOrACoin) {
  for (bool creature : {false, true}) {
    SCOPED_TRACE(creature);
    ItemBoard t;
    t.Load(Checker());
    if (creature) t.b.Cell(6, 6)->zhuk.state = 1;
    // Together the two calls pass 179 + 1.5 = 180.5 seconds, so the first countdown ends between
    // them. The next one starts at exactly 60: the overshoot is not carried over.
    t.b.board.SpawnTimedBonus(179.0);
    int pending = 0;
    for (const std::unique_ptr<CM3Cell>& c : t.b.board.cells) pending += c && c->pendingBonus;
    EXPECT_EQ(pending, 0) << "not yet";
    t.b.board.SpawnTimedBonus(1.5);
    EXPECT_DOUBLE_EQ(t.b.board.timedBonusTimer, 60) << "the countdown restarts either way";
    int rockets = 0;
    for (const std::unique_ptr<CM3Cell>& c : t.b.board.cells)
      if (c && c->pendingBonus == BonusKind::Rocket && c->item && c->item->marked) ++rockets;
    EXPECT_EQ(rockets, creature ? 1 : 0);
  }
}

// Covers two ways a bonus gets into a cell: from the level's attributes, where "4" gives a
// dynamite box and the chain is kept, and from a pending creation, once the marked figure has
// gone.
TEST(M3Bonus, LevelBonusesAndFormedBonusesComeFromTheCells) {
  ItemBoard t;
  t.Load(Checker(), {{{2, 2}, "Bonus=\"4\" Chain=\"1\""}, {{4, 4}, "Bonus=\"9\""}});
  CM3BonusItem* box = t.Bonus(2, 2);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->bonusKind, BonusKind::DynamiteBox);
  EXPECT_TRUE(box->chained);
  ASSERT_NE(t.Bonus(4, 4), nullptr);
  EXPECT_EQ(t.Bonus(4, 4)->bonusKind, BonusKind::None) << "kinds outside 1..6 do nothing";

  // A figure removed with a pending creation gives way to the new bonus.
  CM3Cell* c = t.b.Cell(5, 5);
  c->pendingBonus = BonusKind::Rocket;
  c->item->marked = true;
  // Updating this one cell is enough for the exchange. The item is read from the cell again
  // afterwards, because the figure that stood there has been replaced.
  for (int i = 0; i < 10; ++i) c->Update(1.0 / 64);
  ASSERT_NE(AsBonus(c->item.get()), nullptr);
  EXPECT_EQ(AsBonus(c->item.get())->bonusKind, BonusKind::Rocket);
  EXPECT_TRUE(AsBonus(c->item.get())->created);
  EXPECT_EQ(c->item->column, 5);
  EXPECT_EQ(c->item->row, 5);
}

// Plays the whole chain with real frames: the swap counts as a move and requests the activation, a
// later resolution starts the fuse, and the blast is centred on 4,3, where the swap took the
// dynamite, not on 3,3 where it began.
TEST(M3Bonus, SwappingADynamiteFiresItThroughTheBoardsFrames) {
  ItemBoard t;
  t.Load(Checker());
  t.PutBonus(3, 3, BonusKind::Dynamite);
  ASSERT_TRUE(t.b.board.CanSwap(4, 3, 3, 3));
  t.b.board.TrySwap(4, 3, 3, 3);
  EXPECT_EQ(t.b.board.moves, 1);
  for (int i = 0; i < 40 && t.b.board.bonusActivations == 0; ++i) t.b.Frames(1);
  EXPECT_EQ(t.b.board.bonusActivations, 1) << "the swap asks, the next resolution fires";
  t.b.Frames(10);
  EXPECT_EQ(M3Board::MaskCells(t.b.board.hitMask),
            (std::vector<std::string>{"3,3", "4,2", "4,3", "4,4", "5,3"}))
      << "the plus around the cell the dynamite was swapped into";
}

// --- reservations end with what they reserve ---
// A cell reserved for a bonus, a star's strike or a dynamite's slide refuses
// every swap. Each reservation must end once the bonus it waits for has
// formed, struck or slid; one left behind locks the cell for the rest of the
// level.
namespace {

// Lists the cells that report themselves locked, for whatever reason, in the same column-by-column
// order as MarkedCells. An empty list means that no reservation was left behind.
std::vector<std::string> LockedCells(M3Board& b) {
  std::vector<std::string> out;
  for (int i = 0; i < kM3Cells; ++i)
    if (b.board.cells[i] && b.board.cells[i]->IsLocked())
      out.push_back(std::to_string(i / kM3Rows) + "," + std::to_string(i % kM3Rows));
  return out;
}

// Board frames until nothing is moving, removed or flying any more.
void RunUntilQuiet(ItemBoard& t, int maxFrames = 64 * 20) {
  for (int i = 0; i < maxFrames; ++i) {
    t.b.Frames(1);
    bool busy = !t.b.board.removingList.empty() || !t.b.board.projectiles.empty();
    for (const std::unique_ptr<CM3Cell>& c : t.b.board.cells)
      if (c && (!c->item || c->item->falling || c->item->marked || c->item->swapping || c->pendingBonus))
        busy = true;
    if (!busy && i > 64) return;
  }
}

}  // namespace

TEST(M3Bonus, TheCellOfABonusFormedFromSevenFiguresIsFreedOnceTheBonusStands) {
  ItemBoard t;
  t.Load(Checker());
  // Seven figures of one colour in a line, none moved by the player: a
  // dynamite box forms on one of them, chosen at random and reserved.
  for (int x = 0; x < 7; ++x) t.b.Put(x, 0, 0);
  RunUntilQuiet(t);
  // Stays at -1 if no dynamite box is found, which the check below turns into a failure before the
  // value is used as a column.
  int boxX = -1;
  for (int x = 0; x < 7; ++x)
    if (t.Bonus(x, 0) && t.Bonus(x, 0)->bonusKind == BonusKind::DynamiteBox) boxX = x;
  ASSERT_GE(boxX, 0) << "the dynamite box stands in the line";
  EXPECT_EQ(t.services.Count("star_appears.ogg"), 1);
  EXPECT_EQ(LockedCells(t.b), std::vector<std::string>{});
  EXPECT_FALSE(t.Bonus(boxX, 0)->created) << "its creation glow has run its course";
  EXPECT_TRUE(t.b.board.IsCellMovable(boxX, 0)) << "the player can swap the box";
}

TEST(M3Bonus, AStarTakenOffWhileStrikingFreesTheFiguresItHadNotStruck) {
  ItemBoard t;
  t.Load(Checker());
  CM3BonusItem* star = t.PutBonus(0, 6, BonusKind::Star);
  t.b.Put(1, 6, 0);
  star->swappedColour = 0;
  star->swappedColumn = 1;
  star->swappedRow = 6;
  ASSERT_TRUE(star->Activate(false, false));
  // With more than two targets, some are still reserved and unstruck after the first strike;
  // otherwise there would be no locks left to test.
  ASSERT_GT(star->targetCount, 2);
  // The first strike, then a blast takes the star off the board.
  t.b.Frames(2);
  ASSERT_EQ(star->nextTarget, 1);
  star->marked = true;
  RunUntilQuiet(t);
  // By now the star may be deleted, so the pointer is only compared as an address and not
  // followed.
  for (const std::unique_ptr<CM3Cell>& c : t.b.board.cells) ASSERT_FALSE(c && c->item.get() == star);
  EXPECT_EQ(LockedCells(t.b), std::vector<std::string>{});
}

TEST(M3Bonus, ADynamiteInTheMiddleOfASwapDoesNotSlide) {
  ItemBoard t;
  t.Load(Checker());
  CM3BonusItem* dyn = t.PutBonus(2, 2, BonusKind::Dynamite);
  ASSERT_TRUE(t.b.board.CanSwap(2, 1, 2, 2));
  t.b.board.TrySwap(2, 1, 2, 2);
  ASSERT_TRUE(dyn->swapping);
  // A line the player made beside it, while it is still on its way.
  M3Mask mask = {};
  // The same cells, 3 to 5 in row 2, send a resting dynamite at 2,2 sliding to 5,2 in the line
  // bonus test, so the swap in progress is what holds it back here.
  for (int x = 3; x <= 5; ++x) mask[M3Index(x, 2)] = 1;
  t.b.ItemAt(3, 2)->movedItem = true;
  t.b.board.HitLineBonuses(mask, M3HitCause::Match);
  EXPECT_FALSE(dyn->sliding) << "its cell changes when the swap ends";
  RunUntilQuiet(t);
  EXPECT_EQ(LockedCells(t.b), std::vector<std::string>{});
}
