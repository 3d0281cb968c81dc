// Drops pouring into coin shapes and bottles; bottles filling, releasing
// drops and bursting.
#include <algorithm>

#include "match3/items/m3_bottle_item.h"
#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_item_services.h"
#include "match3/items/m3_kaplja_item.h"
#include "tests/match3/m3_test_support.h"

namespace {

struct SoundServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  int Count(const std::string& n) const { return static_cast<int>(std::count(samples.begin(), samples.end(), n)); }
  std::vector<std::string> samples;
};

struct Drops {
  explicit Drops(const CellExtras& extras) {
    std::vector<std::string> rows = {"ABCDAB", "CDABCD", "ABCDAB", "CDABCD", "ABCDAB", "CDABCD"};
    // The extras give the whole content of their cells.
    for (const auto& [pos, attrs] : extras) rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    b.board.services = &services;
    b.Load(rows, extras, 4);
    for (const std::unique_ptr<CM3Cell>& c : b.board.cells)
      if (c) c->timeSinceHit = 1;
    services.samples.clear();
  }
  M3Board b;
  SoundServices services;
};

}  // namespace

TEST(M3Drop, PoursIntoACoinShapeButNotIntoOtherCoins) {
  for (int kind : {CoinKind::Shape, CoinKind::Normal, CoinKind::Locked}) {
    SCOPED_TRACE(kind);
    Drops t({{{2, 1}, "Kaplja=\"1\""}, {{2, 2}, "Coin=\"" + std::to_string(kind) + "\""}});
    auto* drop = static_cast<CM3KapljaItem*>(t.b.ItemAt(2, 1));
    ASSERT_EQ(CM3Item::GetType(drop), CM3Item::Kaplja);
    auto* coin = AsCoin(t.b.ItemAt(2, 2));
    drop->Update(1.0 / 64);
    bool shape = kind == CoinKind::Shape;
    EXPECT_EQ(drop->removing, shape);
    EXPECT_EQ(t.b.ItemAt(2, 1) == nullptr, shape);
    EXPECT_EQ(coin->filling, shape);
    if (!shape) continue;
    EXPECT_EQ(t.services.Count("gold_to_shape.ogg"), 1);
    for (int i = 0; i < 20 && !drop->done; ++i) drop->Update(1.0 / 64);
    EXPECT_TRUE(drop->done) << "a fifth of a second of pouring";
    EXPECT_NE(coin->fillPs[1], nullptr);
    for (int i = 0; i < 70; ++i) coin->Update(1.0 / 64);
    EXPECT_EQ(coin->coinKind, CoinKind::Normal) << "the shape has become a coin after a second";
  }
}

TEST(M3Drop, AVerticalSwapOntoAShapeIsAMove) {
  Drops t({{{2, 1}, "Kaplja=\"1\""}, {{2, 3}, "Coin=\"4\""}});
  M3Snapshot s;
  t.b.board.SnapshotItems(s);
  std::swap(s[M3Index(2, 1)], s[M3Index(2, 2)]);
  EXPECT_TRUE(t.b.board.IsDropSwapCombo(s, 2, 1, 2, 2));
  EXPECT_FALSE(t.b.board.IsDropSwapCombo(s, 2, 1, 3, 1)) << "not in one column";
  EXPECT_FALSE(t.b.board.IsDropSwapCombo(s, 2, 0, 2, 1)) << "the cell below the pair is no shape";
}

