// The logo screen: the folder's pictures in name order with their fades, the
// maker's logo, skipping by click and Escape, the black fades as drawn, and
// the pictures let go of with the screen.
#include "game/screens/logo_gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/resource_manager.h"
#include "game/screens/logo_widget.h"
#include "game/app/settings.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "tests/game/screen_test_support.h"

namespace {

struct Decoration : CWidget {
  void Render() override {}
};

// A window file whose own widget happens to carry the logo widget's id.
bool ReadLogoWindow(CWidgetMainWnd* wnd, const char* name) {
  if (std::string(name) != "dialogs\\logogui.txt") return false;
  auto d = std::make_unique<Decoration>();
  d->id = 100;
  wnd->AppendWidget(std::move(d));
  return true;
}
const char* const kMaker = "graph\\logo\\KWB_Logo.png";

class LogoScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    fq->AddTexture(kMaker, 1024, 768);
  }
  void TearDown() override {
    ScreenTest::TearDown();
    g_Settings = nullptr;
  }
  void AddPicture(const std::string& name) {
    fq->AddFile(name, "picture");
    fq->AddTexture(name, 640, 480);
  }
  CLogoWidget* Widget() { return ScreenWidget<CLogoWidget>(); }
  std::string Showing() {
    CLogoWidget* w = Widget();
    if (w->phase > CLogoWidget::PHASE_PICTURE_OUT) return "maker";
    return w->pictures[static_cast<size_t>(w->pictureIndex)].name;
  }
  // Frames until the phase is reached (at most 20 s).
  void RunTo(int phase) {
    for (int i = 0; i < 64 * 20 && Widget()->phase != phase; ++i) manager.Update(kDt);
    ASSERT_EQ(Widget()->phase, phase);
  }
  void Key(int key) { Send(INPUT_KEYDOWN, key); }
  void Click(int button) { Send(INPUT_MBUTTONDOWN, button); }

  CLogoGUI logo;
};

TEST_F(LogoScreenTest, FolderPicturesByNameThenTheMakersLogo) {
  struct Case {
    std::vector<std::string> pictures;  // decodable files of the folder
    std::vector<std::pair<std::string, double>> shown;  // each with its time on screen
  } cases[] = {
      {{}, {{"maker", 3.85}}},
      {{"logo\\b.png", "logo\\a.jpg", "logo\\c.png"},
       {{"logo\\a.jpg", 2.9}, {"logo\\b.png", 2.9}, {"logo\\c.png", 2.9}, {"maker", 3.85}}},
  };
  for (const Case& c : cases) {
    fq->files.clear();
    for (const std::string& p : c.pictures) AddPicture(p);
    // Not pictures of the sequence: one that does not decode, other kinds,
    // a sub-folder's.
    fq->AddFile("logo\\broken.png", "not a picture");
    fq->AddFile("logo\\readme.txt", "text");
    fq->AddTexture("logo\\sub\\d.png", 8, 8);
    fq->AddFile("logo\\sub\\d.png", "picture");

    manager.DestroyAll();
    EXPECT_TRUE(logo.Run());
    EXPECT_TRUE(logo.running);
    EXPECT_TRUE(fq->bools[QUARN_RUNWHILEINACTIVE]);
    ASSERT_NE(Widget(), nullptr);
    EXPECT_EQ(Widget()->pictures.size(), c.pictures.size());

    std::vector<std::pair<std::string, double>> shown;
    double t = 0;
    for (int i = 0; i < 64 * 30 && logo.running; ++i) {
      const std::string now = Showing();
      if (shown.empty() || shown.back().first != now) shown.emplace_back(now, t);
      manager.Update(kDt);
      t += kDt;
    }
    EXPECT_FALSE(logo.running);
    EXPECT_EQ(Widget()->phase, CLogoWidget::PHASE_DONE);
    ASSERT_EQ(shown.size(), c.shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      const double end = i + 1 < shown.size() ? shown[i + 1].second : t;
      EXPECT_EQ(shown[i].first, c.shown[i].first);
      // Each phase ends in the frame that reaches its length.
      EXPECT_NEAR(end - shown[i].second, c.shown[i].second, 2.0 * kDt) << shown[i].first;
    }
  }
}

