// Drawing picture sets: off-screen pictures skipped, offsets, scale, alpha, flashes, buttons, sliders, texts, masks.
#include <gtest/gtest.h>

#include <memory>

#include "gui/pictures/pictures_set.h"
#include "tests/gui/gui_test_support.h"

namespace {

// Each test adds elements to a set that has no listener and is already fully shown, then reads
// back the quads the fake engine recorded, in drawing order.
class PicturesSetRenderTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    set = std::make_unique<CPicturesSet>(nullptr, 0);
    // A time of 0 puts the fade level at 1 at once, so the alpha bytes come from the elements
    // alone unless a test changes the level.
    set->FadeIn(0);
  }
  void Draw() {
    // Quads pile up in the fake engine; without this, counts and indexes would still include
    // earlier renders.
    fq->quads.clear();
    set->Render();
  }
  static std::uint32_t AlphaByte(const Quad& q) { return q.v[0].col >> 24; }
  std::unique_ptr<CPicturesSet> set;
};

TEST(PicturesSetDrawingHelpers, RenderRectAndCountTextLines) {
  // This test runs without the fixture, so it puts up a fake engine of its own.
  FakeQuarnScope fq;
  RenderRect(10, 20, 30, 40, 0x80FF0000u);
  ASSERT_EQ(fq->quads.size(), 1u);
  const Quad& q = fq->quads[0];
  // The last two numbers are a width and a height: 10 + 30 = 40 and 20 + 40 = 60, with the corners
  // clockwise from the top left.
  const float want[4][2] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q.v[i].x, want[i][0]);
    EXPECT_EQ(q.v[i].y, want[i][1]);
    EXPECT_EQ(q.v[i].col, 0x80FF0000u);
    EXPECT_EQ(q.v[i].z, 0);
  }
  EXPECT_EQ(q.tex, 0u);
  EXPECT_EQ(q.blend, BLEND_ALPHABLEND);

  // The count is one more than the number of line breaks, so a trailing break opens another line:
  // three breaks give 4. Null and empty text give 0.
  struct { const char* text; int lines; } cases[] = {
      {nullptr, 0}, {"", 0}, {"a", 1}, {"a\nb", 2}, {"\n", 2}, {"a\n\nb\n", 4}};
  for (const auto& c : cases) EXPECT_EQ(CountTextLines(c.text), c.lines) << (c.text ? c.text : "null");
}

