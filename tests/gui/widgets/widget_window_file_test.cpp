// The widget window file: the window and every kind of widget read in file order; failures keep what was read before.
#include "gui/widgets/widget_window_file.h"

#include <gtest/gtest.h>

#include "gui/widgets/button_widget.h"
#include "gui/widgets/check_box_widget.h"
#include "gui/widgets/edit_box_widget.h"
#include "gui/widgets/image_widget.h"
#include "gui/widgets/label_widget.h"
#include "gui/render_queue.h"
#include "gui/widgets/selection_list_widget.h"
#include "gui/widgets/slider_widget.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "tests/gui/gui_test_support.h"

namespace {

// Builds windows from XML text held in the fake file system and checks the widgets that come out.
// SetUp points the global queue and manager at the fixture's own and registers
// ReadWidgetWindowFile as the manager's reader. Load stores the text under one fixed name and asks
// the manager for that window, and Widgets then gives the result, also after a failed load.
// TearDown destroys the windows first, while the globals still point at the queue and manager.
class WidgetWindowFileTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    g_RenderQueue = &queue;
    g_WidgetManager = &manager;
    SetWidgetWindowReader(&ReadWidgetWindowFile);
    // All pictures are 40 by 20, so a 40 or 20 expected for a size missing from the XML comes from
    // the picture.
    for (const char* p : {"n.png", "l.png", "p.png", "m.png", "k.png"}) Pic(std::string("dialogs\\") + p, 40, 20);
  }
  void TearDown() override {
    manager.DestroyAll();
    SetWidgetWindowReader(nullptr);
    g_WidgetManager = nullptr;
    g_RenderQueue = nullptr;
    GuiTest::TearDown();
  }
  bool Load(const std::string& text) {
    fq->files["dialogs\\w.txt"] = text;
    bool transition = true;
    return manager.LoadMainWindow("dialogs\\w.txt", nullptr, &transition);
  }
  // Needs an earlier Load, because the main window is dereferenced without a check. A failed Load
  // will do: even the empty text leaves a window to ask.
  const std::vector<CWidget*>& Widgets() { return manager.GetMainWindow()->Widgets(); }

  // Declared before the manager, so it is destroyed after it.
  CRenderQueue queue;
  CWidgetManager manager;
};

// Has no w or h, so the picture must supply them. Its fixed id 10 lets the failure test repeat an
// id by adding the string twice.
constexpr const char* kButton = R"(<button x="1" y="2" id="10" normal="dialogs\n.png" light="dialogs\l.png" press="dialogs\p.png"/>)";

