// Zhuks: placement, waking, crawling, hits, the poke and the flight away.
#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_item_services.h"
#include "match3/m3_zhuk.h"
#include "tests/match3/m3_test_support.h"

namespace {

// Checks a Zhuk's life on a 3 x 3 board: it appears (state 1), idles (2), wakes (3), crawls to a
// neighbour (4) and leaves its cell (0), after which a flight record on the board takes over.
// Tests often write the state straight into the cell to skip earlier stages, then run the Zhuk
// updates alone through Tick, call HitZhuk, or call one of the board's timers. Sounds are recorded
// by name, and the list is emptied after loading so that a test sees just what it caused.
struct ZhukServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  // Reads the kind from the item itself. The type check must come before the cast, and anything
  // that is not a coin counts as kind 0.
  int CoinKind(const CM3Item* it) override {
    return CM3Item::GetType(it) == CM3Item::Coin ? static_cast<const CM3CoinItem*>(it)->coinKind : 0;
  }
  std::vector<std::string> samples;
};

struct ZhukBoard {
  // `zhuks` puts a Zhuk of a kind on cells; other extras go to `extras`.
  explicit ZhukBoard(const std::map<std::pair<int, int>, int>& zhuks, CellExtras extras = {},
                     std::vector<std::string> rows = {"ABC", "BCA", "CAB"}) {
    b.board.services = &services;
    // Appends to whatever attributes the cell already has, or starts a new entry. The leading
    // space keeps the Zhuk attribute apart from one before it, such as a wall. The extras are
    // taken by value, so the caller's map is not changed.
    for (const auto& [pos, kind] : zhuks) extras[pos] += " Zhuk=\"" + std::to_string(kind) + "\"";
    b.Load(rows, extras, 3);
    services.samples.clear();
  }
  CM3Cell* C(int x, int y) { return b.Cell(x, y); }
  // Runs the cells' Zhuk updates only, so no match or refill interferes.
  void Tick(int frames, double dt = 0.05) {
    for (int i = 0; i < frames; ++i)
      for (const std::unique_ptr<CM3Cell>& c : b.board.cells)
        if (c && c->zhuk.state != 0) c->UpdateZhuk(dt);
  }
  // Puts the Zhuk straight into the awake state with its progress at zero, so a test need not wait
  // for it to appear or match beside it.
  void Wake(int x, int y) {
    C(x, y)->zhuk.state = 3;
    C(x, y)->zhuk.progress = 0;
  }
  M3Board b;
  ZhukServices services;
};

}  // namespace

// The ease rises past its goal, to 1.113 at 0.85, and settles at 1. The scale is the length of the
// whole curve: 0.4 of 0.8 is half-way and gives 0.5, the same as 0.5 of 1.
TEST(M3Zhuk, OvershootEaseReadsItsTableAndCounterTextsFollowTheKind) {
  struct Ease {
    double t, scale, want;
  } eases[] = {{0, 1, 0}, {0.5, 1, 0.5}, {0.85, 1, 1.113}, {1, 1, 1.0}, {0.025, 1, 0.007}, {0.4, 0.8, 0.5}};
  for (const Ease& e : eases) EXPECT_NEAR(OvershootEase(e.t, e.scale), e.want, 1e-9) << e.t << "/" << e.scale;

  struct Counter {
    int kind, hits;
    const char* text;
  } counters[] = {{1, 1, ""}, {2, 1, "C"}, {3, 4, "4"}, {3, 2, "2"}, {3, 1, ""},
                  {4, 4, "C4"}, {4, 3, "C3"}, {4, 2, "C2"}, {4, 1, "C"}, {5, 1, ""}};
  // Kinds 2 and 4 show a C, kinds 3 and 4 the hits left. A count of 1 is not written, so kind 4
  // goes C4, C3, C2, C, and kind 3 ends with an empty text.
  for (const Counter& c : counters) EXPECT_EQ(ZhukCounterText(c.kind, c.hits), c.text) << c.kind << "/" << c.hits;
}

TEST(M3Zhuk, LevelZhuksAppearWithTheirHitsAndIdsThenWaitIdle) {
  ZhukBoard t({{{0, 0}, 1}, {{1, 0}, 3}, {{2, 0}, 4}});
  // Kind 1 takes a single hit; kinds 3 and 4 take four.
  int hits[] = {1, 4, 4};
  for (int x = 0; x < 3; ++x) {
    CM3Cell* c = t.C(x, 0);
    EXPECT_EQ(c->zhuk.state, 1);
    EXPECT_EQ(c->zhuk.hits, hits[x]);
    EXPECT_TRUE(c->zhuk.present);
    EXPECT_GE(c->zhuk.animRate, 25.0);
    EXPECT_LE(c->zhuk.animRate, 35.0);
    EXPECT_EQ(std::fmod(c->zhuk.heading, 90.0), 0.0);
    EXPECT_TRUE(c->IsZhukBlocking());
  }
  EXPECT_EQ(t.C(0, 0)->zhuk.id, 1);
  EXPECT_EQ(t.C(1, 0)->zhuk.id, 2);
  EXPECT_EQ(t.C(2, 0)->zhuk.id, 3);
  // 21 ticks of 0.05 s make 1.05 s, enough for the Zhuk to finish appearing.
  t.Tick(21);
  EXPECT_EQ(t.C(0, 0)->zhuk.state, 2);
}

