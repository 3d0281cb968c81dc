// The standard widgets in a real main window: their state machines, what
// they send to the window's sink, and what they draw.
#include <gtest/gtest.h>

#include <memory>

#include "gui/widgets/button_widget.h"
#include "gui/widgets/check_box_widget.h"
#include "gui/widgets/edit_box_widget.h"
#include "gui/widgets/gui_command_sink.h"
#include "gui/gui_effect_flags.h"
#include "gui/widgets/image_widget.h"
#include "gui/widgets/label_widget.h"
#include "gui/render_queue.h"
#include "gui/widgets/selection_list_widget.h"
#include "gui/widgets/slider_widget.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "tests/gui/gui_test_support.h"

namespace {

struct Sink : CGUICommandSink {
  std::vector<std::pair<int, int>> got;  // (widget, event)
  void OnCommand(int, int widget, int event, CWidgetWnd*) override { got.emplace_back(widget, event); }
};

class StandardWidgetsTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    g_RenderQueue = &queue;
    g_WidgetManager = &manager;
    wnd = manager.CreateMainWindow();
    wnd->sink = &sink;
  }
  void TearDown() override {
    manager.DestroyAll();
    g_WidgetManager = nullptr;
    g_RenderQueue = nullptr;
    GuiTest::TearDown();
  }
  template <class W>
  W* Add(int id, int x, int y, int w, int h) {
    auto* widget = new W();
    widget->id = id;
    widget->x = x;
    widget->y = y;
    widget->w = w;
    widget->h = h;
    return widget;
  }
  template <class W>
  W* Adopt(W* w) {
    wnd->AddWidget(std::unique_ptr<CWidget>(w));  // made by Add, owned by the window from here
    return w;
  }
  static void Frames(CWidget* w, double seconds, bool top = true) {
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n; ++i) w->Update(1.0f / 64, top);
  }

  CRenderQueue queue;
  CWidgetManager manager;
  CWidgetMainWnd* wnd = nullptr;
  Sink sink;
};

TEST_F(StandardWidgetsTest, AButtonClicksOnceTheFadeIntoItsPressedPictureHasShown) {
  auto* b = Add<CButtonWidget>(5, 100, 100, 40, 20);
  b->normal = Pic("n.png", 40, 20);
  b->light = Pic("l.png", 40, 20);
  b->press = Pic("p.png", 40, 20);
  Adopt(b);
  b->OnMouseDown(110, 110);
  b->OnMouseUp(110, 110);
  EXPECT_EQ(b->state, CButtonWidget::kPressIn);
  Frames(b, 0.171875);  // 11 steps: still fading
  EXPECT_TRUE(sink.got.empty());
  fq->dual_quads.clear();
  b->Render();
  ASSERT_EQ(fq->dual_quads.size(), 1u);
  EXPECT_EQ(fq->dual_quads[0].tex1, b->light->tex);
  EXPECT_EQ(fq->dual_quads[0].tex2, b->press->tex);
  EXPECT_EQ(fq->dual_quads[0].v[0].col >> 24, 243u);  // trunc(0.171875 / 0.18 * 255 + 0.5)
  Frames(b, 1.0 / 64);
  EXPECT_EQ(sink.got, (std::vector<std::pair<int, int>>{{5, EVT_CLICKED}}));
  EXPECT_EQ(b->state, CButtonWidget::kPressOut);

  // Pressing again during the press-out turns back from where it stands.
  Frames(b, 0.0625);
  b->OnMouseDown(110, 110);
  EXPECT_EQ(b->state, CButtonWidget::kPressIn);
  EXPECT_NEAR(b->timer, 0.18 - 0.0625, 1e-9);
  Frames(b, 1);
  EXPECT_EQ(sink.got.size(), 2u);
  EXPECT_EQ(b->state, CButtonWidget::kNormal);

  // Without fades the states show single pictures.
  g_GuiEffects.ButtonFades = false;
  b->state = CButtonWidget::kHoverOut;
  fq->quads.clear();
  b->Render();
  g_GuiEffects.ButtonFades = true;
  ASSERT_EQ(fq->quads.size(), 1u);
  EXPECT_EQ(fq->quads[0].tex, b->light->tex);
}