// Nine elements give eight widgets, because the unknown tag is skipped without failing the load.
// Both images repeat the button's id 10 and are still accepted, unlike a second button with that
// id.
TEST_F(WidgetWindowFileTest, ReadsTheWindowAndEveryKindOfWidgetInFileOrder) {
  ASSERT_TRUE(Load(std::string(R"(<?xml version="1.0"?><window w="800" h="600" id="7" x="10" morphtime="0.25">)") +
                   kButton +
                   R"(<edit x="0" y="0" w="100" h="30" id="11" font="main" halign="left" valign="bottom" cursorrgb2="00FF00" cursorrgb4="0000FF"/>)"
                   R"(<list x="0" y="40" w="100" h="140" id="12" font="main" btntex="dialogs\k.png" markertex="dialogs\m.png" btn_x="110" btn_y1="40" btn_y2="160" btn_w="10" btn_h="10" step="25" fontcolor="FF00FF00"/>)"
                   R"(<label x="0" y="200" w="100" h="20" id="13" font="main" text="Name" halign="right" z="120"/>)"
                   R"(<unknown x="0" y="0" id="99"/>)"
                   R"(<image x="0" y="0" id="10" r="16" g="32" b="48" a="64"/>)"
                   R"(<image x="0" y="0" id="10" tex="dialogs\m.png" color="0x11223344"/>)"
                   R"(<slider x="0" y="250" w="200" h="20" id="14" btntex="dialogs\k.png" btnw="20" btnh="10" sidemarginw="8"/>)"
                   R"(<checkbox x="300" y="300" id="15" tex="dialogs\m.png" pressw="10"/>)"
                   "</window>"));
  CWidgetMainWnd* wnd = manager.GetMainWindow();
  EXPECT_EQ(wnd->windowId, 7);
  EXPECT_EQ(wnd->left, 10);
  // The right edge is x plus w, 10 + 800. With no y the top is 0, so the bottom equals h.
  EXPECT_EQ(wnd->right, 810);
  EXPECT_EQ(wnd->bottom, 600);
  EXPECT_EQ(wnd->morphTime, 0.25);
  const auto& w = Widgets();
  ASSERT_EQ(w.size(), 8u);
  EXPECT_EQ(queue.Count(), 8);

  auto* button = dynamic_cast<CButtonWidget*>(w[0]);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->w, 40);  // the picture's size
  EXPECT_EQ(button->h, 20);
  EXPECT_EQ(button->z, 100);
  auto* edit = dynamic_cast<CEditBoxWidget*>(w[1]);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->halign, 0);
  EXPECT_EQ(edit->valign, 2);
  EXPECT_EQ(edit->colour, 0xFFFFFFFFu);
  // The file sets only the second and fourth cursor colours; the first and third are filled in by
  // the reader.
  EXPECT_EQ((std::vector<std::uint32_t>(edit->cursorColours, edit->cursorColours + 4)),
            (std::vector<std::uint32_t>{0xFF0000u, 0x00FF00u, 0x00FF00u, 0x0000FFu}));
  auto* list = dynamic_cast<CSelectionListWidget*>(w[2]);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->rowHeight, 25);
  // Three rows, not the five that 140 / 25 alone would give.
  EXPECT_EQ(list->visibleRows, 3);
  EXPECT_EQ(list->colour, 0xFF00FF00u);
  EXPECT_EQ(list->thumbY2, 160);
  auto* label = dynamic_cast<CLabelWidget*>(w[3]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "Name");
  EXPECT_EQ(label->halign, 2);
  EXPECT_EQ(label->valign, 1);
  EXPECT_EQ(label->z, 120);
  auto* plain = dynamic_cast<CImageWidget*>(w[4]);
  auto* pictured = dynamic_cast<CImageWidget*>(w[5]);
  ASSERT_TRUE(plain && pictured);
  // Packed as alpha, red, green, blue: 64, 16, 32, 48 become 40, 10, 20, 30 in hex.
  EXPECT_EQ(plain->colour, 0x40102030u);
  EXPECT_EQ(plain->w, 0);
  EXPECT_EQ(pictured->colour, 0x11223344u);
  EXPECT_EQ(pictured->w, 40);
  auto* slider = dynamic_cast<CSliderWidget*>(w[6]);
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->value, 0.5);
  EXPECT_EQ(slider->margin, 8);
  EXPECT_EQ(slider->bar, nullptr);
  auto* check = dynamic_cast<CCheckBoxWidget*>(w[7]);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->px1, 300);
  EXPECT_EQ(check->px2, 310);
  // Only pressw is given, so the press area is 10 wide but takes its height from the picture: 300
  // + 20.
  EXPECT_EQ(check->py2, 320);
  EXPECT_FALSE(check->checked);
}

TEST_F(WidgetWindowFileTest, FailuresKeepTheWidgetsReadBeforeThem) {
  // The count is the number of widgets completed before the fault. The faults are, in order: empty
  // text, an unclosed window, a wrong root, a missing height, a repeated button id, a missing
  // picture, a label without y, an unknown font and a checkbox without a picture.
  struct Case { std::string text; std::size_t kept; } cases[] = {
      {"", 0},
      {"<window w=\"1\" h=\"1\" id=\"1\">", 0},
      {"<dialog w=\"1\" h=\"1\" id=\"1\"/>", 0},
      {"<window w=\"1\" id=\"1\"/>", 0},
      {std::string("<window w=\"1\" h=\"1\" id=\"1\">") + kButton + kButton + "</window>", 1},
      {std::string("<window w=\"1\" h=\"1\" id=\"1\">") + kButton +
           R"(<button x="1" y="2" id="11" normal="dialogs\n.png" light="dialogs\none.png" press="dialogs\p.png"/></window>)",
       1},
      {std::string("<window w=\"1\" h=\"1\" id=\"1\">") + kButton + R"(<label x="0" id="12" font="main" text="a"/></window>)", 1},
      {R"(<window w="1" h="1" id="1"><edit x="0" y="0" id="2" font="nofont"/></window>)", 0},
      {R"(<window w="1" h="1" id="1"><checkbox x="0" y="0" id="2"/></window>)", 0},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(c.text)) << c.text;
    EXPECT_EQ(Widgets().size(), c.kept) << c.text;
    // One manager serves all cases, so windows retired by one load are deleted before the next.
    manager.DeleteRetiredWindows();
  }
}

}  // namespace