TEST_F(PicturesSetRenderTest, PicturesWhollyOutsideTheGameSpaceAreSkipped) {
  CTexture* t = Pic("p.png", 40, 20);
  // The picture is 40 by 20. At x = -39 one pixel still reaches in, at -41 none does; at y = -20
  // the bottom edge lies exactly on 0 and the picture is still drawn.
  struct { double x, y; bool drawn; } cases[] = {
      {1023, 0, true}, {1024, 0, false}, {0, 767, true}, {0, 768, false},
      {-39, 0, true},  {-41, 0, false},  {0, -20, true}, {0, -21, false},
  };
  set->AddTexture(t, 1, 0, 0, 0);
  for (const auto& c : cases) {
    set->SetElementPos(1, c.x, c.y);
    Draw();
    EXPECT_EQ(fq->quads.size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST_F(PicturesSetRenderTest, PicturesTakeOffsetsScaleAlphaAndFlashes) {
  CTexture* t = Pic("p.png", 40, 20);
  // The ghost draws nothing itself; it is the anchor whose 100, 50 is added to element 1.
  set->AddGhost(0, 2, 100, 50, 0);
  set->AddTexture(t, 1, 10, 20, 0);
  set->SetElementAnchor(1, 2);
  set->SetOrigin(1, 2);
  set->SetElementScale(1, 0.5);
  set->SetElementScaleFromCentre(1, true);
  // The two alphas multiply: 0.5 * 0.5 * 255 = 63.75, which rounds to 64.
  set->SetElementAlpha(1, 0.5);
  set->SetElementAlphaMultiplier(1, 0.5);
  Draw();
  ASSERT_EQ(fq->quads.size(), 1u);
  // 10 + 100 + 1 + (40 - 20) / 2, 20 + 50 + 2 + (20 - 10) / 2
  EXPECT_FLOAT_EQ(fq->quads[0].v[0].x, 121);
  EXPECT_FLOAT_EQ(fq->quads[0].v[0].y, 77);
  EXPECT_FLOAT_EQ(fq->quads[0].v[2].x, 141);
  EXPECT_EQ(AlphaByte(fq->quads[0]), 64u);

  // Shift: offset (dx, dy) * (1 - t)^2 on the shift clock.
  set->SetElementShift(1, 100, 0, 0, 1);
  set->SetShiftClock(false, 1);
  // Halfway along, the offset is 100 * 0.5 * 0.5 = 25, which moves the left edge from 121 to 146.
  set->shiftClock = 0.5;
  Draw();
  EXPECT_FLOAT_EQ(fq->quads[0].v[0].x, 146);

  // A flash adds additive copies while it runs.
  set->SetElementShift(1, 0, 0, 0, 0);
  set->FadeInElementFlash(1, 1, 0.5, 0.5, 2);
  Step(*set, 0.25);
  Draw();
  ASSERT_EQ(fq->quads.size(), 3u);
  EXPECT_EQ(fq->quads[1].blend, 0);
  EXPECT_EQ(AlphaByte(fq->quads[1]), 128u);

  // Cropped pictures are drawn unscaled, by fractions.
  set->SetElementCrop(1, 0.25, 0.75, 0, 1);
  Draw();
  ASSERT_EQ(fq->quads.size(), 1u);
  EXPECT_FLOAT_EQ(fq->quads[0].v[0].x, 10 + 100 + 1 + 10);
  EXPECT_FLOAT_EQ(fq->quads[0].v[1].x, 10 + 100 + 1 + 30);
}

TEST_F(PicturesSetRenderTest, ButtonsGlowOnlyWhenActiveAndCarryTheirTitle) {
  CTexture* normal = Pic("n.png", 40, 20);
  CTexture* glow = Pic("g.png", 40, 20);
  CTexture* title = Pic("t.png", 10, 10);
  set->AddButton(100, 100, normal, 1, glow, title, 105, 103, nullptr, -1, -1, -1, -1, 0);
  // Written directly to get a half-lit glow without hovering. The glow goes over the normal
  // picture and under the title.
  set->GetElement(1)->glow = 0.5;
  Draw();
  ASSERT_EQ(fq->quads.size(), 3u);
  EXPECT_EQ(fq->quads[0].tex, normal->tex);
  EXPECT_EQ(fq->quads[1].tex, glow->tex);
  EXPECT_EQ(AlphaByte(fq->quads[1]), 128u);
  EXPECT_EQ(fq->quads[2].tex, title->tex);
  EXPECT_FLOAT_EQ(fq->quads[2].v[0].x, 105);

  set->SetElementActive(1, false);  // no inactive picture: the normal one, no glow
  Draw();
  ASSERT_EQ(fq->quads.size(), 2u);
  EXPECT_EQ(fq->quads[0].tex, normal->tex);
  EXPECT_EQ(fq->quads[1].tex, title->tex);
}

TEST_F(PicturesSetRenderTest, SlidersFillTheirBarAndFadeTheKnobTwice) {
  CTexture* bar = Pic("bar.png", 200, 10);
  CTexture* knob = Pic("knob.png", 20, 20);
  // The bar is filled over its full width, 100 + 200 * 0.25 = 150, while the knob travels between
  // margins of 20 at both ends.
  set->AddSlider(100, 100, bar, -10, -5, knob, 20, 1, 0);
  set->SetElementValue(1, 0.25);
  set->FadeIn(0);
  // The bar takes the level once, 255 * 0.5 = 128 rounded; the knob takes it twice, 255 * 0.25 =
  // 64 rounded.
  set->fadeLevel = 0.5;
  Draw();
  ASSERT_EQ(fq->quads.size(), 2u);
  EXPECT_FLOAT_EQ(fq->quads[0].v[1].x, 150);
  EXPECT_EQ(AlphaByte(fq->quads[0]), 128u);
  // (200 - 40) * 0.25 + 100 + 20 - 10
  EXPECT_FLOAT_EQ(fq->quads[1].v[0].x, 150);
  EXPECT_FLOAT_EQ(fq->quads[1].v[0].y, 95);
  EXPECT_EQ(AlphaByte(fq->quads[1]), 64u);
}

TEST_F(PicturesSetRenderTest, TextsAlignInTheirBoxAndStackLines) {
  char word[] = "abcde";
  const double w = font->GetTextWidth(word, 1);
  // -20000 marks a side that is not set. With both sides the text is centred, with one it leans on
  // that side, and with none it starts at 0.
  struct { double x1, x2; double left; } cases[] = {
      {100, 300, 200 - w / 2},
      {-20000, 300, 300 - w},
      {100, -20000, 100},
      {-20000, -20000, 0},
  };
  set->AddText(font, word, 1, 0, 10, 0, -20000, 0);
  for (const auto& c : cases) {
    CPicturesSet::Element* e = set->GetElement(1);
    // The left side is kept in the element's x and the right side in its box, so both have to
    // change.
    e->x = c.x1;
    e->box.right = c.x2;
    Draw();
    ASSERT_EQ(fq->quads.size(), 5u);
    EXPECT_FLOAT_EQ(fq->quads[0].v[0].x, std::floor(c.left)) << c.x1 << " " << c.x2;
    EXPECT_FLOAT_EQ(fq->quads[0].v[0].y, 10);
  }

  // Two lines: 20 + 20 + 4 (font spacing) + 2 (line space) = 46 high,
  // centred between 100 and 200; the second line 26 below the first.
  char two[] = "ab\nabc";
  set->AddText(font, two, 2, 100, 100, 300, 200, 0);
  set->SetElementLineSpace(2, 2);
  set->RemoveElement(1);
  Draw();
  ASSERT_EQ(fq->quads.size(), 5u);
  // 100 + (100 - 46) / 2 = 127. The line break draws no quad, so quad 2 is the first letter of the
  // second line.
  EXPECT_FLOAT_EQ(fq->quads[0].v[0].y, 127);
  EXPECT_FLOAT_EQ(fq->quads[2].v[0].y, 153);
  EXPECT_FLOAT_EQ(fq->quads[0].v[0].x, std::floor(200 - font->GetTextWidth("ab", 1) / 2));
  EXPECT_FLOAT_EQ(fq->quads[2].v[0].x, std::floor(200 - font->GetTextWidth("abc", 1) / 2));

  // Wrapping to the box width breaks at spaces.
  char wide[] = "aaaa bbbb";
  set->AddText(font, wide, 3, 0, 0, 60, -20000, 0);
  set->SetElementTextWrap(3, true);
  set->RemoveElement(2);
  Draw();
  ASSERT_EQ(fq->quads.size(), 8u);
  // Eight letters give eight quads and the space gives none, so quad 4 is the first "b".
  EXPECT_GT(fq->quads[4].v[0].y, fq->quads[0].v[0].y);
  EXPECT_STREQ(set->GetElementText(3), "aaaa bbbb");  // the element's text is untouched
}

TEST_F(PicturesSetRenderTest, MasksChecksSequencesAndTheCallback) {
  // The callback captures nothing, so it reaches its data through statics. They outlive a run of
  // the test and are therefore set again below.
  static int calls = 0;
  static std::size_t quadsAtCall = 0;
  static FakeQuarn* fake = nullptr;
  fake = &fq.get();
  calls = 0;
  CTexture* on = Pic("on.png", 10, 10);
  CTexture* off = Pic("off.png", 10, 10);
  set->AddMask(0.5, 1, 0);
  // A check box starts checked, so its first picture is drawn until it is unchecked below.
  set->AddCheckbox(0, 0, on, 2, off, -1, -1, -1, -1, 0);
  auto seq = std::make_unique<CPicturesSet::SequenceInfo>();
  seq->frames = {on, off};
  seq->frameCount = 2;
  seq->currentFrame = 1;
  set->AddSequence(std::move(seq), 3, 5, 5, 0);
  set->AddTouch(4, 0, 0, 100, 100);
  set->AddGhost(0, 5, 0, 0, 0);
  set->SetRenderCallback([] {
    ++calls;
    quadsAtCall = fake->quads.size();
  });
  Draw();
  ASSERT_EQ(fq->quads.size(), 3u);
  EXPECT_EQ(fq->quads[0].tex, 0u);
  EXPECT_EQ(AlphaByte(fq->quads[0]), 128u);
  EXPECT_FLOAT_EQ(fq->quads[0].v[2].x, 1024);
  EXPECT_EQ(fq->quads[1].tex, on->tex);
  EXPECT_EQ(fq->quads[2].tex, off->tex);
  EXPECT_EQ(calls, 1);
  // All three quads were there already, so the callback runs after the elements are drawn.
  EXPECT_EQ(quadsAtCall, 3u);

  set->SetElementChecked(2, false);
  Draw();
  EXPECT_EQ(fq->quads[1].tex, off->tex);
}

}  // namespace
