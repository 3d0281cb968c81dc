// Bomb buttons, bomb-button spaces and the bombs they launch.
#include <algorithm>

#include "match3/items/m3_bomb_bomb_button_item.h"
#include "match3/items/m3_bomb_button_item.h"
#include "match3/items/m3_item_services.h"
#include "match3/m3_projectile.h"
#include "tests/match3/m3_test_support.h"

namespace {

// A match beside a bomb button, or a hit on a bomb-button space, sends projectiles to the bombs of
// the same group, and a bomb that is reached blasts its neighbours. The tests run on a 6 x 6 board
// with the real item services, except that sounds are recorded by name instead of played. They
// follow that chain from trigger to flight to blast, then cover groups with no partner, covered
// buttons, freezing spaces and the shared glow.
struct SoundServices : CM3ItemServices {
  void PlaySample(const char* name, double) override { samples.push_back(name); }
  bool IsSamplePlaying(const char*) override { return false; }
  int Count(const std::string& n) const { return static_cast<int>(std::count(samples.begin(), samples.end(), n)); }
  std::vector<std::string> samples;
};

// Figures without lines on 6 x 6; the extras' cells lose their figures
// when they make an item.
struct Bombs {
  explicit Bombs(const CellExtras& extras) {
    std::vector<std::string> rows = {"ABCDAB", "CDABCD", "ABCDAB", "CDABCD", "ABCDAB", "CDABCD"};
    // Only attributes that make an item empty the drawn cell. A space such as BombButton="2"
    // contains neither name, so its figure stays on top of it.
    for (const auto& [pos, attrs] : extras)
      if (attrs.find("BombButtonItem") != std::string::npos || attrs.find("BombBombButton") != std::string::npos)
        rows[static_cast<size_t>(pos.second)][static_cast<size_t>(pos.first)] = '.';
    // The services are set before loading so that items created by the load already use them.
    b.board.services = &services;
    b.Load(rows, extras, 4);
    // A cell hit a moment ago ignores further hits, so every cell starts with its cool-down long
    // over.
    for (const std::unique_ptr<CM3Cell>& c : b.board.cells)
      if (c) c->timeSinceHit = 1;
    // Sounds from loading are dropped, so the counts in a test start at zero.
    services.samples.clear();
  }
  std::vector<std::pair<int, int>> FlightTargets() {
    std::vector<std::pair<int, int>> out;
    for (const auto& p : b.board.projectiles) out.push_back({p->targetColumn, p->targetRow});
    return out;
  }
  M3Board b;
  SoundServices services;
};

}  // namespace

TEST(M3BombButton, AMatchBesideTheButtonLaunchesItsGroupOnce) {
  Bombs t({{{1, 1}, "BombButtonItem=\"1\""},
           {{4, 4}, "BombBombButton=\"1\""},
           {{4, 1}, "BombBombButton=\"1\""},
           {{1, 4}, "BombBombButton=\"2\""},
           {{3, 3}, "RightWall=\"1\""}});
  // The matched cell lies directly below the button at (1, 1), with no wall between them.
  M3Mask mask = {};
  mask[M3Index(1, 2)] = 1;
  t.b.board.HitBombButtons(mask, M3HitCause::Match);
  EXPECT_TRUE(static_cast<CM3BombButtonItem*>(t.b.ItemAt(1, 1))->activated);
  // Rows outer: (4, 1) before (4, 4); the group-2 bomb stays.
  EXPECT_EQ(t.FlightTargets(), (std::vector<std::pair<int, int>>{{4, 1}, {4, 4}}));
  for (const auto& p : t.b.board.projectiles) EXPECT_EQ(p->kind, 11);
  EXPECT_EQ(t.services.Count("button_bomb_start.ogg"), 2);

  t.b.board.HitBombButtons(mask, M3HitCause::Match);
  EXPECT_EQ(t.b.board.projectiles.size(), 2u) << "bombs already targeted get no second flight";
  EXPECT_EQ(t.services.Count("button_bomb_start.ogg"), 4) << "the launch sound plays every time";
}