TEST_F(StandardWidgetsTest, AFirstPressFromHoverOutWaitsForTheRelease) {
  auto* b = Adopt(Add<CButtonWidget>(5, 0, 0, 40, 20));
  b->OnMouseMove(10, 10);
  Frames(b, 0.25);
  EXPECT_EQ(b->state, CButtonWidget::kHover);
  Frames(b, 1.0 / 64, false);  // the window stopped being on top
  EXPECT_EQ(b->state, CButtonWidget::kHoverOut);
  b->OnMouseDown(10, 10);
  Frames(b, 1);
  EXPECT_EQ(b->state, CButtonWidget::kPressed);
  EXPECT_TRUE(sink.got.empty());
  b->OnMouseUp(10, 10);
  Frames(b, 1.0 / 64);
  EXPECT_EQ(sink.got.size(), 1u);
  // Edges: the right and bottom ones are outside.
  EXPECT_TRUE(b->Inside(0, 0));
  EXPECT_FALSE(b->Inside(40, 10));
  EXPECT_FALSE(b->Inside(10, 20));
}

TEST_F(StandardWidgetsTest, SliderJumpsDragsAndLetsGoFarFromItsTrack) {
  auto* s = Add<CSliderWidget>(3, 100, 100, 200, 20);
  s->fileMargin = 10;
  s->fileKnobW = 20;
  s->fileKnobH = 10;
  s->knob = Pic("k.png", 20, 10);
  Adopt(s);
  EXPECT_EQ(s->margin, 10);
  EXPECT_EQ(s->knobW, 20);
  s->OnMouseDown(155, 110);  // beside the knob: jump
  EXPECT_DOUBLE_EQ(s->value, 0.25);
  EXPECT_EQ(s->dragging, 0);
  s->OnMouseDown(155, 110);  // now on the knob: drag, no change
  EXPECT_EQ(s->dragging, 1);
  EXPECT_EQ(sink.got.size(), 1u);
  s->OnMouseMove(390, 110);  // 90 beyond the end
  EXPECT_EQ(s->dragging, 1);
  EXPECT_EQ(s->value, 1.0);
  s->OnMouseMove(420, 110);  // 120 beyond: the drag ends
  EXPECT_EQ(s->dragging, 0);
  EXPECT_EQ(sink.got.size(), 2u);

  // A narrow widget: the margin becomes a quarter, the knob a fifth.
  auto* n = Add<CSliderWidget>(4, 0, 0, 30, 10);
  n->fileMargin = 10;
  n->fileKnobW = 20;
  Adopt(n);
  EXPECT_EQ(n->margin, 7.5);
  EXPECT_EQ(n->knobW, 6);
}

TEST_F(StandardWidgetsTest, CheckBoxesToggleInTheirPressRectangle) {
  auto* c = Add<CCheckBoxWidget>(7, 100, 100, 40, 40);
  c->mark = Pic("m.png", 11, 11);
  c->pressX = 90;
  c->pressY = 90;
  c->pressW = 20;
  c->pressH = 20;
  Adopt(c);
  c->OnMouseDown(130, 130);
  EXPECT_FALSE(c->checked);
  c->OnMouseDown(90, 109);
  EXPECT_TRUE(c->checked);
  EXPECT_EQ(sink.got, (std::vector<std::pair<int, int>>{{7, EVT_CLICKED}}));
  fq->quads.clear();
  c->Render();
  ASSERT_EQ(fq->quads.size(), 1u);
  EXPECT_EQ(fq->quads[0].v[0].x, 115);  // floor(120 - 5.5 + 0.5)
  c->OnMouseDown(90, 90);
  fq->quads.clear();
  c->Render();
  EXPECT_TRUE(fq->quads.empty());
}