TEST(M3Zhuk, AMatchBesideAnIdleZhukWakesItUnlessAWallStandsBetween) {
  struct Case {
    const char* name;
    int kind, mx, my;  // the Zhuk sits at (1, 1); (mx, my) is matched, -1: nothing
    std::string extra;
    int state, kind_after;
  } cases[] = {
      {"match above", 1, 1, 0, "", 3, 1},
      {"match left", 3, 0, 1, "", 3, 3},
      {"diagonal", 1, 0, 0, "", 2, 1},
      {"wall below", 1, 1, 2, "BottomWall=\"1\"", 2, 1},
      {"kind 5 wakes in any pass", 5, -1, -1, "", 3, 1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ZhukBoard t({{{1, 1}, tc.kind}}, CellExtras{{{1, 1}, tc.extra}});
    // Skips the appearing stage, since the test is about an idle Zhuk.
    t.C(1, 1)->zhuk.state = 2;
    M3Mask mask = {};
    // For -1 the mask stays empty. The kind 5 Zhuk wakes all the same, and becomes kind 1 as it
    // does.
    if (tc.mx >= 0) mask[M3Index(tc.mx, tc.my)] = 1;
    t.b.board.services->RunPass("WakeZhuksNextToMatches", mask, M3HitCause::Match);
    EXPECT_EQ(t.C(1, 1)->zhuk.state, tc.state);
    EXPECT_EQ(t.C(1, 1)->zhuk.kind, tc.kind_after);
  }
}

// HitZhuk returns true while there is a Zhuk to take the hit, including the last one, and false
// once it is gone. Kinds 2 and 4 leave a coin, but only where a figure lies under them: on a box,
// kind 2 leaves none.
TEST(M3Zhuk, HitsUseUpTheZhukWhichFliesOffAndMayLeaveACoin) {
  struct Case {
    const char* name;
    int kind;
    bool onFigure;
    int hitsToLeave;
    bool coin;
  } cases[] = {
      {"kind 1", 1, true, 1, false},
      {"kind 2 on a figure", 2, true, 1, true},
      {"kind 2 on a box", 2, false, 1, false},
      {"kind 3", 3, true, 4, false},
      {"kind 4", 4, true, 4, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CellExtras extras;
    std::vector<std::string> rows = {"ABC", "BCA", "CAB"};
    if (!tc.onFigure) {
      rows[1][1] = '.';
      extras[{1, 1}] = "Box=\"5\"";
    }
    ZhukBoard t({{{1, 1}, tc.kind}}, extras, rows);
    CM3Cell* c = t.C(1, 1);
    // Runs through all the hits but the last: with four to leave, the count goes 3, 2, 1. For one
    // hit the loop is skipped.
    for (int i = 1; i < tc.hitsToLeave; ++i) {
      EXPECT_TRUE(c->HitZhuk(false));
      EXPECT_EQ(c->zhuk.hits, tc.hitsToLeave - i);
    }
    EXPECT_TRUE(c->HitZhuk(false));
    EXPECT_EQ(c->zhuk.state, 0);
    EXPECT_FALSE(c->zhuk.present);
    EXPECT_FALSE(c->HitZhuk(false));
    EXPECT_EQ(c->GetItemType() == CM3Item::Coin, tc.coin);
    ASSERT_NE(t.b.board.zhuks.flying[0].anim, nullptr);
    EXPECT_TRUE(t.b.board.zhuks.anyFlying);
    // The flight starts, leaves the screen and frees its record.
    for (int i = 0; i < 2000 && t.b.board.zhuks.anyFlying; ++i) t.b.board.UpdateFlyingZhuks(0.02);
    EXPECT_FALSE(t.b.board.zhuks.anyFlying);
    EXPECT_EQ(t.b.board.zhuks.flying[0].anim, nullptr);
    // One name in the whole list also shows that the hits before the last made no sound.
    EXPECT_EQ(t.services.samples, std::vector<std::string>{"zhuk_fly.ogg"});
  }
}

TEST(M3Zhuk, AnAwakeZhukCrawlsOnlyIntoAFreeNeighbourAndTakesHitsByHowFarItGot) {
  // The Zhuk at (1, 1): stone left, box right, hole above; only below is free.
  std::vector<std::string> rows = {"A C", "s.x", "CAB"};
  ZhukBoard t({{{1, 1}, 3}}, CellExtras{{{1, 1}, "Item=\"2\""}}, rows);
  t.Wake(1, 1);
  // The cell below is the one way out, so locking it leaves the Zhuk with nowhere to go.
  t.C(1, 2)->lockedByKey = true;
  t.Tick(40);
  EXPECT_EQ(t.C(1, 1)->zhuk.state, 3) << "no free neighbour: it stays";
  t.C(1, 2)->lockedByKey = false;
  for (int i = 0; i < 40 && t.C(1, 1)->zhuk.state == 3; ++i) t.Tick(1);
  ASSERT_EQ(t.C(1, 1)->zhuk.state, 4);
  EXPECT_EQ(t.C(1, 1)->zhuk.targetX, 1);
  EXPECT_EQ(t.C(1, 1)->zhuk.targetY, 2);
  EXPECT_EQ(t.C(1, 1)->zhuk.targetHeading, 180);
  // The target is claimed as soon as the crawl starts, before the Zhuk has arrived.
  EXPECT_TRUE(t.C(1, 2)->zhuk.present);
  EXPECT_EQ(t.services.samples, std::vector<std::string>{"zhuk_moving.ogg"});
  // Before half way the old cell takes the hits, the new one none.
  t.C(1, 1)->zhuk.progress = 0.3;
  EXPECT_FALSE(t.C(1, 2)->HitZhuk(false));
  EXPECT_TRUE(t.C(1, 1)->HitZhuk(false));
  EXPECT_EQ(t.C(1, 1)->zhuk.hits, 3);
  // Past half way the new cell takes them; the old one no more.
  t.C(1, 1)->zhuk.progress = 0.6;
  EXPECT_FALSE(t.C(1, 1)->HitZhuk(false));
  // Although the new cell takes the hit, the count is still kept in the old one until the move
  // ends, so it is (1, 1) that drops from 3 to 2.
  EXPECT_TRUE(t.C(1, 2)->HitZhuk(false));
  EXPECT_EQ(t.C(1, 1)->zhuk.hits, 2);
  EXPECT_TRUE(t.C(1, 2)->IsZhukBlocking());
  EXPECT_FALSE(t.C(1, 1)->IsZhukBlocking());
  // The move ends: the block is in the new cell, waiting for the player.
  t.Tick(10);
  EXPECT_EQ(t.C(1, 1)->zhuk.state, 0);
  EXPECT_FALSE(t.C(1, 1)->zhuk.present);
  EXPECT_EQ(t.C(1, 2)->zhuk.state, 3);
  EXPECT_EQ(t.C(1, 2)->zhuk.hits, 2);
  EXPECT_EQ(t.C(1, 2)->zhuk.heading, 180);
  // Arriving sets a wait of one player move. Ticks do not shorten it; TickZhukCounters does.
  EXPECT_EQ(t.C(1, 2)->zhuk.movesToWait, 1);
  t.Tick(40);
  EXPECT_EQ(t.C(1, 2)->zhuk.state, 3) << "one step per player move";
  t.b.board.TickZhukCounters();
  EXPECT_EQ(t.C(1, 2)->zhuk.movesToWait, 0);
}

TEST(M3Zhuk, ThePokeHitsAZhukAfterThreeMinutesThenEveryTenSecondsAndParksWithNone) {
  ZhukBoard t({{{0, 0}, 3}});
  t.C(0, 0)->zhuk.state = 2;
  t.b.board.PokeRandomZhuk(179.0);
  EXPECT_EQ(t.C(0, 0)->zhuk.hits, 4);
  // 179 + 1.5 passes the 180 s wait. The timer then restarts at exactly 10, without carrying over
  // the extra half second.
  t.b.board.PokeRandomZhuk(1.5);
  EXPECT_EQ(t.C(0, 0)->zhuk.hits, 3);
  EXPECT_DOUBLE_EQ(t.b.board.zhuks.pokeTimer, 10.0);
  t.b.board.PokeRandomZhuk(10.5);
  EXPECT_EQ(t.C(0, 0)->zhuk.hits, 2);
  t.C(0, 0)->ClearZhuk();
  // The wait is over but no Zhuk is left to hit, so the timer is set far ahead instead of to 10.
  t.b.board.PokeRandomZhuk(10.5);
  EXPECT_DOUBLE_EQ(t.b.board.zhuks.pokeTimer, 60000.0);
}

TEST(M3Zhuk, TheLastZhukLeavingReleasesTheCoinsItGuarded) {
  std::vector<std::string> rows = {"ABC", "B.A", "CA."};
  ZhukBoard t({{{0, 0}, 1}, {{1, 0}, 1}}, CellExtras{{{1, 1}, "Coin=\"9\""}, {{2, 2}, "Coin=\"9\""}}, rows);
  auto* c1 = static_cast<CM3CoinItem*>(t.b.ItemAt(1, 1));
  auto* c2 = static_cast<CM3CoinItem*>(t.b.ItemAt(2, 2));
  ASSERT_EQ(CM3Item::GetType(c1), CM3Item::Coin);
  ASSERT_EQ(CM3Item::GetType(c2), CM3Item::Coin);
  t.C(0, 0)->HitZhuk(false);
  EXPECT_EQ(c1->releaseCountdown, 0);
  t.C(1, 0)->HitZhuk(false);
  double a = c1->releaseCountdown, b = c2->releaseCountdown;
  // The coins are released 0.2 s apart, at 0.01 and 0.21. Which one goes first is left open, so
  // the test compares the smaller and the larger value.
  EXPECT_NEAR(std::min(a, b), 0.01, 1e-12);
  EXPECT_NEAR(std::max(a, b), 0.21, 1e-12);
}
