// Torches and the fire life of cells.
#include <algorithm>

#include "match3/items/m3_fire_source_item.h"
#include "match3/items/m3_item_services.h"
#include "tests/match3/m3_test_support.h"
#include "tests/support/psi_fixture.h"

namespace {

// Follows fire on a small board, both in a single cell and through the torches that cause it. Fire
// loads the board with recording sound services, and Run advances one cell's fire in steps of 1/64
// second. Moves are counted separately by TickFireCountdowns, so a test can let time pass without
// using up moves, and the other way round.
struct SoundServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  // A sample counts as playing from its first play until the list is cleared.
  bool IsSamplePlaying(const char* name) override { return Count(name) > 0; }
  int Count(const std::string& n) const { return static_cast<int>(std::count(samples.begin(), samples.end(), n)); }
  std::vector<std::string> samples;
};

// Flames that burn until stopped; their particles live a second.
const std::string kEndlessPsi = StillParticlesPsi("particles\\spark.png");

struct Fire {
  explicit Fire(const CellExtras& extras) {
    b.fq->AddTexture("particles\\spark.png", 4, 4);
    b.fq->AddFile("particles\\cells_on_fire_1.psi", kEndlessPsi);
    b.fq->AddFile("particles\\cells_on_fire_2.psi", kEndlessPsi);
    std::vector<std::string> rows = {"ABCDAB", "CDABCD", "ABCDAB"};
    // Cells with extras are emptied first, because a figure would win over a coin in the same
    // cell. The position is column, row, while the strings are indexed by row first.
    for (const auto& [pos, attrs] : extras) rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    b.board.services = &services;
    b.Load(rows, extras, 4);
    // Forgets the sounds of loading, so the tests count only their own.
    services.samples.clear();
  }
  void Run(CM3Cell* c, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 64) UpdateCellFire(*c, 1.0 / 64);
  }
  M3Board b;
  SoundServices services;
};

}  // namespace

TEST(M3Fire, ACellIgnitesBurnsItsMovesAndDies) {
  Fire t({});
  CM3Cell* c = t.b.Cell(2, 1);
  c->fireIgnitionPending = true;
  c->fireIgnitionDelay = 0.2;
  c->fireIgnitionSteps = 2;
  c->fireIgnitionGeneration = 3;
  t.Run(c, 0.1);
  EXPECT_EQ(c->fireState, 0);
  // Run rounds up to whole steps: 7 and then 8 steps make 15/64, about 0.23 s, just past the delay
  // of 0.2.
  t.Run(c, 0.12);
  ASSERT_EQ(c->fireState, 1);
  EXPECT_EQ(c->fireMovesLeft, 2);
  EXPECT_EQ(c->fireGeneration, 3);
  EXPECT_EQ(t.services.Count("FireAppears.ogg"), 1);

  t.b.board.TickFireCountdowns();
  EXPECT_EQ(c->fireMovesLeft, 1);
  t.b.board.flow.levelTime = 200;
  t.b.board.TickFireCountdowns();
  EXPECT_EQ(c->fireMovesLeft, 1) << "after 180 s fires no longer burn down";
  t.b.board.flow.levelTime = 10;
  t.b.board.TickFireCountdowns();
  EXPECT_EQ(c->fireMovesLeft, 0);
  t.Run(c, 0.9);
  EXPECT_EQ(c->fireState, 1) << "a second after the last move";
  t.Run(c, 0.2);
  EXPECT_EQ(c->fireState, 2);
  // The particles live one second, so 1.5 s outlasts the fading flames.
  t.Run(c, 1.5);
  EXPECT_EQ(c->fireState, 0) << "out once the flames have faded";
}

TEST(M3Fire, TorchesGoOnceNoFrozenCoinIsLeft) {
  for (bool frozenCoin : {false, true}) {
    SCOPED_TRACE(frozenCoin);
    CellExtras extras = {{{1, 1}, "FireSource=\"1\""}};
    // Coin 6 is the frozen coin that keeps the torch in place.
    if (frozenCoin) extras[{4, 1}] = "Coin=\"6\"";
    Fire t(extras);
    CM3Item* torch = t.b.ItemAt(1, 1);
    ASSERT_EQ(CM3Item::GetType(torch), CM3Item::FireSource);
    EXPECT_EQ(t.services.TorchSteps(torch), 2);
    t.b.board.Update(1.0 / 64);
    EXPECT_EQ(torch->marked, !frozenCoin);
    EXPECT_EQ(t.b.board.fire.phase, frozenCoin ? 0 : 2);
  }
}

TEST(M3Fire, AWideFireThatWentOutLengthensTheTorches) {
  Fire t({{{1, 1}, "FireSource=\"1\""}, {{4, 1}, "Coin=\"6\""}});
  auto* torch = static_cast<CM3FireSourceItem*>(t.b.ItemAt(1, 1));
  t.b.board.fire.reach = 16;
  t.b.Cell(3, 2)->fireState = 1;
  torch->Update(1.0 / 64);
  EXPECT_EQ(torch->stepsToFireOff, 2) << "not while something burns";
  t.b.Cell(3, 2)->fireState = 0;
  torch->Update(1.0 / 64);
  EXPECT_EQ(torch->stepsToFireOff, 4);
  // The reach is used up when the torch grows from 2 to 4 steps.
  EXPECT_EQ(t.b.board.fire.reach, 0);
}
