// Trunks: the contents list, locking by coins and needed trunks, opening by
// a hit beside the block, the contents' delivery and the trunk's end.
#include "match3/items/m3_coin_item.h"
#include "match3/items/m3_item_services.h"
#include "match3/items/m3_trunk_item.h"
#include "tests/match3/m3_test_support.h"

namespace {

// Follows a trunk from its parameter text to its removal. ParseContents turns the text into
// content records and needed cells. The CollectTrunkOpenings pass then moves the trunk from state
// 0, locked, to 1, ready, and on a hit beside it to 2, opening, after which its own Update
// delivers the contents. TrunkBoard sets up the block and runs that pass through the services,
// which here also report a coin's kind, with 0 for anything else.
struct TrunkServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  int CoinKind(const CM3Item* it) override {
    return CM3Item::GetType(it) == CM3Item::Coin ? static_cast<const CM3CoinItem*>(it)->coinKind : 0;
  }
  std::vector<std::string> samples;
};

// Writes each record as eleven numbers and its target cell, so that whole lists compare as text. A
// plain coin for (3, 2) reads 10000000000@3,2, and a box with side 5 has its 5 in the tenth place.
std::string Contents(const CM3TrunkItem& t) {
  std::string out;
  for (const CM3TrunkContent& c : t.contents) {
    char s[64];
    std::snprintf(s, sizeof s, "%d%d%d%d%d%d%d%d%d%d%d@%d,%d ", c.coinKind, c.key, c.drop, c.fire, c.bonus,
                  c.figureColour, c.stoneValue, c.bombButtonGroup, c.bombBombButtonGroup, c.boxSide, c.zhukKind,
                  c.targetColumn, c.targetRow);
    out += s;
  }
  return out;
}

// A trunk on (1, 1)-(2, 2) of a 4x4 board of figures with no line.
struct TrunkBoard {
  explicit TrunkBoard(const std::string& param, CellExtras extras = {},
                      std::vector<std::string> rows = {"ABCD", "B..A", "C..B", "DABC"}) {
    b.board.services = &services;
    // Each of the four cells gets a trunk item of its own, but just the one at (1, 1) carries the
    // contents, which is why T() reads that cell.
    for (int x = 1; x <= 2; ++x)
      for (int y = 1; y <= 2; ++y) extras[{x, y}] += " Trunk=\"1\"";
    extras[{1, 1}] += " Param=\"" + param + "\"";
    b.Load(rows, extras, 4);
    services.samples.clear();
  }
  CM3TrunkItem* T() { return static_cast<CM3TrunkItem*>(b.ItemAt(1, 1)); }
  void Pass(int mx, int my) {
    M3Mask mask = {};
    // A negative column leaves the mask empty: the pass then checks the locks without any hit.
    if (mx >= 0) mask[M3Index(mx, my)] = 1;
    b.board.services->RunPass("CollectTrunkOpenings", mask, M3HitCause::Match);
  }
  M3Board b;
  TrunkServices services;
};

}  // namespace

