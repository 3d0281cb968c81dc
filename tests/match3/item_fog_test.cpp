// Item fog: a match beside the cloud clears it, a wall or a creature keeps
// it, and the item stays covered for 0.3 s after the clearing starts.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/engine_random.h"
#include "engine/quarn_wiring.h"
#include "tests/match3/m3_test_support.h"

namespace {

// A match mask handed to HitItemFog requests clearing of a fogged cell beside it, and
// UpdateItemFog then runs the clearing down over time. The first test tries each neighbour
// position and obstacle, then steps one cleared cloud through its timer. The second reseeds the
// generator and checks how AddItemFog turns its draw into a drift rate.
TEST(M3ItemFog, AMatchBesideClearsItAfterAMomentUnlessAWallOrCreatureStandsInTheWay) {
  struct Case {
    const char* name;
    int maskX, maskY;
    bool wall, zhuk, clears;
  } cases[] = {
      {"below", 1, 2, false, false, true},
      {"left", 0, 1, false, false, true},
      {"across a wall", 2, 1, true, false, false},
      {"diagonal", 2, 2, false, false, false},
      {"under a creature", 1, 0, false, true, false},
  };
  for (const Case& c : cases) {
    M3Board b;
    CellExtras extras = {{{1, 1}, "Fog=\"1\"" + std::string(c.wall ? " RightWall=\"1\"" : "")}};
    b.Load({"ABC", "BCA", "CAB"}, extras);
    CM3Cell* fog = b.Cell(1, 1);
    ASSERT_TRUE(fog->itemFogCovered && fog->itemFogged) << c.name;
    ASSERT_NE(fog->itemFogPs, nullptr);
    // These three rates are exact in binary, so comparing with == is sound.
    EXPECT_TRUE(fog->itemFogRate == 2.0 || fog->itemFogRate == 3.5 || fog->itemFogRate == 5.0) << fog->itemFogRate;
    if (c.zhuk) fog->zhuk.state = 1;

    M3Mask mask;
    std::memset(mask, 0, sizeof mask);
    mask[M3Index(1, 1)] = 1;  // its own cell plays no part
    mask[M3Index(c.maskX, c.maskY)] = 1;
    b.board.HitItemFog(mask);
    EXPECT_EQ(fog->itemFogClearRequested, c.clears) << c.name;
    if (!c.clears) continue;

    // The three steps add up to 0.1, 0.25 and 0.35 s, so only the last one passes the 0.3 s limit.
    fog->UpdateItemFog(0.1);
    EXPECT_EQ(b.services.CountSample("fog_disabled.ogg"), 1);
    fog->UpdateItemFog(0.15);
    EXPECT_TRUE(fog->itemFogCovered) << "still covered 0.25 s in";
    b.board.HitItemFog(mask);  // a second match while clearing changes nothing
    fog->UpdateItemFog(0.1);
    EXPECT_FALSE(fog->itemFogCovered);
    EXPECT_TRUE(fog->itemFogged) << "the fog never returns";
    EXPECT_EQ(b.services.CountSample("fog_disabled.ogg"), 1);
  }
}

TEST(M3ItemFog, OneDrawPicksTheCloudAndItsDrift) {
  M3Board b;
  b.Load({"ABC", "BCA", "CAB"});
  for (std::uint32_t seed : {1u, 7u, 99u, 2024u, 40000u}) {
    // Seeding must also restart the draw count, since each of the five rounds expects exactly one
    // draw.
    b.fq->Random_Seed(static_cast<int>(seed));
    b.board.AddItemFog(1, 1);
    EXPECT_EQ(Quarn_RandomDraws(), 1u);
    EXPECT_EQ(Quarn_RandomState(), EngineRandomStateAfter(seed, 1));
    // Going back to the same seed repeats the draw AddItemFog made: 0, 1 or 2 gives a rate of 2.0,
    // 3.5 or 5.0.
    EngineRandomSetState(seed);
    const int i = EngineRandomInt(0, 2);
    EXPECT_EQ(b.Cell(1, 1)->itemFogRate, 1.5 * i + 2.0) << seed;
  }
}

}  // namespace