TEST(M3BombButton, WallsAndCoversKeepTheButtonQuiet) {
  struct Case {
    const char* name;
    std::string buttonExtra;
    int matchX, matchY;
  } cases[] = {
      {"a wall between", " RightWall=\"1\"", 2, 1},
      {"the button is frozen", "", 1, 2},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Bombs t({{{1, 1}, "BombButtonItem=\"2\"" + tc.buttonExtra}, {{4, 4}, "BombBombButton=\"2\""}});
    // The case with no extra attribute is the frozen one; the ice is set directly, so no frames
    // are needed to form it.
    if (tc.buttonExtra.empty()) t.b.Cell(1, 1)->icePresent = true;
    M3Mask mask = {};
    mask[M3Index(tc.matchX, tc.matchY)] = 1;
    t.b.board.HitBombButtons(mask, M3HitCause::Match);
    EXPECT_TRUE(t.b.board.projectiles.empty());
  }
}

TEST(M3BombButton, TheFlightLandsAndTheBombBlastsAPlus) {
  Bombs t({{{1, 1}, "BombButtonItem=\"1\""}, {{3, 3}, "BombBombButton=\"1\""}});
  auto* bomb = static_cast<CM3BombBombButtonItem*>(t.b.ItemAt(3, 3));
  // Launching the bomb directly leaves the button out of it; (1, 1) is only where the flight
  // starts.
  bomb->Launch(1, 1);
  ASSERT_EQ(t.b.board.projectiles.size(), 1u);
  // The cap of 600 frames, about 9.4 s, keeps a flight that never lands from hanging the test; the
  // next check then fails instead.
  for (int i = 0; i < 600 && !t.b.board.projectiles.empty(); ++i) t.b.board.UpdateEffects(1.0 / 64);
  EXPECT_TRUE(t.b.board.projectiles.empty());
  EXPECT_EQ(t.services.Count("button_bomb_explode.ogg"), 1);
  EXPECT_TRUE(bomb->marked) << "its own blast takes the bomb";
  for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 3}, {4, 3}, {3, 2}, {3, 4}})
    EXPECT_TRUE(t.b.ItemAt(x, y)->marked) << x << "," << y;
  // A diagonal neighbour is outside the plus.
  EXPECT_FALSE(t.b.ItemAt(2, 2)->marked);

  bomb->Launch(3, 3);
  EXPECT_TRUE(t.b.board.projectiles.empty()) << "no flight from the bomb's own cell";
}

TEST(M3BombButton, AButtonWithoutBombsMarksItself) {
  Bombs t({{{1, 1}, "BombButtonItem=\"1\""}, {{4, 4}, "BombBombButton=\"2\""}});
  // The only bomb is in group 2, so the group 1 button has nothing to launch and one update marks
  // it. The reverse does not hold: a bomb without a button stays.
  t.b.ItemAt(1, 1)->Update(1.0 / 64);
  EXPECT_TRUE(t.b.ItemAt(1, 1)->marked);
  t.b.ItemAt(4, 4)->Update(1.0 / 64);
  EXPECT_FALSE(t.b.ItemAt(4, 4)->marked);
}

TEST(M3BombButton, SpacesSetOffTheirGroupOrFreeze) {
  {
    Bombs t({{{0, 0}, "BombButton=\"2\""}, {{5, 5}, "BombButton=\"2\""}, {{2, 2}, "BombBombButton=\"2\""}});
    // A hit from nowhere on one corner is enough; the other space of group 2 is in the opposite
    // corner. Two spaces still give the single bomb just one flight.
    t.b.Cell(0, 0)->Hit(-1, -1, 0);
    EXPECT_TRUE(t.b.Cell(0, 0)->bombSpace.activated);
    EXPECT_TRUE(t.b.Cell(5, 5)->bombSpace.activated) << "every space of the group clears at once";
    ASSERT_EQ(t.b.board.projectiles.size(), 1u);
    EXPECT_EQ(t.FlightTargets()[0], std::make_pair(2, 2));
    // Set off, the spaces fade for a second and are spaces no more.
    t.b.Frames(60);
    // After 60 frames, 0.94 s have passed and about 0.06 of the fade is left; 8 more frames take
    // it past the full second.
    EXPECT_TRUE(t.b.Cell(5, 5)->bombSpace.active);
    EXPECT_LT(t.b.Cell(5, 5)->bombSpace.fade, 0.1);
    t.b.Frames(8);
    EXPECT_FALSE(t.b.Cell(5, 5)->bombSpace.active);
    EXPECT_FALSE(t.b.Cell(0, 0)->bombSpace.active);
  }
  {
    // No bomb belongs to group 3, so this space freezes its surroundings instead of launching.
    Bombs t({{{2, 2}, "BombButton=\"3\""}, {{2, 3}, "BombBombButton=\"1\""}, {{3, 2}, "Frozen=\"1\""}});
    t.b.Cell(3, 2)->icePresent = true;
    // Frozen="1" starts with ice still forming. Finishing it by hand means that iceForming, if
    // seen later, could only come from the space.
    t.b.Cell(3, 2)->iceForming = false;
    ActivateBombButtonSpace(*t.b.Cell(2, 2));
    EXPECT_EQ(t.services.Count("button_bomb_frozen.ogg"), 1);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {2, 1}, {1, 2}}) {
      EXPECT_TRUE(t.b.Cell(x, y)->iceForming) << x << "," << y;
      // No frame has run since the activation, so the forming time is still its full starting
      // value.
      EXPECT_DOUBLE_EQ(t.b.Cell(x, y)->iceFormingTime, 1.0);
    }
    EXPECT_FALSE(t.b.Cell(2, 3)->iceForming) << "a bomb's cell does not freeze";
    EXPECT_FALSE(t.b.Cell(3, 2)->iceForming) << "nor does an already frozen one";
    EXPECT_TRUE(t.b.board.projectiles.empty());
  }
}

