// The drawn cursor and the wide-screen borders: which pictures it needs, when
// the system arrow shows, where the pointer lands, and how the sides and the
// bars cover what lies outside the game space.
#include "game/app/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/resource_manager.h"
#include "game/app/settings.h"
#include "tests/support/fake_quarn.h"

namespace {

const char kPointer[] = "graph\\cursor.png";
const char kSide1[] = "graph\\iface\\IFACE_side_pattern_01.png";
const char kSide2[] = "graph\\iface\\IFACE_side_pattern_02.png";

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_settings_ = g_Settings;
    saved_cache_ = g_ResourceManager;
    saved_cursor_ = g_Cursor;
    g_Settings = &settings;
    g_ResourceManager = &cache;
    g_Cursor = &cursor;
  }
  void TearDown() override {
    g_Settings = saved_settings_;
    g_ResourceManager = saved_cache_;
    g_Cursor = saved_cursor_;
  }
  // The pointer picture is 42x55 in a 64x64 surface; the side strips 40 and 64 wide.
  void AddPictures(bool pointer = true, bool side1 = true, bool side2 = true) {
    if (pointer) fq->AddTexture(kPointer, 42, 55, 64, 64);
    if (side1) fq->AddTexture(kSide1, 40, 768);
    if (side2) fq->AddTexture(kSide2, 64, 768);
  }
  bool SystemCursorHidden() { return fq->bools[QUARN_HIDECURSOR]; }
  // The quads drawn by one Render.
  std::vector<Quad> RenderOnce() {
    fq->quads.clear();
    cursor.Render();
    return fq->quads;
  }

  FakeQuarnScope fq;
  CSettings settings;
  CResourceManager cache;
  CCursor cursor;

 private:
  CSettings* saved_settings_ = nullptr;
  CResourceManager* saved_cache_ = nullptr;
  CCursor* saved_cursor_ = nullptr;
};

TEST_F(CursorTest, InitNeedsAllThreePicturesAndHidesTheArrowOnlyForADrawnCursor) {
  struct Case {
    const char* name;
    bool pointer, side1, side2, custom;
    bool ok, hidden;
  };
  const Case cases[] = {
      {"all pictures", true, true, true, true, true, true},
      {"setting off", true, true, true, false, true, false},
      {"no pointer picture", false, true, true, true, false, false},
      {"no side strip", true, false, true, true, false, true},
      {"no outer strip", true, true, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeQuarnScope fresh;
    CResourceManager freshCache;
    g_ResourceManager = &freshCache;
    if (c.pointer) fresh->AddTexture(kPointer, 42, 55);
    if (c.side1) fresh->AddTexture(kSide1, 40, 768);
    if (c.side2) fresh->AddTexture(kSide2, 64, 768);
    settings.CustomCursor = c.custom;
    CCursor cur;
    EXPECT_EQ(cur.Init(), c.ok);
    EXPECT_EQ(fresh->bools[QUARN_HIDECURSOR], c.hidden);
    // The sizes are set whatever was found.
    EXPECT_EQ(cur.width, 42);
    EXPECT_EQ(cur.height, 55);
    EXPECT_EQ(cur.hotX, 8);
    EXPECT_EQ(cur.hotY, 0);
    g_ResourceManager = &cache;
  }
}

TEST_F(CursorTest, TheSettingSwitchesTheSystemArrow) {
  AddPictures();
  ASSERT_TRUE(cursor.Init());
  EXPECT_TRUE(SystemCursorHidden());
  settings.SetCustomCursor(false);
  EXPECT_FALSE(SystemCursorHidden());
  settings.SetCustomCursor(true);
  EXPECT_TRUE(SystemCursorHidden());
}

TEST_F(CursorTest, SizeAndHotSpotFollowTheScreenScale) {
  AddPictures();
  cursor.Init();
  fq->ints[QUARN_SCREENWIDTH] = 1280;
  fq->ints[QUARN_SCREENHEIGHT] = 1024;
  cursor.UpdateScale();
  EXPECT_EQ(cursor.width, 52);   // 42 x 1.25, truncated
  EXPECT_EQ(cursor.height, 73);  // 55 x 4/3, truncated
  EXPECT_EQ(cursor.hotX, 10);
  EXPECT_EQ(cursor.hotY, 0);
}

TEST_F(CursorTest, ThePointerFollowsTheMouseWhileItIsOverTheWindow) {
  AddPictures();
  ASSERT_TRUE(cursor.Init());
  fq->mouse_x = 100;
  fq->mouse_y = 200;
  cursor.Update(1.0f / 64);
  std::vector<Quad> drawn = RenderOnce();
  ASSERT_EQ(drawn.size(), 1u);
  const Quad& q = drawn[0];
  const float xs[4] = {92, 134, 134, 92}, ys[4] = {200, 200, 255, 255};
  const float us[4] = {0, 42.0f / 64, 42.0f / 64, 0}, vs[4] = {0, 0, 55.0f / 64, 55.0f / 64};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q.v[i].x, xs[i]) << i;
    EXPECT_EQ(q.v[i].y, ys[i]) << i;
    EXPECT_EQ(q.v[i].tx, us[i]) << i;
    EXPECT_EQ(q.v[i].ty, vs[i]) << i;
    EXPECT_EQ(q.v[i].col, 0xFFFFFFFFu);
    EXPECT_EQ(q.v[i].z, 0.0f);
  }
  EXPECT_EQ(q.tex, cache.GetTexture(kPointer)->tex);
  EXPECT_EQ(q.blend, BLEND_ALPHABLEND);

  // Out of the window: hidden at once, and the last position is kept.
  fq->mouse_over = false;
  fq->mouse_x = 500;
  cursor.Update(1.0f / 64);
  EXPECT_FALSE(cursor.visible);
  EXPECT_EQ(cursor.x, 100);
  EXPECT_TRUE(RenderOnce().empty());

  // The setting off: the system arrow instead.
  fq->mouse_over = true;
  cursor.Update(1.0f / 64);
  settings.CustomCursor = false;
  EXPECT_TRUE(RenderOnce().empty());
}