TEST_F(StandardWidgetsTest, EditBoxesTakeNamesOfTwelveCharacters) {
  auto* e = Adopt(Add<CEditBoxWidget>(2, 0, 0, 200, 30));
  e->font = font;
  struct Key { int key, chr; } keys[] = {{' ', ' '}, {65, 0}, {'B', 'B'}, {189, 0}, {190, 0}, {'#', '#'}, {49, '1'}};
  for (const Key& k : keys) e->OnKeyDown(k.key, k.chr);
  EXPECT_EQ(e->text, "aB-.1");
  fq->held[16] = 0x80;
  e->OnKeyDown(67, 0);
  fq->held[16] = 0;
  EXPECT_EQ(e->text, "aB-.1C");
  EXPECT_EQ(sink.got.size(), 6u);
  for (int i = 0; i < 10; ++i) e->OnKeyDown('x', 'x');
  EXPECT_EQ(e->text, "aB-.1Cxxxxxx");
  e->OnKeyDown(8, 8);
  EXPECT_EQ(e->text, "aB-.1Cxxxxx");
  e->text.clear();
  sink.got.clear();
  e->OnKeyDown(46, 0);  // nothing to delete: no command
  EXPECT_TRUE(sink.got.empty());

  // The cursor blinks: up over the first half second, down over the second.
  e->text = "ab";
  struct { double t; std::uint32_t alpha; } blinks[] = {{0.25, 128}, {0.5, 255}, {0.75, 127}, {1.0, 0}};
  double at = 0;
  for (const auto& b : blinks) {
    Frames(e, b.t - at);
    at = b.t;
    fq->quads.clear();
    e->Render();
    ASSERT_FALSE(fq->quads.empty());
    const Quad& cursor = fq->quads.back();
    EXPECT_EQ(cursor.v[0].col >> 24, b.alpha) << b.t;
    EXPECT_EQ(cursor.v[0].col & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(cursor.v[2].col & 0xFFFFFF, 0xFF00FFu);
    EXPECT_FLOAT_EQ(cursor.v[1].x - cursor.v[0].x, 3);
  }
}

TEST_F(StandardWidgetsTest, ListsSelectRowsScrollAndPlaceTheirThumb) {
  auto* l = Add<CSelectionListWidget>(9, 0, 0, 200, 140);  // 7 rows of 20: 5 visible
  l->font = font;
  l->thumb = Pic("t.png", 10, 10);
  l->thumbX = 210;
  l->thumbY1 = 0;
  l->thumbY2 = 100;
  l->thumbW = l->thumbH = 10;
  Adopt(l);
  EXPECT_EQ(l->rowHeight, 20);
  EXPECT_EQ(l->visibleRows, 5);
  l->items = {"a", "b"};
  fq->quads.clear();
  l->Render();
  ASSERT_FALSE(fq->quads.empty());
  EXPECT_EQ(fq->quads.back().v[0].y, 50);  // all fit: the middle of the track
  EXPECT_EQ(fq->quads.size(), 3u);         // two one-letter rows and the thumb

  l->OnMouseDown(10, 10);  // row 0 is no item
  l->OnMouseDown(10, 45);  // row 2: item 1
  l->OnDoubleClick(10, 65);  // row 3: no item
  l->OnDoubleClick(10, 25);
  EXPECT_EQ(sink.got, (std::vector<std::pair<int, int>>{{9, EVT_CLICKED}, {9, EVT_DOUBLE_CLICKED}}));
  EXPECT_EQ(l->selection, 0);

  l->items = {"a", "b", "c", "d", "e", "f", "g"};
  sink.got.clear();
  l->OnMouseWheel(1);  // up: already at the top
  EXPECT_EQ(l->scrollDirection, 0);
  l->OnMouseWheel(-1);  // down, and the selection leaves the first row with it
  EXPECT_EQ(l->scrollDirection, 1);
  EXPECT_EQ(l->selection, 1);
  l->OnMouseWheel(-1);  // ignored while scrolling
  Frames(l, 0.25);
  EXPECT_EQ(l->firstVisible, 1);
  EXPECT_EQ(l->scrollDirection, 0);
  EXPECT_EQ(sink.got.size(), 1u);
  fq->quads.clear();
  l->Render();
  EXPECT_EQ(fq->quads.back().v[0].y, 50);  // first 1 of 2 hidden: halfway
}

TEST_F(StandardWidgetsTest, ImagesAndLabelsDrawInTheirRectangles) {
  auto* im = Add<CImageWidget>(1, 10, 20, 30, 40);
  im->colour = 0x80112233u;
  Adopt(im);
  auto* lb = Add<CLabelWidget>(2, 0, 0, 101, 41);
  lb->font = font;
  lb->text = "ab";
  lb->halign = 2;
  Adopt(lb);
  fq->quads.clear();
  im->Render();
  ASSERT_EQ(fq->quads.size(), 1u);
  EXPECT_EQ(fq->quads[0].tex, 0u);
  EXPECT_EQ(fq->quads[0].v[0].col, 0x80112233u);
  EXPECT_EQ(fq->quads[0].v[2].x, 40);
  EXPECT_EQ(fq->quads[0].v[2].y, 60);
  fq->quads.clear();
  lb->Render();
  ASSERT_EQ(fq->quads.size(), 2u);
  EXPECT_EQ(fq->quads[0].v[0].x, std::floor(101 - font->GetTextWidth("ab", 1)));
  EXPECT_EQ(fq->quads[0].v[0].y, std::floor(20.5 - 10));
}

}  // namespace
