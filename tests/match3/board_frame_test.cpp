// The board frame: straight pieces along outer sides, shortened where the
// outline turns inwards, corners at outward corners only; and the board
// description file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/texture.h"
#include "tests/match3/m3_test_support.h"

namespace {

const char* const kFrame[] = {"straight_border", "straight_shortl", "straight_shortlr", "straight_shortr",
                              "border_corner"};

class BoardFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : kFrame)
      b.fq->AddTexture(std::string("graph\\m3\\border\\") + n + ".png", n == kFrame[4] ? 30 : 128, n == kFrame[4] ? 20 : 32);
    b.board.LoadBoardDef();
  }
  // Pieces drawn by one RenderBoard, counted by picture name.
  std::map<std::string, int> Draw(const std::vector<std::string>& rows) {
    b.Load(rows);
    b.fq->quads.clear();
    b.board.RenderBoard(1.0);
    std::map<std::string, int> count;
    for (const Quad& q : b.fq->quads) count[Name(q.tex)]++;
    return count;
  }
  std::string Name(HTEXTURE t) {
    const CTexture* pics[5] = {b.board.straightPieces[0], b.board.straightPieces[1], b.board.straightPieces[2],
                               b.board.straightPieces[3], b.board.borderCorner};
    for (int i = 0; i < 5; ++i)
      if (pics[i] && pics[i]->tex == t) return kFrame[i];
    return "?";
  }
  // The quad whose first corner is at (x, y) relative to a cell, or null.
  const Quad* At(int cx, int cy, double dx, double dy) {
    double x, y;
    b.board.CellToScreen(cx, cy, &x, &y);
    for (const Quad& q : b.fq->quads)
      if (q.v[0].x == static_cast<float>(x + dx) && q.v[0].y == static_cast<float>(y + dy)) return &q;
    return nullptr;
  }
  M3Board b;
};

TEST_F(BoardFrameTest, ShapesGetTheirPiecesAndCorners) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::map<std::string, int> want;
  } cases[] = {
      {"single cell", {"A"}, {{"straight_border", 4}, {"border_corner", 4}}},
      {"corner to corner",
       {"A ", " B"},
       {{"straight_border", 4}, {"straight_shortl", 2}, {"straight_shortr", 2}, {"border_corner", 6}}},
      {"L shape",
       {"A ", "BC"},
       {{"straight_border", 6}, {"straight_shortl", 1}, {"straight_shortr", 1}, {"border_corner", 5}}},
      // The middle cell's top is shortened at both ends and drawn twice.
      {"notch", {"A C", "BDE"}, {{"straight_border", 9}, {"straight_shortl", 1}, {"straight_shortr", 1},
                                  {"straight_shortlr", 2}, {"border_corner", 6}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Draw(c.rows), c.want) << c.name;
}

TEST_F(BoardFrameTest, PiecesSitAndTurnAwayFromTheCell) {
  Draw({"A"});
  const CTexture* s = b.board.straightPieces[0];
  const Quad* top = At(0, 0, -1, -11);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->v[2].x - top->v[0].x, 64);  // half the picture
  EXPECT_EQ(top->v[2].y - top->v[0].y, 16);
  EXPECT_EQ(top->v[0].tx, s->u0);
  EXPECT_EQ(top->v[0].ty, s->v0);
  EXPECT_EQ(top->v[0].col, 0xFFFFFFFFu);
  EXPECT_EQ(top->blend, BLEND_ALPHABLEND);
  // Right side: turned a quarter clockwise, the picture's top edge outwards.
  const Quad* right = At(0, 0, 64 - 3, -1);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->v[2].x - right->v[0].x, 16);
  EXPECT_EQ(right->v[2].y - right->v[0].y, 64);
  EXPECT_EQ(right->v[0].tx, s->u0);
  EXPECT_EQ(right->v[0].ty, s->v1);
  EXPECT_EQ(right->v[1].ty, s->v0);
  // Bottom: half a turn; left: a quarter counter-clockwise.
  const Quad* bottom = At(0, 0, -1, 64 - 3);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->v[0].tx, s->u1);
  EXPECT_EQ(bottom->v[0].ty, s->v1);
  const Quad* left = At(0, 0, -11, -1);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->v[0].tx, s->u1);
  EXPECT_EQ(left->v[0].ty, s->v0);
  // Corners at fixed offsets, full size; the turned ones swap their sides.
  const Quad* tr = At(0, 0, 59, -15);
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(tr->v[2].x - tr->v[0].x, 20);
  EXPECT_EQ(tr->v[2].y - tr->v[0].y, 30);
  EXPECT_NE(At(0, 0, 59, 59), nullptr);

  // A scatter that leaves the level fades the frame with it.
  b.board.scatter.running = true;
  b.board.scatter.time = 0.75;
  b.fq->quads.clear();
  b.board.RenderBoard(1.0);
  ASSERT_FALSE(b.fq->quads.empty());
  EXPECT_EQ(b.fq->quads[0].v[0].col >> 24, 64u);
}

TEST_F(BoardFrameTest, TheDescriptionSetsCellsOriginAndTileSets) {
  for (const char* n : {"t1.png", "g1.png", "s1.png", "m1.png", "t2.png"}) b.fq->AddTexture(std::string("graph\\m3\\border\\") + n, 64, 64);
  b.fq->AddFile("graph\\m3\\border\\board_def.xml",
                R"(<Board><Layout CellW="60" CellOriginX="12.5"/>)"
                R"(<set n="1" tile="t1.png" glow="g1.png" selected="s1.png" mouse_highlight="m1.png"/>)"
                R"(<set n="2" tile="t2.png" selected="s1.png" mouse_highlight="m1.png"/>)"
                R"(<set n="3" tile="t2.png" glow="g1.png" selected="s1.png" mouse_highlight="m1.png"/></Board>)");
  b.board.CellH = 70;
  b.board.LoadBoardDef();
  EXPECT_EQ(b.board.CellW, 60);
  EXPECT_EQ(b.board.CellH, 70) << "an absent attribute keeps the value";
  EXPECT_EQ(b.board.originX, 12.5);
  EXPECT_NE(b.board.tileSets[0][0], nullptr);
  EXPECT_NE(b.board.tileSets[0][3], nullptr);
  for (CTexture* t : b.board.tileSets[1]) EXPECT_EQ(t, nullptr) << "a set without its glow is skipped";
}

}  // namespace
