// The city changes file: changes, trails and objects with defaults, overfull lists, level queries, element looks.
#include "game/city/house_changes.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "tests/support/fake_quarn.h"

namespace {

// Changes 1..3 at levels 3, 7 and 12, with element ranges 100, 200, 300.
CHouseChanges ThreeChanges() {
  CHouseChanges ch;
  EXPECT_TRUE(ch.Read(R"(<ElementsList>
      <Change num="1" level="3" startId="100"/>
      <Change num="2" level="7" startId="200"/>
      <Change num="3" level="12" startId="300"/>
    </ElementsList>)",
                      nullptr));
  return ch;
}

TEST(HouseChanges, ReadsChangesTrailsAndObjectsWithTheirDefaults) {
  FakeQuarnScope fq;
  std::vector<std::pair<int, int>> checked;
  CHouseChanges ch;
  ASSERT_TRUE(ch.Read(R"(<Other num="9"/>
    <ElementsList>
      <Change num="2" level="5" startId="200" title="Bridge" when_ready="Scene2">
        <Trail time="0.5" color="0xFF0000" x="10" y="20"><Object id="251"/><Skip id="7"/><Object id="252"/></Trail>
        <Note/>
        <Trail/>
      </Change>
      <Change num="4" level="200" startId="400"/>
      <Change num="5" startId="500"/>
      <Change num="31" level="9"/>
      <Change level="9"/>
    </ElementsList>
    <ElementsList><Change num="6" level="0" startId="600"/></ElementsList>)",
                      [&](int num, int level) { checked.emplace_back(num, level); }));
  const CHouseChange& c = ch[1];
  EXPECT_EQ(c.level, 5);
  EXPECT_EQ(c.startId, 200);
  EXPECT_EQ(c.title, "Bridge");
  EXPECT_EQ(c.when_ready, "Scene2");
  EXPECT_TRUE(c.trails[0].active);
  EXPECT_DOUBLE_EQ(c.trails[0].time, 0.5);
  EXPECT_EQ(c.trails[0].colour, 0xFF0000u);
  EXPECT_EQ(c.trails[0].x, 10);
  EXPECT_EQ(c.trails[0].y, 20);
  EXPECT_EQ(c.trails[0].objectIds[0], 251);
  EXPECT_EQ(c.trails[0].objectIds[1], 252);
  EXPECT_EQ(c.trails[0].objectIds[2], 0);
  // Defaults of a bare trail, and the slot after it stays empty.
  EXPECT_TRUE(c.trails[1].active);
  EXPECT_EQ(c.trails[1].colour, 0x50DD70u);
  EXPECT_EQ(c.trails[1].time, 0);
  EXPECT_FALSE(c.trails[2].active);
  // 200 and an absent level both mean none; an explicit 0 is stored (and checked).
  EXPECT_EQ(ch[3].level, 0);
  EXPECT_EQ(ch[3].startId, 400);
  EXPECT_EQ(ch[4].level, 0);
  EXPECT_EQ(ch[5].startId, 600);
  EXPECT_EQ(checked, (std::vector<std::pair<int, int>>{{2, 5}, {6, 0}}));
  // Numbers outside 1..30 have no record: nothing else was written.
  EXPECT_EQ(ch[0].startId, 0);
  EXPECT_EQ(ch[29].level, 0);
}

