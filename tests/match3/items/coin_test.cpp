// Coins: collection beside matches, the kinds that turn into plain coins,
// the flight of a collected coin, and the joining of two halves.
#include <algorithm>

#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_item_services.h"
#include "tests/match3/m3_test_support.h"

namespace {

// Drives coins through the board, their cells or their own Update, and checks flags, counters and
// sound names. Coins loads a board whose services record instead of play: sample names go into a
// list, coins credited to the profile into a sum. The table tests build a fresh fixture per case,
// so nothing carries over between them. Where motion matters, a test sets a mark, a pending change
// or a swap first, then advances time in small steps and reads the coin again, which stays valid
// after leaving its cell while the board's removing list holds it.
struct SoundServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  void AddTotalCoins(int n) override { profileCoins += n; }
  int Count(const std::string& n) const { return static_cast<int>(std::count(samples.begin(), samples.end(), n)); }
  std::vector<std::string> samples;
  int profileCoins = 0;
};

struct Coins {
  explicit Coins(const CellExtras& extras,
                 std::vector<std::string> rows = {"ABCDAB", "CDABCD", "ABCDAB", "CDABCD"}) {
    // The letter under a coin is blanked so that the coin comes from the attributes alone. The
    // position is (column, row), so a coin at (2, 1) clears rows[1][2].
    for (const auto& [pos, attrs] : extras)
      if (attrs.find("Coin=") != std::string::npos)
        rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    b.board.services = &services;
    b.Load(rows, extras, 4);
    // Sounds made while loading are dropped; later counts cover just what the test does.
    services.samples.clear();
  }
  CM3CoinItem* At(int x, int y) { return AsCoin(b.ItemAt(x, y)); }
  M3Board b;
  SoundServices services;
};

}  // namespace