// A drop in a swap pours only once the swap has ended: a drop that poured
// half way through a swap was put by the swap into the cell its pouring
// aimed at, the coin's, and left there once it was gone.
TEST(M3Drop, PoursOnlyOnceItsSwapHasEnded) {
  struct Case {
    const char* name;
    int dropRow;   // the drop's cell in column 2; the shape is at (2, 3)
    int otherRow;  // the cell it is swapped with
    bool pours;    // it ends above the shape
  };
  const Case cases[] = {
      {"swapped down above the shape", 1, 2, true},
      {"above the shape, swapped up and away", 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drops t({{{2, c.dropRow}, "Kaplja=\"1\""}, {{2, 3}, "Coin=\"4\""}});
    CM3Item* drop = t.b.ItemAt(2, c.dropRow);
    CM3Item* coin = t.b.ItemAt(2, 3);
    ASSERT_EQ(CM3Item::GetType(drop), CM3Item::Kaplja);
    ASSERT_TRUE(t.b.board.CanSwap(2, c.dropRow, 2, c.otherRow));
    t.b.board.TrySwap(2, c.dropRow, 2, c.otherRow);
    ASSERT_TRUE(drop->swapping);
    bool poured = false;
    for (int frame = 0; frame < 200; ++frame) {
      t.b.Frames(1);
      ASSERT_EQ(t.b.ItemAt(2, 3), coin) << "frame " << frame;
      // Only a drop the board still holds may be looked at.
      const auto& removing = t.b.board.removingList;
      const bool pouring =
          std::any_of(removing.begin(), removing.end(), [drop](const auto& r) { return r.get() == drop; });
      poured = poured || pouring;
      for (const std::unique_ptr<CM3Cell>& cell : t.b.board.cells)
        if (cell && cell->item.get() == drop) {
          ASSERT_FALSE(pouring) << "a pouring drop still in a cell, frame " << frame;
        }
      if (pouring) {
        ASSERT_FALSE(drop->swapping) << "frame " << frame;
      }
    }
    EXPECT_EQ(poured, c.pours);
  }
}

TEST(M3Bottle, FillsGlowsAndBursts) {
  Drops t({{{2, 2}, "Bottle=\"1\""}, {{2, 3}, "Bottle=\"1\" RightWall=\"1\""}});
  auto* upper = static_cast<CM3BottleItem*>(t.b.ItemAt(2, 2));
  auto* lower = static_cast<CM3BottleItem*>(t.b.ItemAt(2, 3));
  ASSERT_EQ(CM3Item::GetType(upper), CM3Item::Bottle);
  EXPECT_TRUE(upper->active);
  EXPECT_FALSE(lower->active);
  t.b.board.idleTime = 0;  // no release while the board moves
  for (int i = 0; i < 3; ++i) upper->AddDrop();
  upper->Update(1.0 / 64);
  EXPECT_TRUE(upper->full);
  EXPECT_DOUBLE_EQ(upper->glow, 0);
  int frames = 0;
  while (!upper->marked && frames < 100) {
    upper->Update(1.0 / 64);
    ++frames;
  }
  EXPECT_EQ(frames, 33) << "32 frames of glow to 1.0, then the burst";
  EXPECT_TRUE(lower->marked);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 1}, {2, 4}, {1, 2}, {1, 3}, {3, 2}})
    EXPECT_TRUE(t.b.ItemAt(x, y)->marked) << x << "," << y;
  EXPECT_FALSE(t.b.ItemAt(3, 3)->marked) << "behind the lower half's right wall";
  EXPECT_EQ(t.services.Count("rocket_start.ogg"), 1);
  EXPECT_EQ(t.services.Count("break_ice.ogg"), 1);
}

TEST(M3Bottle, ReleasesADropIntoItsDropCellWhenIdle) {
  Drops t({{{2, 3}, "Bottle=\"1\""}, {{2, 4}, "Bottle=\"1\""}, {{2, 0}, "Kaplja=\"1\" Item=\"1\""}});
  auto* bottle = static_cast<CM3BottleItem*>(t.b.ItemAt(2, 3));
  ASSERT_EQ(t.b.Cell(2, 0)->GetItemType(), CM3Item::Standart) << "the drop cell starts with a figure";
  t.b.board.idleTime = 0.4;
  bottle->Update(1.0 / 64);
  EXPECT_EQ(t.b.Cell(2, 0)->GetItemType(), CM3Item::Standart);
  t.b.board.idleTime = 0.6;
  bottle->Update(1.0 / 64);
  ASSERT_EQ(t.b.Cell(2, 0)->GetItemType(), CM3Item::Kaplja);
  auto* drop = static_cast<CM3KapljaItem*>(t.b.ItemAt(2, 0));
  EXPECT_EQ(drop->variant, 2);

  // With that drop on its way no second one is made; a plain drop takes
  // the bottle's look.
  drop->variant = 0;
  t.b.Put(2, 0, 1);
  t.b.Cell(2, 1)->DeleteItem(false);
  auto made = std::make_unique<CM3KapljaItem>();
  CM3KapljaItem* plain = made.get();
  plain->column = plain->targetColumn = 2;
  plain->row = plain->targetRow = 1;
  t.b.Cell(2, 1)->item = std::move(made);
  bottle->Update(1.0 / 64);
  EXPECT_EQ(plain->variant, 2);
  EXPECT_EQ(t.b.Cell(2, 0)->GetItemType(), CM3Item::Standart);
}