TEST(HouseChanges, OverfullTrailsAndObjectsAreSkippedAndAReReadStartsEmpty) {
  FakeQuarnScope fq;
  std::string xml = R"(<ElementsList><Change num="1" startId="100">)";
  for (int t = 0; t < 21; ++t) xml += "<Trail time=\"" + std::to_string(t) + "\"/>";
  xml += "</Change><Change num=\"2\" startId=\"200\"><Trail>";
  for (int o = 1; o <= 22; ++o) xml += "<Object id=\"" + std::to_string(200 + o) + "\"/>";
  xml += "</Trail></Change></ElementsList>";
  CHouseChanges ch;
  ASSERT_TRUE(ch.Read(xml.c_str(), nullptr));
  EXPECT_DOUBLE_EQ(ch[0].trails[19].time, 19);
  EXPECT_EQ(ch[1].trails[0].objectIds[19], 220);
  EXPECT_FALSE(fq->log.empty());

  // A broken or missing file empties what an earlier read filled.
  EXPECT_FALSE(ch.Read("<ElementsList><Change num=\"1\"", nullptr));
  EXPECT_EQ(ch[0].startId, 0);
  EXPECT_FALSE(ch[0].trails[0].active);
  EXPECT_FALSE(ch.Read(nullptr, nullptr));
}

TEST(HouseChanges, LevelQueries) {
  const CHouseChanges ch = ThreeChanges();
  struct Case { int level, found, lastFinished, nextIndex; } cases[] = {
      {1, 0, 0, 0}, {3, 1, 0, 0}, {4, 0, 1, 1}, {5, 0, 1, 1}, {7, 2, 1, 1},
      {8, 0, 2, 2}, {12, 3, 2, 2}, {13, 0, 3, -1}, {200, 0, 3, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ch.FindByLevel(c.level), c.found) << c.level;
    EXPECT_EQ(ch.LastFinished(c.level), c.lastFinished) << c.level;
    EXPECT_EQ(ch.NextIndex(c.level), c.nextIndex) << c.level;
  }
  // No record with level 0 is ever found by level.
  EXPECT_EQ(ch.FindByLevel(0), 0);
}

TEST(HouseChanges, LevelsToTheNextChangeCountMatch3EntriesBothEndsIncluded) {
  const CHouseChanges ch = ThreeChanges();
  // Positions 5 and 6 are side games; every other one a match-3 level.
  const std::set<int> sideGames = {5, 6};
  auto match3 = [&](int p) { return sideGames.count(p) == 0; };
  struct Case { int current, expected; } cases[] = {
      {3, 1},   // on the change's own level
      {4, 2},   // 4, (5, 6), 7
      {1, 3},   // 1, 2, 3
      {8, 5},   // 8..12
      {13, 0},  // no change ahead
  };
  for (const Case& c : cases) EXPECT_EQ(ch.LevelsToNext(c.current, match3), c.expected) << c.current;
  EXPECT_EQ(ch.LevelsToNext(7, [](int) { return false; }), 0);
}

TEST(HouseChanges, ElementLooksFollowTheFinishedChanges) {
  const CHouseChanges ch = ThreeChanges();
  // With change 1 finished: its "after" look, the "before" look of the rest.
  struct Case { int id, lastFinished; bool shown; } cases[] = {
      {100, 1, false}, {149, 1, false}, {150, 1, true}, {199, 1, true},
      {200, 1, true},  {249, 1, true},  {250, 1, false}, {299, 1, false},
      {100, 0, true},  {150, 0, false}, {350, 3, true},  {349, 3, false},
      {400, 3, false},  // belongs to no change: hidden
  };
  for (const Case& c : cases) EXPECT_EQ(ch.ElementShown(c.id, c.lastFinished), c.shown) << c.id;
  EXPECT_EQ(ch.ChangeOfElement(299), 1);
  EXPECT_EQ(ch.ChangeOfElement(99), -1);
}

TEST(HouseChanges, TheElementSearchStopsAtTheFirstChangeWithoutStartId) {
  CHouseChanges ch;
  ASSERT_TRUE(ch.Read(R"(<ElementsList><Change num="1" startId="100"/><Change num="3" startId="300"/></ElementsList>)",
                      nullptr));
  EXPECT_EQ(ch.ChangeOfElement(120), 0);
  EXPECT_EQ(ch.ChangeOfElement(320), -1);  // change 2 has no range, so change 3 is never reached
}

}  // namespace
