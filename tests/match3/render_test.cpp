// The board's own drawing: the dim quad's strength through the intro, fade
// and scatter, the tiles alternating like a chessboard, what each cell draws
// on its layers, and the bomb groups' pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/texture.h"
#include "match3/m3_effects.h"
#include "tests/match3/m3_test_support.h"
#include "tests/support/psi_fixture.h"

namespace {

// Checks what the board draws by reading the quads that the fake engine records. The first two
// tests look at raw quads: the dim quad's alpha and the tile pictures. LayerTest registers a
// picture for everything a cell can draw, renders one layer at a time and turns the quads into
// Drawn records that are compared in order. The last test watches the bomb pulse over simulated
// time, at 64 frames a second. Quads must be cleared before each render, since the engine keeps
// adding to the same list.
TEST(M3Render, TheDimQuadFollowsTheIntroFadeAndScatter) {
  struct Case {
    const char* name;
    bool intro, restart;
    double introTime;
    int fadeState;
    double fade;
    bool scatter, scatterRestart;
    double scatterTime;
    // Full strength is 102, which is 0.4 of 255. Half-way through the intro gives 51; a board fade
    // of 0.25, or a scatter with 0.25 of its time left, gives 25.5, rounded to 26. A restart
    // leaves the strength at 102 in both the intro and the scatter.
    unsigned alpha;
  } cases[] = {
      {"shown", false, false, 0, 0, 1, false, false, 0, 102},
      {"half-way intro", true, false, 0.5, 0, 1, false, false, 0, 51},
      {"restart intro keeps it", true, true, 0.5, 0, 1, false, false, 0, 102},
      {"board fading", false, false, 0, 1, 0.25, false, false, 0, 26},
      {"leaving", false, false, 0, 0, 1, true, false, 0.75, 26},
      {"restarting keeps it", false, false, 0, 0, 1, true, true, 0.75, 102},
  };
  for (const Case& c : cases) {
    // A new board for each case, so that no intro, fade or scatter state carries over.
    M3Board b;
    b.board.intro.running = c.intro;
    b.board.intro.restart = c.restart;
    b.board.intro.time = c.introTime;
    b.board.fade.boardState = c.fadeState;
    b.board.fade.board = c.fade;
    b.board.scatter.running = c.scatter;
    b.board.scatter.restart = c.scatterRestart;
    b.board.scatter.time = c.scatterTime;
    b.fq->quads.clear();
    b.board.Render();  // no level: the dim quad alone
    ASSERT_EQ(b.fq->quads.size(), 1u) << c.name;
    const Quad& q = b.fq->quads[0];
    // The top byte of the vertex colour is the alpha. Vertex 2 is the corner opposite vertex 0, so
    // its position shows that the quad reaches the far end of the 1024 x 768 screen.
    EXPECT_EQ(q.v[0].col >> 24, c.alpha) << c.name;
    EXPECT_EQ(q.v[2].x, 1024);
    EXPECT_EQ(q.v[2].y, 768);
  }
}

// A cell takes the first set when x + y is even and the second when it is odd, so (0, 0) and (1,
// 1) share a picture. The 128-pixel pictures are drawn 64 wide, one pixel in from the cell's
// corner.
TEST(M3Render, TilesAlternateBetweenTheTwoSets) {
  M3Board b;
  b.fq->AddTexture("graph\\m3\\border\\a.png", 128, 128);
  b.fq->AddTexture("graph\\m3\\border\\b.png", 128, 128);
  b.fq->AddFile("graph\\m3\\border\\board_def.xml",
                R"(<B><set n="1" tile="a.png" glow="a.png" selected="a.png" mouse_highlight="a.png"/>)"
                R"(<set n="2" tile="b.png" glow="b.png" selected="b.png" mouse_highlight="b.png"/></B>)");
  b.board.LoadBoardDef();
  b.Load({"AB", "CD"});
  ASSERT_NE(b.board.tileSets[0][0], nullptr);
  const HTEXTURE one = b.board.tileSets[0][0]->tex, two = b.board.tileSets[1][0]->tex;
  // If both sets had the same texture, the comparison in the loop would pass whatever the cells
  // drew.
  ASSERT_NE(one, two);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      b.fq->quads.clear();
      b.Cell(x, y)->Render(1);
      ASSERT_EQ(b.fq->quads.size(), 1u);
      EXPECT_EQ(b.fq->quads[0].tex, (x + y) % 2 ? two : one) << x << "," << y;
      double cx, cy;
      b.board.CellToScreen(x, y, &cx, &cy);
      EXPECT_EQ(b.fq->quads[0].v[0].x, static_cast<float>(cx + 1));
      EXPECT_EQ(b.fq->quads[0].v[2].x - b.fq->quads[0].v[0].x, 64) << "half size";
    }
}

}  // namespace