TEST(M3BombButton, ThePulsingGroupsButtonAndBombsGlow) {
  Bombs t({{{1, 1}, "BombButtonItem=\"1\""}, {{4, 4}, "BombBombButton=\"1\""}, {{1, 4}, "BombBombButton=\"2\""}});
  for (const char* n : {"graph\\m3\\BombButton1.png", "graph\\m3\\Bomb1-1.png", "graph\\m3\\Bomb1-2.png",
                        "graph\\m3\\Bomb2-1.png", "graph\\m3\\Bomb2-2.png", "graph\\m3\\BombShadow.png"})
    t.b.fq->AddTexture(n, 128, 128);
  auto* mine = static_cast<CM3BombBombButtonItem*>(t.b.ItemAt(4, 4));
  auto* other = static_cast<CM3BombBombButtonItem*>(t.b.ItemAt(1, 4));
  // Only the button's group is on the board (bombs do not count): it pulses
  // after five seconds, and its bombs start their own glow after a wait.
  int frames = 0;
  while (t.b.board.bombPulse.state == 0 && frames < 64 * 6) t.b.Frames(1), ++frames;
  EXPECT_NEAR(frames / 64.0, 5.0, 2.0 / 64);
  EXPECT_EQ(t.b.board.bombPulse.group, 1);
  EXPECT_EQ(mine->pulseState, 1);
  // The lower bound gives way by one frame, in case the wait has already been counted down once.
  EXPECT_GE(mine->pulseValue, 0.2 - 1.0 / 64);
  EXPECT_LE(mine->pulseValue, 0.7);
  EXPECT_EQ(other->pulseState, 0);
  while (mine->pulseLevel < 0.5 && frames < 64 * 8) t.b.Frames(1), ++frames;
  ASSERT_GE(mine->pulseLevel, 0.5);

  auto drawnBy = [&](CM3Item* item) {
    t.b.fq->quads.clear();
    item->Render(9);
    std::vector<bool> adds;
    // A quad without the alpha-blend bit is drawn additively, which is how the glow is told from
    // the plain sprites: true means glow.
    for (const Quad& q : t.b.fq->quads) adds.push_back((q.blend & BLEND_ALPHABLEND) == 0);
    return adds;
  };
  EXPECT_EQ(drawnBy(mine), (std::vector<bool>{false, false, true})) << "shadow, bomb, glow";
  // The top byte of the colour is alpha. At a level of 0.5 it should be 0.25, or 63.75 of 255, so
  // one step of rounding is allowed. This must come before the next drawnBy, which clears the
  // quads.
  EXPECT_NEAR((t.b.fq->quads.back().v[0].col >> 24) / 255.0, mine->pulseLevel * 0.5, 1.0 / 255 + 1e-9);
  EXPECT_EQ(drawnBy(other), (std::vector<bool>{false, false})) << "the other group does not glow";
  // The button takes its glow from the board's pulse value, so setting that is enough: 0.8 * 0.3
  // gives an alpha of 0.24.
  t.b.board.bombPulse.value = 0.8;
  EXPECT_EQ(drawnBy(t.b.ItemAt(1, 1)), (std::vector<bool>{false, true})) << "the button glows with its group";
  EXPECT_NEAR((t.b.fq->quads.back().v[0].col >> 24) / 255.0, 0.8 * 0.3, 1.0 / 255 + 1e-9);
}