TEST_F(CursorTest, WideScreenSidesAreCoveredOutToTheMargin) {
  AddPictures();
  ASSERT_TRUE(cursor.Init());
  const HTEXTURE side1 = cache.GetTexture(kSide1)->tex, side2 = cache.GetTexture(kSide2)->tex;
  cursor.Update(0);

  // 1920x1080 in wide screen: a margin of 175 game pixels, three outer tiles a side.
  fq->wide_margin = 175;
  std::vector<Quad> drawn = RenderOnce();
  ASSERT_EQ(drawn.size(), 1u + 8u);
  EXPECT_EQ(drawn[0].tex, cache.GetTexture(kPointer)->tex);  // the pointer first, the borders over it
  struct Strip {
    HTEXTURE tex;
    float x0, x1;
    bool mirrored;
  };
  const Strip strips[] = {
      {side1, -40, 0, false},       {side2, -103, -39, false},   {side2, -167, -103, false},
      {side2, -231, -167, false},   {side1, 1024, 1064, true},   {side2, 1062, 1126, true},
      {side2, 1126, 1190, true},    {side2, 1190, 1254, true},
  };
  for (size_t i = 0; i < std::size(strips); ++i) {
    SCOPED_TRACE(i);
    const Quad& q = drawn[i + 1];
    const Strip& s = strips[i];
    EXPECT_EQ(q.tex, s.tex);
    EXPECT_EQ(q.v[0].x, s.x0);
    EXPECT_EQ(q.v[1].x, s.x1);
    EXPECT_EQ(q.v[0].y, 0.0f);
    EXPECT_EQ(q.v[2].y, 768.0f);
    // The picture's right edge lies against the game area on both sides.
    EXPECT_EQ(q.v[0].tx, s.mirrored ? 1.0f : 0.0f);
    EXPECT_EQ(q.v[1].tx, s.mirrored ? 0.0f : 1.0f);
    EXPECT_EQ(q.blend, BLEND_ALPHABLEND);
    EXPECT_EQ(q.v[0].col, 0xFFFFFFFFu);
  }
  EXPECT_EQ(cursor.borderMargin, 175);

  // Whatever the margin, the strips reach it on both sides.
  settings.CustomCursor = false;
  for (int margin : {1, 40, 41, 104, 105, 300, 421}) {
    SCOPED_TRACE(margin);
    fq->wide_margin = margin;
    drawn = RenderOnce();
    ASSERT_FALSE(drawn.empty());
    float left = 0, right = 1024;
    for (const Quad& q : drawn) {
      left = std::min({left, q.v[0].x, q.v[1].x});
      right = std::max({right, q.v[0].x, q.v[1].x});
    }
    EXPECT_LE(left, -margin);
    EXPECT_GE(right, 1024 + margin);
    EXPECT_EQ(drawn.size(), margin > 40 ? 2u + 2u * static_cast<size_t>((margin - 40) / 64 + 1) : 2u);
  }
}

TEST_F(CursorTest, TallModesGetBlackBarsAndWindowsNothing) {
  AddPictures();
  ASSERT_TRUE(cursor.Init());
  settings.CustomCursor = false;
  fq->wide_margin = -30;  // 1280x1024
  std::vector<Quad> drawn = RenderOnce();
  ASSERT_EQ(drawn.size(), 2u);
  const float tops[2] = {-30, 768};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(drawn[i].tex, 0u);
    EXPECT_EQ(drawn[i].v[0].x, 0.0f);
    EXPECT_EQ(drawn[i].v[1].x, 1024.0f);
    EXPECT_EQ(drawn[i].v[0].y, tops[i]);
    EXPECT_EQ(drawn[i].v[2].y, tops[i] + 30);
    EXPECT_EQ(drawn[i].v[0].col, 0xFF000000u);
  }
  EXPECT_EQ(cursor.borderMargin, 0);  // only positive margins are kept

  fq->wide_margin = 0;
  EXPECT_TRUE(RenderOnce().empty());
}

TEST_F(CursorTest, MissingStripsLeaveTheSidesUndrawn) {
  AddPictures(true, true, false);
  EXPECT_FALSE(cursor.Init());
  settings.CustomCursor = false;
  fq->wide_margin = 175;
  EXPECT_TRUE(RenderOnce().empty());
  fq->wide_margin = -30;
  EXPECT_EQ(RenderOnce().size(), 2u);  // the bars need no picture
}

}  // namespace