namespace {

// One drawn quad as the tests read it: the picture, its top-left corner
// relative to a cell's corner, its alpha and whether it adds.
struct Drawn {
  std::string picture;
  int cellX, cellY;
  double dx, dy;
  double alpha = -1;  // -1: not checked
  bool additive = false;
};

// Lets failure messages show the quads in words. It sits in the namespace of Drawn so that the
// test library's printer finds it by argument lookup, also for a whole vector.
std::ostream& operator<<(std::ostream& o, const Drawn& d) {
  return o << d.picture << " at cell " << d.cellX << "," << d.cellY << " +(" << d.dx << "," << d.dy << ")"
           << (d.additive ? " adding" : "") << " alpha " << d.alpha;
}

// Particles of these descriptions stand still where they were fired and
// draw a 4 x 4 quad of their own picture with its corner there.
std::string StillPsi(const std::string& picture) { return StillParticlesPsi(picture, 200, 5); }

// Shared setup for the layer tests: a board whose pictures and particle descriptions all exist, a
// way to read one layer as a list, and a comparison of such lists.
class LayerTest : public ::testing::Test {
 protected:
  // The fake files have to be registered before LoadBoardDef and LoadResources run at the end,
  // because a picture that is absent at that time leaves its slot null and the layer would then
  // draw nothing for it.
  void SetUp() override {
    // Every picture the cells draw on their own layers, each its own size.
    for (const char* name :
         {"graph\\m3\\Button1.png", "graph\\m3\\Button2.png", "graph\\m3\\IceBomb\\IceBombCenter.png",
          "graph\\m3\\IceBomb\\SnowTop.png", "graph\\m3\\IceBomb\\SnowLeft.png", "graph\\m3\\IceBomb\\SnowRight.png",
          "graph\\m3\\IceBomb\\SnowBottom.png", "graph\\m3\\DisableFire.png", "graph\\m3\\border\\white_square.png",
          "graph\\m3\\border\\iFace_mainTile_Cannon.png", "graph\\m3\\ToggleButtonSpace1on.png",
          "graph\\m3\\ToggleButtonSpace2on.png", "graph\\m3\\border\\iFace_mainTile_blocker_01.png",
          "graph\\m3\\border\\iFace_mainTile_blocker_02.png", "graph\\m3\\border\\AlphaBlendGemBlocker.png",
          "graph\\m3\\border\\t.png", "graph\\m3\\border\\s.png"})
      b.fq->AddTexture(name, 64, 64);
    // Both tile sets use the same pictures, so the expected lists need not follow the chessboard.
    // The selected picture differs, which lets the selection be told from a plain tile.
    b.fq->AddFile("graph\\m3\\border\\board_def.xml",
                  R"(<B><set n="1" tile="t.png" glow="t.png" selected="s.png" mouse_highlight="t.png"/>)"
                  R"(<set n="2" tile="t.png" glow="t.png" selected="s.png" mouse_highlight="t.png"/></B>)");
    // Each particle description draws a picture named after it.
    for (const char* psi :
         {"disable_fire1", "disable_fire2", "button1-1", "button1-2", "button2-1", "button2-2", "activator_red",
          "activator_blue", "ice_bomb", "button1-clear-1", "button1-clear-2", "cells_on_fire_1", "cells_on_fire_2",
          "black_fog", "bonus_explosion2-1", "bonus_explosion2-2", "cannon_fuse1", "cannon_fuse2",
          "toggle_button_ps1"}) {
      // Naming the picture after the description means that a drawn quad tells which particle
      // system it came from.
      const std::string picture = std::string("particles\\") + psi + ".png";
      b.fq->AddTexture(picture, 4, 4);
      b.fq->AddFile(std::string("particles\\") + psi + ".psi", StillPsi(picture));
    }
    b.fq->AddTexture("particles\\fog.png", 4, 4);
    // The three fog descriptions share one picture, so the expected quad is the same whichever of
    // them a cell uses.
    for (int i = 1; i <= 3; ++i)
      b.fq->AddFile("particles\\item_fog" + std::to_string(i) + ".psi", StillPsi("particles\\fog.png"));
    b.board.LoadBoardDef();
    b.board.LoadResources();
  }