TEST_F(LogoScreenTest, ClicksSkipOnlyWhileAPictureHoldsEscapeAllButTheFirstFadeIn) {
  AddPicture("logo\\a.png");
  for (int phase = CLogoWidget::PHASE_PICTURE_IN; phase <= CLogoWidget::PHASE_MAKER_OUT; ++phase) {
    for (int input : {0, 1, 2}) {  // left click, right click, Escape
      manager.DestroyAll();
      logo.Run();
      RunTo(phase);
      Frames(4);
      if (input == 2) Key(27);
      else Click(input == 0 ? QUARN_LBUTTON : QUARN_RBUTTON);
      const bool holding = phase == CLogoWidget::PHASE_PICTURE_HOLD || phase == CLogoWidget::PHASE_MAKER_HOLD;
      const bool skips = input == 2 ? phase != CLogoWidget::PHASE_PICTURE_IN : holding;
      EXPECT_EQ(logo.running, !skips) << "phase " << phase << " input " << input;
    }
  }
  // Other commands of the window are not the screen's.
  manager.DestroyAll();
  logo.Run();
  RunTo(CLogoWidget::PHASE_PICTURE_HOLD);
  logo.OnCommand(0, CMD_ENTER, 0, manager.GetMainWindow());
  logo.OnCommand(0, 7, 1, manager.GetMainWindow());
  EXPECT_TRUE(logo.running);
}

TEST_F(LogoScreenTest, TheWindowFilesWidgetsDoNotHideTheSequence) {
  SetWidgetWindowReader(ReadLogoWindow);
  AddPicture("logo\\a.png");
  logo.Run();
  EXPECT_TRUE(std::none_of(fq->log.begin(), fq->log.end(),
                           [](const std::string& l) { return l.find("logogui") != std::string::npos; }));
  manager.Update(kDt);
  Key(27);  // the first fade-in
  EXPECT_TRUE(logo.running);
  Frames(64);
  Key(27);
  EXPECT_FALSE(logo.running);
  SetWidgetWindowReader(nullptr);
}

TEST_F(LogoScreenTest, FadesPassThroughBlackOverTheScreen) {
  CSettings settings;
  settings.VideoModeW = 1280;
  settings.VideoModeH = 720;
  g_Settings = &settings;
  AddPicture("logo\\a.png");
  logo.Run();
  const HTEXTURE picture = Widget()->pictures[0].texture->tex;
  const HTEXTURE maker = rm.GetTexture(kMaker)->tex;
  struct Case {
    int phase, frames;  // frames into the phase
    HTEXTURE tex;
    float right, bottom;   // of the picture's quad
    std::uint32_t black;   // colour of the black quad; 0: none
  } cases[] = {
      {CLogoWidget::PHASE_PICTURE_IN, 16, picture, 1280, 720, 0xBF000000},   // alpha 0.25
      {CLogoWidget::PHASE_PICTURE_HOLD, 8, picture, 1280, 720, 0},
      {CLogoWidget::PHASE_PICTURE_OUT, 48, picture, 1280, 720, 0xBF000000},  // alpha 0.25
      {CLogoWidget::PHASE_MAKER_IN, 56, maker, 1024, 768, 0x80000000},       // alpha 0.5
      {CLogoWidget::PHASE_MAKER_HOLD, 8, maker, 1024, 768, 0},
  };
  for (const Case& c : cases) {
    RunTo(c.phase);
    Frames(c.frames);
    fq->quads.clear();
    Widget()->Render();
    ASSERT_EQ(fq->quads.size(), c.black ? 2u : 1u) << c.phase;
    const Quad& q = fq->quads[0];
    EXPECT_EQ(q.tex, c.tex);
    EXPECT_EQ(q.blend, BLEND_ALPHABLEND);
    const float xs[4] = {0, c.right, c.right, 0}, ys[4] = {0, 0, c.bottom, c.bottom};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q.v[i].col, 0xFFFFFFFFu);
      EXPECT_EQ(q.v[i].x, xs[i]);
      EXPECT_EQ(q.v[i].y, ys[i]);
    }
    if (!c.black) continue;
    const Quad& b = fq->quads[1];
    EXPECT_EQ(b.tex, 0u);
    EXPECT_EQ(b.v[0].col, c.black) << c.phase;
    EXPECT_EQ(b.v[2].x, 1280);  // over the whole screen rectangle
    EXPECT_EQ(b.v[2].y, 720);
  }
  // The end: the maker's logo under full black.
  RunTo(CLogoWidget::PHASE_DONE);
  fq->quads.clear();
  Widget()->Render();
  ASSERT_EQ(fq->quads.size(), 2u);
  EXPECT_EQ(fq->quads[1].v[0].col, 0xFF000000u);
}

TEST_F(LogoScreenTest, TheScreenLetsGoOfItsPicturesWithItsWindow) {
  AddPicture("logo\\a.png");
  AddPicture("logo\\b.jpg");
  logo.Run();
  EXPECT_EQ(fq->LiveTextures(), 3);
  manager.CreateMainWindow();  // the next screen
  manager.DeleteRetiredWindows();
  EXPECT_EQ(fq->LiveTextures(), 0);
  EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
