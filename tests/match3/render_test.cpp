// The board's own drawing: the dim quad's strength through the intro, fade
// and scatter, and the tiles alternating like a chessboard.
#include <gtest/gtest.h>

#include <string>

#include "framework/texture.h"
#include "tests/match3/m3_test_support.h"

namespace {

TEST(M3Render, TheDimQuadFollowsTheIntroFadeAndScatter) {
  struct Case {
    const char* name;
    bool intro, restart;
    double introTime;
    int fadeState;
    double fade;
    bool scatter, scatterRestart;
    double scatterTime;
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
    M3Board b;
    b.board.introRunning = c.intro;
    b.board.restartIntro = c.restart;
    b.board.introTime = c.introTime;
    b.board.boardFadeState = c.fadeState;
    b.board.boardFade = c.fade;
    b.board.scatterRunning = c.scatter;
    b.board.scatterRestart = c.scatterRestart;
    b.board.scatterTime = c.scatterTime;
    b.fq->quads.clear();
    b.board.Render();  // no level: the dim quad alone
    ASSERT_EQ(b.fq->quads.size(), 1u) << c.name;
    const Quad& q = b.fq->quads[0];
    EXPECT_EQ(q.v[0].col >> 24, c.alpha) << c.name;
    EXPECT_EQ(q.v[2].x, 1024);
    EXPECT_EQ(q.v[2].y, 768);
  }
}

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