  // What one layer draws, a run of equal quads (one system's particles)
  // read as one.
  std::vector<Drawn> Layer(int layer) {
    // Drops the quads of earlier renders, so that the list holds this layer alone.
    b.fq->quads.clear();
    b.board.RenderLayer(layer);
    std::vector<Drawn> out;
    for (const Quad& q : b.fq->quads) {
      float x = q.v[0].x, y = q.v[0].y;
      // Takes the smallest x and y over the four vertices, so the corner found does not depend on
      // the vertex order or on a turned quad.
      for (const auto& v : q.v) x = std::min(x, v.x), y = std::min(y, v.y);
      // The cell whose corner is nearest above and left of the quad's centre.
      Drawn d;
      // The lookup is guarded by count because indexing the map with an unknown handle would add
      // an entry to it.
      d.picture = b.fq->textures.count(q.tex) ? b.fq->textures[q.tex].name : "";
      // A quad adds its colour when the alpha-blend bit is absent from its blend mode.
      d.additive = (q.blend & BLEND_ALPHABLEND) == 0;
      d.alpha = (q.v[0].col >> 24) / 255.0;
      // The 16 pixels keep a quad that overhangs its cell's corner in that cell. The fire mark
      // starts at -11: -11 + 16 = 5 stays in the cell, whereas -11 alone would fall into the
      // column before. A particle at 32 gives 48, still below the 64-pixel width.
      d.cellX = static_cast<int>(std::floor((x + 16 - b.board.originX) / b.board.CellW));
      d.cellY = static_cast<int>(std::floor((y + 16 - b.board.originY) / b.board.CellH));
      double cx, cy;
      b.board.CellToScreen(d.cellX, d.cellY, &cx, &cy);
      d.dx = x - cx;
      d.dy = y - cy;
      // Merges a quad into the one just before it when everything read from it is equal. Equal
      // quads with something else between them stay separate, which is how the ice centre drawn
      // before and after the snow shows up twice in its expected list.
      if (!out.empty() && out.back().picture == d.picture && out.back().dx == d.dx && out.back().dy == d.dy &&
          out.back().cellX == d.cellX && out.back().cellY == d.cellY && out.back().additive == d.additive &&
          out.back().alpha == d.alpha)
        continue;
      out.push_back(d);
    }
    return out;
  }

  static void ExpectDrawn(const std::vector<Drawn>& got, const std::vector<Drawn>& want, const char* name) {
    // The sizes must agree before the loop indexes both lists. A failed ASSERT returns from this
    // helper alone, so the caller goes on with its next case.
    ASSERT_EQ(got.size(), want.size()) << name << ": " << ::testing::PrintToString(got);
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << name << " #" << i << ": " << got[i]);
      EXPECT_EQ(got[i].picture, want[i].picture);
      EXPECT_EQ(got[i].cellX, want[i].cellX);
      EXPECT_EQ(got[i].cellY, want[i].cellY);
      EXPECT_NEAR(got[i].dx, want[i].dx, 0.01);
      EXPECT_NEAR(got[i].dy, want[i].dy, 0.01);
      EXPECT_EQ(got[i].additive, want[i].additive);
      // A negative alpha in the expected record means that the case does not care. Otherwise one
      // step of the 8-bit colour is allowed as rounding.
      if (want[i].alpha >= 0) {
        EXPECT_NEAR(got[i].alpha, want[i].alpha, 1 / 255.0 + 1e-9);
      }
    }
  }

  // One board serves all the cases of a test; the test library builds a new fixture object for
  // each test.
  M3Board b;
};