TEST(M3Trunk, ContentsAreParsedRecordByRecordInRowsThenColumns) {
  struct Case {
    const char* name;
    const char* param;
    const char* contents;
    int needed, coins;
  } cases[] = {
      {"box 0 is side 5, a 2x2 rectangle", "Box=0 x=2-3 y=5-6",
       "00000000050@2,5 00000000050@3,5 00000000050@2,6 00000000050@3,6 ", 0, 0},
      {"coins over two columns, blanks removed", "Coin = 1 x=3-4y=2", "10000000000@3,2 10000000000@4,2 ", 0, 2},
      {"a right half is not counted", "Coin=8x=0y=0", "80000000000@0,0 ", 0, 0},
      {"out-of-board record skipped, parse goes on", "Key=1x=19y=0Zhuk=4x=1y=15", "00000000004@1,15 ", 0, 0},
      {"need records add cells, not contents", "Need=0x=5y=6Item=3x=0y=1", "00000300000@0,1 ", 1, 0},
      {"every type", "Drop=1x=0y=0Fire=1x=0y=0Bonus=1x=0y=0Stone=2x=0y=0Button=1x=0y=0Bomb=2x=0y=0",
       "00100000000@0,0 00010000000@0,0 00001000000@0,0 00000020000@0,0 00000001000@0,0 00000000200@0,0 ", 0, 0},
      {"a keyword without cells ends the list", "Item=2x=1y=1Key=1Coin=1", "00000200000@1,1 ", 0, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    M3Board b;
    b.Load({"AB"});
    // The trunk stands in no cell, yet parsing adds its coins to the total of the board made
    // above. The difference is compared, not the total.
    int before = b.board.totalCoins;
    CM3TrunkItem t;
    // A range is expanded row by row: x=2-3 y=5-6 gives (2, 5), (3, 5), (2, 6), (3, 6). A record
    // outside the board is dropped but reading goes on, whereas a keyword with no cells after it
    // ends the list.
    t.ParseContents(tc.param);
    EXPECT_TRUE(t.hasContents);
    EXPECT_EQ(Contents(t), tc.contents);
    EXPECT_EQ(static_cast<int>(t.neededCells.size()), tc.needed);
    EXPECT_EQ(b.board.totalCoins - before, tc.coins);
  }
}

TEST(M3Trunk, PlainCoinsAndNeededTrunksKeepItLockedAndAHitBesideOpensIt) {
  // A plain coin on the board keeps it locked.
  {
    TrunkBoard t("Item=1x=0y=0", CellExtras{{{3, 3}, "Coin=\"1\""}}, {"ABCD", "B..A", "C..B", "DAB."});
    ASSERT_EQ(CM3Item::GetType(t.T()), CM3Item::Trunk);
    ASSERT_EQ(CM3Item::GetType(t.b.ItemAt(3, 3)), CM3Item::Coin);
    t.Pass(-1, -1);
    EXPECT_EQ(t.T()->state, 0);
    EXPECT_TRUE(t.b.board.trunkClosed);
    // The coin that blocks it glows, fading in at 2 per second.
    auto* coin = static_cast<CM3CoinItem*>(t.b.ItemAt(3, 3));
    coin->Update(0.25);
    EXPECT_TRUE(coin->trunkGlow);
    EXPECT_DOUBLE_EQ(coin->trunkGlowAlpha, 0.5);
    // Once no trunk is waiting the glow flag drops at once, but the brightness fades at the same
    // rate of 2 per second: 0.5 - 0.1 * 2 = 0.3.
    t.b.board.trunkClosed = false;
    coin->Update(0.1);
    EXPECT_FALSE(coin->trunkGlow);
    EXPECT_NEAR(coin->trunkGlowAlpha, 0.3, 1e-12);
  }
  // A needed cell still holding a trunk keeps it locked, silently.
  {
    // The needed cell is the trunk's own corner, so the trunk locks itself.
    TrunkBoard t("Item=1x=0y=0Need=0x=1y=1");
    t.Pass(-1, -1);
    EXPECT_EQ(t.T()->state, 0);
  }
  struct Case {
    const char* name;
    int mx, my;
    std::string extra;
    int state;
  } cases[] = {
      {"hit above the block opens", 1, 0, "", 2},
      {"hit right of the lower-right cell opens", 3, 2, "", 2},
      {"diagonal hit does nothing", 0, 0, "", 1},
      {"a wall between keeps it shut", 1, 0, "", 1},
      {"an iced block cell keeps it shut", 0, 1, "", 1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TrunkBoard t("Item=1x=0y=0");
    ASSERT_EQ(CM3Item::GetType(t.T()), CM3Item::Trunk);
    // Opening takes two passes: an empty one finds no lock and makes the trunk ready, with its
    // sound, and then a hit can open it.
    t.Pass(-1, -1);
    ASSERT_EQ(t.T()->state, 1);
    EXPECT_EQ(t.services.samples, std::vector<std::string>{"trunk_active.ogg"});
    // The case names steer the setup: the words wall and iced in them switch these lines on, so
    // renaming a case can change what it tests. The wall separates (1, 0) from the block.
    if (std::string(tc.name).find("wall") != std::string::npos) t.b.Cell(1, 0)->bottomWall = true;
    // The ice lies on (2, 2) while the hit comes at (0, 1), beside another cell of the block: one
    // covered cell keeps the whole trunk shut.
    if (std::string(tc.name).find("iced") != std::string::npos) t.b.Cell(2, 2)->icePresent = true;
    t.Pass(tc.mx, tc.my);
    EXPECT_EQ(t.T()->state, tc.state);
    // The board counts a trunk as closed while it is ready as well, until it really opens.
    EXPECT_EQ(t.b.board.trunkClosed, tc.state != 2);
    EXPECT_EQ(CM3TrunkItem::AnyOpening(t.b.board), tc.state == 2);
  }
}

TEST(M3Trunk, OpenedContentsLandInTheirCellsThenTheTrunkGoes) {
  TrunkBoard t("Coin=1x=0y=0Zhuk=1x=3y=3Item=2x=1y=1");
  int coinsBefore = t.b.board.totalCoins;
  // A coin inside the trunk belongs to the level's total from loading on, before it has been
  // delivered.
  EXPECT_EQ(coinsBefore, 1);
  t.Pass(-1, -1);
  t.Pass(1, 0);
  CM3TrunkItem* trunk = t.T();
  ASSERT_EQ(trunk->state, 2);
  EXPECT_EQ(t.services.samples, (std::vector<std::string>{"trunk_active.ogg", "trunk_activated.ogg"}));
  t.services.samples.clear();
  ASSERT_EQ(trunk->contents.size(), 3u);
  // Just the trunk is updated, so the figures stay put. The limit of 2000 steps, 40 s, is there
  // for a trunk that never finishes.
  for (int i = 0; i < 2000 && !trunk->marked; ++i) trunk->Update(0.02);
  for (const CM3TrunkContent& c : trunk->contents) EXPECT_EQ(c.state, 2);
  ASSERT_TRUE(trunk->marked);
  EXPECT_EQ(CM3Item::GetType(t.b.ItemAt(0, 0)), CM3Item::Coin);
  // This content goes into the cell's zhuk field and does not replace the item there.
  EXPECT_EQ(t.b.Cell(3, 3)->zhuk.state, 1);
  // The figure aimed at a trunk cell waits inside that trunk.
  ASSERT_NE(trunk->held, nullptr);
  EXPECT_EQ(trunk->held->kind, CM3Item::Standart);
  // Three contents make a single sound up to here. The figure still held inside adds its own when
  // it reaches the cell, as the last check shows.
  EXPECT_EQ(t.services.samples, (std::vector<std::string>{"item_from_trunk.ogg"}));
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 2; ++y) EXPECT_TRUE(t.b.ItemAt(x, y)->marked);
  // Its removal hands the figure to the cell.
  for (int i = 0; i < 200 && CM3Item::GetType(t.b.ItemAt(1, 1)) == CM3Item::Trunk; ++i) t.b.Cell(1, 1)->Update(0.02);
  EXPECT_EQ(CM3Item::GetType(t.b.ItemAt(1, 1)), CM3Item::Standart);
  EXPECT_EQ(t.services.samples.back(), "item_from_trunk.ogg");
}