TEST(M3Coin, MatchesBesideCoins) {
  struct Case {
    const char* name;
    int kind;
    std::string extra;
    bool explosion;
    double changedFade;
    bool marked, pending;
  } cases[] = {
      {"a plain coin is collected", CoinKind::Normal, "", false, 0, true, false},
      {"a wall between protects it", CoinKind::Normal, " RightWall=\"1\"", false, 0, false, false},
      {"a coin cleaned a moment ago is not collected", CoinKind::Normal, "", false, 0.5, false, false},
      {"an area explosion's pass leaves it to the cell hits", CoinKind::Normal, "", true, 0, false, false},
      {"a dusty coin is cleaned", CoinKind::Dusty, "", false, 0, false, true},
      {"a locked coin waits for its key", CoinKind::Locked, "", false, 0, false, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Coins t(CellExtras{{{2, 1}, "Coin=\"" + std::to_string(tc.kind) + "\"" + tc.extra}});
    CM3CoinItem* coin = t.At(2, 1);
    ASSERT_NE(coin, nullptr);
    coin->changedFade = tc.changedFade;
    M3Mask mask = {};
    // The match is at (3, 1), directly right of the coin at (2, 1), so a RightWall on the coin's
    // cell lies between the two.
    mask[M3Index(3, 1)] = 1;
    t.b.board.HitCoins(mask, tc.explosion ? M3HitCause::Explosion : M3HitCause::Match);
    EXPECT_EQ(coin->marked, tc.marked);
    EXPECT_EQ(coin->changePending, tc.pending);
    EXPECT_EQ(t.services.Count("break_leaf.ogg"), tc.pending ? 1 : 0);
    // The coin still counts as present in the pass that marks it.
    EXPECT_EQ(t.b.board.coinsPresent, 1);
  }
}

TEST(M3Coin, KindsTurnIntoPlainCoins) {
  struct Case {
    int kind;
    const char* sound;
    bool newSerial;
  } cases[] = {{CoinKind::Dusty, nullptr, false},
               {CoinKind::Stoned, "DirtyClear.ogg", false},
               {CoinKind::Frozen, nullptr, true},
               {CoinKind::WithZhuk, nullptr, true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.kind);
    Coins t(CellExtras{{{2, 1}, "Coin=\"" + std::to_string(tc.kind) + "\""}});
    CM3CoinItem* coin = t.At(2, 1);
    int serial = coin->serial;
    // The change is requested directly, without HitCoins, so that the turning itself is tested for
    // kinds with different triggers.
    coin->changePending = true;
    // 0.2 s is longer than one step of 1/64 s, so the first Update must leave the kind alone.
    t.b.Cell(2, 1)->hitDelay = 0.2;
    coin->Update(1.0 / 64);
    EXPECT_EQ(coin->coinKind, tc.kind) << "waits for the cell's hit delay";
    t.b.Cell(2, 1)->hitDelay = 0;
    coin->Update(1.0 / 64);
    EXPECT_EQ(coin->coinKind, CoinKind::Normal);
    EXPECT_FALSE(coin->changePending);
    // For the kinds with no sound of their own, this checks that the stone's sound stays silent.
    EXPECT_EQ(t.services.Count(tc.sound ? tc.sound : "DirtyClear.ogg"), tc.sound ? 1 : 0);
    // Two of the kinds move the serial up by 10000 as they turn; the others keep it.
    EXPECT_EQ(coin->serial, tc.newSerial ? serial + 10000 : serial);
    // A cleaned dusty coin starts a fade near 1. While that fade runs, a match beside the coin
    // does not collect it, as the first test shows with 0.5.
    EXPECT_EQ(coin->changedFade > 0.9, tc.kind == CoinKind::Dusty);
    EXPECT_EQ(t.b.board.shatters.size(), tc.kind == CoinKind::Stoned ? 1u : 0u);
  }
}

TEST(M3Coin, ACollectedCoinJumpsFallsAndCounts) {
  Coins t({{{2, 1}, "Coin=\"1\""}});
  EXPECT_EQ(t.b.board.totalCoins, 1);
  CM3CoinItem* coin = t.At(2, 1);
  coin->marked = true;
  // The cell's Update, not the coin's, takes a marked item out of its cell. The loop stops as soon
  // as the coin has left, so its jump has barely begun when it is checked below.
  for (int i = 0; i < 20 && t.b.ItemAt(2, 1) == coin; ++i) t.b.Cell(2, 1)->Update(1.0 / 64);
  ASSERT_TRUE(coin->removing);
  EXPECT_EQ(t.services.Count("coin_taken.ogg"), 1);
  EXPECT_EQ(t.services.profileCoins, 1);
  EXPECT_EQ(t.b.board.collectedCoins, 1) << "counted as it is collected";
  EXPECT_LT(coin->velocityY, 0) << "it jumps up first";
  // Screen y grows downwards, so a smaller y after the next step means that the coin has risen.
  double y0 = coin->y;
  coin->Update(0.05);
  EXPECT_LT(coin->y, y0);
  int frames = 0;
  // The limit of 200 frames, over three seconds, just keeps a coin that never finishes from
  // hanging the test.
  while (!coin->done && frames < 200) {
    coin->Update(1.0 / 64);
    ++frames;
  }
  EXPECT_TRUE(coin->done);
  // 1.35 s allows at most 86 of these frames; the single 0.05 s step above is not among them.
  EXPECT_LE(frames / 64.0, 1.3 + 0.05);
  EXPECT_LE(coin->velocityY, coin->maxFallSpeed);
  t.b.board.Update(1.0 / 64);  // the removing list lets it go
  EXPECT_EQ(t.b.board.collectedCoins, 1) << "and not again when it is deleted";
}

TEST(M3Coin, OnlyCollectedCoinsCountAndHalvesAreNeverCollected) {
  // Coins deleted with the board were not collected: a restart starts at 0.
  Coins t({{{2, 1}, "Coin=\"1\""}, {{0, 3}, "Coin=\"7\""}, {{2, 3}, "Coin=\"8\""}});
  t.b.board.InitLevel(1);
  EXPECT_EQ(t.b.board.collectedCoins, 0);
  EXPECT_EQ(t.services.profileCoins, 0);
  t.b.Settle();

  // A half marked by a blast or a bottle keeps its place.
  CM3CoinItem* left = t.At(0, 3);
  ASSERT_NE(left, nullptr);
  // The mark is set straight on the item. After thirty frames the same object must still be there
  // with the mark cleared, so that it cannot take effect later.
  left->marked = true;
  t.b.Frames(30);
  EXPECT_EQ(t.At(0, 3), left);
  EXPECT_FALSE(left->marked);

  // One taken off its cell directly counts for nothing.
  t.b.Cell(2, 3)->RemoveItem();
  EXPECT_EQ(t.b.board.collectedCoins, 0);
  EXPECT_EQ(t.services.profileCoins, 0);
}

TEST(M3Coin, ASwapThatBringsTheHalvesTogetherJoinsThem) {
  Coins t({{{0, 0}, "Coin=\"7\""}, {{2, 0}, "Coin=\"8\""}});
  EXPECT_EQ(t.b.board.totalCoins, 1) << "the pair counts once";
  // Swapping columns 0 and 1 moves the left half to (1, 0), next to the right half at (2, 0). This
  // is a legal move although no three figures line up.
  ASSERT_TRUE(t.b.board.CanSwap(1, 0, 0, 0));
  ASSERT_TRUE(t.b.board.WouldSwapMatch(1, 0, 0, 0));
  EXPECT_FALSE(t.b.board.CanSwap(0, 1, 0, 0)) << "halves never swap vertically";
  t.b.board.TrySwap(1, 0, 0, 0);
  // Stopping in the frame of the joining sound lets the cells be read before later cascades can
  // change them.
  for (int i = 0; i < 200 && t.services.Count("coin_halves_joins.ogg") == 0; ++i) t.b.Frames(1);
  EXPECT_EQ(t.services.Count("coin_halves_joins.ogg"), 1);
  // The whole coin stands where the right half was. The locks that held both cells during the
  // joining must be gone by then.
  CM3CoinItem* joined = t.At(2, 0);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->coinKind, CoinKind::Normal);
  EXPECT_FALSE(t.b.Cell(1, 0)->lockedByCoinHalves);
  EXPECT_FALSE(t.b.Cell(2, 0)->lockedByCoinHalves);
  EXPECT_EQ(t.b.board.collectedCoins, 0) << "halves are not collected";
}
