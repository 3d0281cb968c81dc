// Keys: sliding into a locked coin beside them, sliding through matched
// cells, and the swap that brings a key to a coin.
#include <algorithm>

#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_item_services.h"
#include "match3/items/m3_key_item.h"
#include "tests/match3/m3_test_support.h"

namespace {

// Follows a key from the moment something sends it sliding to its arrival. Keys loads a board of
// seven columns and three rows with the special items given as extras, and records sample names.
// The slide tests update the key alone, so no refill or cascade can disturb the cells they check.
// The swap test runs whole board frames instead, because there the swap has to finish before the
// key can start.
struct SoundServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  // A sample once started is still playing for the length of a test.
  bool IsSamplePlaying(const char* name) override { return Count(name) > 0; }
  int Count(const std::string& n) const { return static_cast<int>(std::count(samples.begin(), samples.end(), n)); }
  std::vector<std::string> samples;
};

struct Keys {
  explicit Keys(const CellExtras& extras) {
    std::vector<std::string> rows = {"ABCDABC", "CDABCDA", "ABCDABC"};
    // The letter under an extra is blanked so that the attributes alone decide what stands there;
    // (3, 1) clears rows[1][3].
    for (const auto& [pos, attrs] : extras) rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    b.board.services = &services;
    b.Load(rows, extras, 4);
    services.samples.clear();
  }
  CM3KeyItem* Key(int x, int y) { return static_cast<CM3KeyItem*>(b.ItemAt(x, y)); }
  M3Board b;
  SoundServices services;
};

}  // namespace

TEST(M3Key, SlidesIntoALockedCoinBesideIt) {
  struct Case {
    const char* name;
    CellExtras extras;  // the key stands at (3, 1)
    int coinX;          // -1: the key stays
  } cases[] = {
      {"a coin on the left", {{{2, 1}, "Coin=\"3\""}}, 2},
      {"the left first", {{{2, 1}, "Coin=\"3\""}, {{4, 1}, "Coin=\"3\""}}, 2},
      {"across a wall: no", {{{2, 1}, "Coin=\"3\" RightWall=\"1\""}}, -1},
      {"walled off on the left, free on the right",
       {{{2, 1}, "Coin=\"3\" RightWall=\"1\""}, {{4, 1}, "Coin=\"3\""}},
       4},
      {"a plain coin does not call it", {{{2, 1}, "Coin=\"1\""}}, -1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CellExtras extras = tc.extras;
    extras[{3, 1}] = "Key=\"1\"";
    Keys t(extras);
    CM3KeyItem* key = t.Key(3, 1);
    ASSERT_EQ(CM3Item::GetType(key), CM3Item::Key);
    // One update is enough for the key to look at its neighbours and decide. It tries the left
    // side first, and a wall rules out just the side it stands on.
    key->Update(1.0 / 64);
    EXPECT_EQ(key->sliding, tc.coinX >= 0);
    if (tc.coinX < 0) continue;
    CM3CoinItem* coin = AsCoin(t.b.ItemAt(tc.coinX, 1));
    // The coin's cell stays locked while the key is on its way, and the key's arrival must release
    // it again.
    EXPECT_TRUE(t.b.Cell(tc.coinX, 1)->lockedByKey);
    // Forty frames are 0.625 s, more than the slide to a neighbouring cell needs.
    for (int i = 0; i < 40 && !key->removing; ++i) key->Update(1.0 / 64);
    EXPECT_TRUE(key->removing);
    EXPECT_EQ(t.b.ItemAt(3, 1), nullptr);
    EXPECT_EQ(coin->coinKind, CoinKind::Normal);
    EXPECT_FALSE(t.b.Cell(tc.coinX, 1)->lockedByKey);
    EXPECT_EQ(t.services.Count("lock_unlocked.ogg"), 1);
    // The key was updated many times during the slide, yet its moving sound was started once.
    EXPECT_EQ(t.services.Count("key_moving.ogg"), 1);
    EXPECT_EQ(t.b.board.shatters.size(), 1u);
  }
}

TEST(M3Key, SlidesThroughThePlayersMatchedCells) {
  struct Case {
    const char* name;
    std::vector<int> matched;  // columns of row 1; the key is at (3, 1)
    CellExtras more;
    bool moved;
    int target;  // -1: stays
  } cases[] = {
      {"the longer run", {1, 4, 5}, {}, true, 5},
      {"a tie goes left without a coin on the right", {2, 4}, {}, true, 2},
      {"a tie goes right with a coin on the right", {2, 4}, {{{6, 1}, "Coin=\"1\""}}, true, 4},
      {"not the player's match", {4, 5}, {}, false, -1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CellExtras extras = tc.more;
    extras[{3, 1}] = "Key=\"1\"";
    Keys t(extras);
    M3Mask mask = {};
    for (int x : tc.matched) mask[M3Index(x, 1)] = 1;
    // The match counts as the player's when one of its figures was moved by the swap. The mark
    // goes on the last listed column, and without it the key stays even beside matched cells.
    t.b.ItemAt(tc.matched.back(), 1)->movedItem = tc.moved;
    t.b.board.MoveKeys(mask, M3HitCause::Match);
    CM3KeyItem* key = t.Key(3, 1);
    EXPECT_EQ(key->sliding, tc.target >= 0);
    if (tc.target < 0) continue;
    // A run must start right beside the key. With columns 1, 4 and 5 matched, column 2 breaks the
    // left side, so the run of 4 and 5 wins and the key goes to its far end, column 5.
    EXPECT_EQ(key->targetColumn, tc.target);
    // The slide takes 0.3 s for each column: from 3 to 5 it is 0.6 s, well within the 80 frames
    // allowed below.
    EXPECT_NEAR(key->slideDuration, 0.3 * std::abs(tc.target - 3), 1e-12);
    for (int i = 0; i < 80 && key->sliding; ++i) key->Update(1.0 / 64);
    // The key itself changes cells: the same object now stands in the target cell, and its old
    // cell is empty.
    EXPECT_EQ(t.b.ItemAt(tc.target, 1), key);
    EXPECT_EQ(t.b.ItemAt(3, 1), nullptr);
  }
}

TEST(M3Key, ASwapBesideALockedCoinIsAMove) {
  Keys t({{{2, 1}, "Key=\"1\""}, {{4, 1}, "Coin=\"3\""}});
  // The swap takes the key from column 2 to column 3, next to the locked coin in column 4. That
  // alone makes it a valid move, with no line of three needed.
  ASSERT_TRUE(t.b.board.WouldSwapMatch(3, 1, 2, 1));
  EXPECT_FALSE(t.b.board.CanSwap(2, 1, 2, 2)) << "keys never swap vertically";
  t.b.board.TrySwap(3, 1, 2, 1);
  // Watched frame by frame: once open, the coin may be collected by the
  // cascades that the refill's colours happen to make.
  bool opened = false;
  for (int f = 0; f < 120 && !opened; ++f) {
    t.b.Frames(1);
    CM3CoinItem* coin = AsCoin(t.b.ItemAt(4, 1));
    ASSERT_NE(coin, nullptr) << "a locked coin is never collected";
    opened = coin->coinKind == CoinKind::Normal;
  }
  EXPECT_TRUE(opened) << "the key swapped beside the coin opened it";
}