constexpr double kCentre = 32;  // a particle system fired at the centre of a 64-pixel cell

TEST_F(LayerTest, EachCellLayerDrawsItsPicturesWhereAndInTheOrderItShould) {
  const std::string P = "particles\\", G = "graph\\m3\\";
  struct Case {
    const char* name;
    CellExtras extras;
    // Runs after the level is loaded, to set state that the level attributes cannot give or to let
    // frames pass. Particle systems need those frames before they have anything to draw.
    std::function<void(M3Board&)> setUp;
    int layer;
    // Listed in drawing order, which goes column by column: (0, 0), (0, 1), (1, 0), (1, 1). On
    // layer 1 each cell finishes its tile and whatever lies on it before the next cell starts, so
    // a button stands right after its own tile. Tiles and blockers sit one pixel in from the
    // corner, buttons right on it.
    std::vector<Drawn> drawn;
  } cases[] = {
      {"a red bomb-button space: tile, then its button",
       {{{1, 1}, "BombButton=\"1\""}},
       nullptr,
       1,
       {{G + "border\\t.png", 0, 0, 1, 1}, {G + "border\\t.png", 0, 1, 1, 1}, {G + "border\\t.png", 1, 0, 1, 1},
        {G + "border\\t.png", 1, 1, 1, 1}, {G + "Button1.png", 1, 1, 0, 0, 1.0}}},
      {"the space of the pulsing group glows",
       {{{0, 0}, "BombButton=\"2\""}},
       [](M3Board& m) { m.board.bombPulse.group = 2, m.board.bombPulse.value = 0.5; },
       1,
       {{G + "border\\t.png", 0, 0, 1, 1}, {G + "Button2.png", 0, 0, 0, 0, 1.0},
        {G + "Button2.png", 0, 0, 0, 0, 0.15, true}, {G + "border\\t.png", 0, 1, 1, 1},
        {G + "border\\t.png", 1, 0, 1, 1}, {G + "border\\t.png", 1, 1, 1, 1}}},
      {"a closed cell shows its group's blocker over the tile",
       {{{1, 0}, "ToggleButtonSpace=\"2\""}},
       nullptr,
       1,
       {{G + "border\\t.png", 0, 0, 1, 1}, {G + "border\\t.png", 0, 1, 1, 1}, {G + "border\\t.png", 1, 0, 1, 1},
        {G + "border\\iFace_mainTile_blocker_02.png", 1, 0, 1, 1}, {G + "border\\t.png", 1, 1, 1, 1}}},
      {"a cannon's fuse and the flash of its shot",
       {},
       [](M3Board& m) {
         m.Cell(0, 1)->fuseCell = true;
         // The flash takes its alpha from the first timer, so 0.5 here is drawn as 0.5, while the
         // cannon below it stays at full strength.
         m.Cell(0, 1)->fuseTimers[0] = 0.5;
       },
       2,
       {{G + "border\\iFace_mainTile_Cannon.png", 0, 1, 1, 1, 1.0},
        {G + "border\\white_square.png", 0, 1, 1, 1, 0.5, true}}},
      {"a cell fire cannot enter: its mark",
       {{{1, 0}, "DisableFire=\"1\""}},
       nullptr,
       4,
       {{G + "DisableFire.png", 1, 0, -11, -10}}},
      {"a cell fire cannot enter: its two systems",
       {{{1, 0}, "DisableFire=\"1\""}},
       [](M3Board& m) { m.Frames(4); },
       5,
       {{P + "disable_fire1.png", 1, 0, kCentre, kCentre}, {P + "disable_fire2.png", 1, 0, kCentre, kCentre}}},
      {"an ice space: its centre, snow on the neighbours there are, the centre again",
       {{{0, 1}, "BombButton=\"3\""}},
       nullptr,
       6,
       {{G + "IceBomb\\IceBombCenter.png", 0, 1, 0, 0}, {G + "IceBomb\\SnowTop.png", 0, 0, 0, 0},
        {G + "IceBomb\\SnowRight.png", 1, 1, 0, 0}, {G + "IceBomb\\IceBombCenter.png", 0, 1, 0, 0}}},
      {"a red space: its button and its two systems",
       {{{1, 1}, "BombButton=\"1\""}},
       [](M3Board& m) { m.Frames(4); },
       6,
       {{G + "Button1.png", 1, 1, 0, 0}, {P + "button1-1.png", 1, 1, kCentre, kCentre},
        {P + "button1-2.png", 1, 1, kCentre, kCentre}}},
      {"a space set off: fading, and its clear effects at full strength",
       {{{1, 1}, "BombButton=\"1\""}},
       [](M3Board& m) {
         // Sets up by hand a space that has just gone off. Its two usual systems are removed and
         // the clear effects are put in their place, so what is drawn later can be told apart by
         // picture. After half a second the button is at 0.5, but the clear effects do not follow
         // that fade.
         CM3Cell& c = *m.Cell(1, 1);
         c.bombSpace.activated = true;
         c.bombSpace.fade = 1.0;
         c.bombSpace.ps[0].reset();
         c.bombSpace.ps[1].reset();
         c.bombSpace.clearPs[0] = M3FirePsAtCell("particles\\button1-clear-1.psi", c);
         c.bombSpace.clearPs[1] = M3FirePsAtCell("particles\\button1-clear-2.psi", c);
         m.Frames(32);  // half its fade
       },
       6,
       {{G + "Button1.png", 1, 1, 0, 0, 0.5}, {P + "button1-clear-1.png", 1, 1, kCentre, kCentre, 1.0},
        {P + "button1-clear-2.png", 1, 1, kCentre, kCentre, 1.0}}},
      {"the selection over a bomb-button space is faint",
       {{{1, 0}, "BombButton=\"1\""}},
       [](M3Board& m) { m.board.selection.active = true, m.board.selection.x = 1, m.board.selection.y = 0; },
       7,
       {{G + "border\\s.png", 1, 0, -2, -2, 0.2}}},
      {"burning cells, column by column",
       {},
       [](M3Board& m) {
         // The cells are lit in the opposite order to the one expected, so the result shows that
         // drawing follows the columns and not the order of ignition.
         for (auto [x, y] : {std::pair{1, 0}, std::pair{0, 1}}) {
           CM3Cell* c = m.Cell(x, y);
           c->fireIgnitionPending = true;
           // Shorter than one frame of 1/64 s, so the fire is due within the first of the four
           // frames.
           c->fireIgnitionDelay = 0.01;
           c->fireIgnitionSteps = 2;
         }
         m.Frames(4);
       },
       10,
       {{P + "cells_on_fire_1.png", 0, 1, kCentre, kCentre}, {P + "cells_on_fire_2.png", 0, 1, kCentre, kCentre},
        {P + "cells_on_fire_1.png", 1, 0, kCentre, kCentre}, {P + "cells_on_fire_2.png", 1, 0, kCentre, kCentre}}},
      {"item fog",
       {{{1, 1}, "Fog=\"1\""}},
       [](M3Board& m) { m.Frames(4); },
       27,
       {{P + "fog.png", 1, 1, kCentre, kCentre}}},
      {"a closed cell's cover and its pulsing gem",
       {{{0, 1}, "ToggleButtonSpace=\"1\""}},
       nullptr,
       28,
       {{G + "ToggleButtonSpace1on.png", 0, 1, 0, 0, 1.0},
        {G + "border\\AlphaBlendGemBlocker.png", 0, 1, 0, 0, 0.35, true}}},
      {"an opened cell's cover fades with its presence",
       {{{0, 1}, "ToggleButtonSpace=\"2\""}},
       [](M3Board& m) {
         // Eight frames take off 3 * 8 / 64 = 0.375, so 0.99 becomes 0.615. The gem's alpha is 0.7
         // * presence * 0.5, which gives the 0.35 of the fully closed cell above and about 0.215
         // here.
         m.Cell(0, 1)->toggleSpace.presence = 0.99;
         m.Frames(8);  // 3 per second: 0.615 left
       },
       28,
       {{G + "ToggleButtonSpace2on.png", 0, 1, 0, 0, 0.615},
        {G + "border\\AlphaBlendGemBlocker.png", 0, 1, 0, 0, 0.7 * 0.615 * 0.5, true}}},
      {"the hit effect of a blast",
       {},
       [](M3Board& m) {
         m.Cell(1, 0)->timeSinceHit = 1;  // past the cool-down of the last hit
         m.Cell(1, 0)->Hit(0, 1, 0.5);
         // With no delay left, the effect starts inside the two frames that follow.
         m.Cell(1, 0)->hitDelay = 0;
         m.Frames(2);
       },
       29,
       {{P + "bonus_explosion2-1.png", 1, 0, kCentre, kCentre},
        {P + "bonus_explosion2-2.png", 1, 0, kCentre, kCentre}}},
      {"a fuse's systems",
       {},
       [](M3Board& m) {
         // Without its systems a fuse cell has no particles to show, so they are fired by hand
         // along with the flag.
         CM3Cell& c = *m.Cell(0, 0);
         c.fuseCell = true;
         c.fusePs[0] = M3FirePsAtCell("particles\\cannon_fuse1.psi", c);
         c.fusePs[1] = M3FirePsAtCell("particles\\cannon_fuse2.psi", c);
         m.Frames(2);
       },
       29,
       {{P + "cannon_fuse1.png", 0, 0, kCentre, kCentre}, {P + "cannon_fuse2.png", 0, 0, kCentre, kCentre}}},
      {"black fog, and a space's third system where there is none",
       {{{0, 0}, "BlackFog=\"1\""}, {{1, 1}, "BombButton=\"1\""}},
       [](M3Board& m) { m.Frames(4); },
       34,
       {{P + "black_fog.png", 0, 0, kCentre, kCentre, 1.0}, {P + "activator_red.png", 1, 1, kCentre, kCentre, 1.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.Load({"AB", "CD"}, c.extras);
    // Cases that need nothing beyond their level pass nullptr, and calling an empty std::function
    // would throw.
    if (c.setUp) c.setUp(b);
    ExpectDrawn(Layer(c.layer), c.drawn, c.name);
  }
}

// Counts pulse starts by watching the state go from 0 to 1 between two frames. Waiting plus pulse
// takes 6.2 s, so 18 s holds three starts and the next one, at 23.6 s, stays outside.
TEST_F(LayerTest, BombGroupsPulseInTurnEveryFiveSeconds) {
  // A red space and a blue space: the groups take turns.
  b.Load({"AB", "CD"}, {{{0, 0}, "BombButton=\"1\""}, {{1, 1}, "BombButton=\"2\""}});
  // One frame has to run before the board knows which groups are present.
  b.Frames(1);
  EXPECT_EQ(b.board.bombPulse.groupsSeen, 2);
  std::vector<int> groups;
  for (int f = 0; f < 64 * 18; ++f) {
    const int before = b.board.bombPulse.state;
    b.Frames(1);
    if (before == 0 && b.board.bombPulse.state == 1) groups.push_back(b.board.bombPulse.group);
    EXPECT_GE(b.board.bombPulse.value, 0.0);
    EXPECT_LE(b.board.bombPulse.value, 1.0);
  }
  // A pulse starts after 5 s of waiting and lasts 1.2 s (0.2 s up, 1 s
  // down): at 5, 11.2 and 17.4 s.
  EXPECT_EQ(groups, (std::vector<int>{2, 1, 2}));

  // One group alone pulses every time.
  M3Board one;
  one.Load({"AB"}, {{{0, 0}, "BombButton=\"1\""}});
  int pulses = 0;
  // 13 s covers the starts at 5 and 11.2 s and ends before the one at 17.4 s, hence two pulses.
  for (int f = 0; f < 64 * 13; ++f) {
    const int before = one.board.bombPulse.state;
    one.Frames(1);
    if (before == 0 && one.board.bombPulse.state == 1) {
      ++pulses;
      EXPECT_EQ(one.board.bombPulse.group, 1);
    }
  }
  EXPECT_EQ(pulses, 2);
}

}  // namespace
