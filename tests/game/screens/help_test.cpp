// The illustrated help: its sets and layers, page turns within the ends, closing once, link buttons and highlights.
#include "game/screens/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/help_links.h"
#include "gui/pictures/pictures_set.h"
#include "platform/headless/scripted_window.h"
#include "tests/gui/gui_test_support.h"

namespace {

// Plays CHelp on picture sets built from small XML files: Click hands a button id straight to
// OnMessage, and Run advances the live sets in steps of 1/64 s. Clicks sent during a fade are
// expected to be dropped, so the order of Open, Run and Click decides each result. The owner holds
// the help and destroys it inside the closing notice, so the help may touch nothing of its own
// after sending that.
struct Owner : CMessage {
  std::unique_ptr<CHelp> help;
  int closed = 0;
  void OnMessage(int id, CPicturesSet* sender) override {
    EXPECT_EQ(sender, nullptr);
    if (id != MSG_HELP_CLOSED) return;
    ++closed;
    help.reset();
  }
};

class HelpTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    fq->window = &window;
    Pic("b.png", 40, 20);
    fq->AddFile("helps\\help_back.xml", R"(<ElementsList fadein="0.5"><Mask id="1"/></ElementsList>)");
    fq->AddFile("helps\\help_iface.xml", R"(<ElementsList fadein="0.5">
        <Button id="1" fname="b.png" x="10" y="700"/><Button id="2" fname="b.png" x="900" y="700"/>
        <Button id="3" fname="b.png" x="980" y="10"/></ElementsList>)");
    // Each page holds one element with an id of its own, 501 to 509, by which PageShown recognises
    // it. Only pages 8 and 9 get link buttons and highlight textures.
    for (int p = 1; p <= 9; ++p) {
      std::string xml = "<ElementsList fadein=\"0.5\" fadeout=\"0.5\"><Ghost id=\"" + std::to_string(500 + p) + "\"/>";
      if (p >= 8)
        xml += R"(<Button id="101" fname="b.png" x="100" y="100"/><Texture id="201" fname="b.png" x="100" y="100"/>
                  <Button id="102" fname="b.png" x="100" y="200"/><Texture id="202" fname="b.png" x="100" y="200"/>)";
      fq->AddFile("helps\\" + std::to_string(p) + ".xml", xml + "</ElementsList>");
    }
    ReadLinks(nullptr);
    // Slot 0 serves button 101 and texture 201; slot 1 stays empty for the checks on 102 and 202.
    std::snprintf(g_Links[0], kLinkSize, "https://example.com/more");
  }
  void TearDown() override {
    owner.help.reset();
    ReadLinks(nullptr);
    GuiTest::TearDown();
  }
  CHelp& Open(int page, bool layered = false) {
    owner.help = std::make_unique<CHelp>();
    owner.help->Show(&owner, page, layered);
    return *owner.help;
  }
  // Updates every live set, as the main window does; a set may go during the walk.
  static void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n; ++i) {
      // Walks a copy, since an update may add or delete sets. The lookup below skips pointers that
      // have left the list.
      const std::vector<CPicturesSet*> sets = g_PicturesSets;
      for (CPicturesSet* s : sets)
        if (std::find(g_PicturesSets.begin(), g_PicturesSets.end(), s) != g_PicturesSets.end())
          s->Update(1.0f / 64, true);
    }
  }
  void Click(int id) { owner.help->OnMessage(id, owner.help->iface.get()); }
  // Gives -1 while the loaded set belongs to another page than the current number, as between an
  // accepted click and the rebuild.
  int PageShown() const { return owner.help->pageSet->GetElement(500 + owner.help->page) ? owner.help->page : -1; }

  Owner owner;
  ScriptedWindow window;
};

TEST_F(HelpTest, SetsAreMadeInTheirOrderAndLayers) {
  // Depth and list order are separate: page 9 opened layered lies at 131 below the buttons at 132,
  // yet its set is last in g_PicturesSets, as on every page with links.
  struct Case { int page; bool layered; int backZ, pageZ, ifaceZ; bool pageLast; } cases[] = {
      {1, false, 100, 100, 100, false}, {8, false, 100, 100, 100, true},
      {7, true, 130, 131, 132, false},  {9, true, 130, 131, 132, true},
  };
  for (const Case& c : cases) {
    CHelp& h = Open(c.page, c.layered);
    EXPECT_EQ(h.back->z, c.backZ);
    EXPECT_EQ(h.pageSet->z, c.pageZ);
    EXPECT_EQ(h.iface->z, c.ifaceZ);
    EXPECT_EQ(g_PicturesSets.back(), c.pageLast ? h.pageSet.get() : h.iface.get()) << c.page;
    EXPECT_EQ(h.iface->GetElementAlpha(CHelp::kPrevId), c.page == 1 ? 0 : 1);
    EXPECT_EQ(h.iface->GetElementAlpha(CHelp::kNextId), c.page == 9 ? 0 : 1);
    EXPECT_EQ(PageShown(), c.page);
  }
}

TEST_F(HelpTest, PagesTurnOnlyWhenShownAndStopAtTheEnds) {
  CHelp& h = Open(8, true);
  Run(0.25);
  Click(CHelp::kNextId);  // still fading in
  EXPECT_EQ(h.page, 8);
  Run(0.5);
  Click(CHelp::kNextId);
  EXPECT_EQ(h.page, 9);
  EXPECT_TRUE(h.iface->GetElement(CHelp::kNextId)->animation.fadingOut);
  Click(CHelp::kNextId);  // the page set is fading out: ignored
  EXPECT_EQ(h.page, 9);
  // 33 frames: 32 for the page's fade-out of 0.5 s and one more for the rebuild.
  Run(0.5 + 1.0 / 64);
  // Rebuilt for page 9: buttons at once in 131, the page above them in 132.
  EXPECT_EQ(PageShown(), 9);
  EXPECT_EQ(h.iface->fadeLevel, 1);
  EXPECT_EQ(h.iface->z, 131);
  EXPECT_EQ(h.pageSet->z, 132);
  EXPECT_EQ(h.iface->GetElementAlpha(CHelp::kNextId), 0);
  // Lets page 9 fade in fully, so that the next click is refused because of the last page and not
  // because of a fade.
  Run(0.5);
  Click(CHelp::kNextId);
  EXPECT_EQ(h.page, 9);

  Click(CHelp::kPrevId);
  EXPECT_EQ(h.page, 8);
  Run(1);
  EXPECT_EQ(PageShown(), 8);
  for (int p = 7; p >= 1; --p) {
    Click(CHelp::kPrevId);
    Run(1.1);
    EXPECT_EQ(PageShown(), p);
  }
  EXPECT_EQ(h.pageSet->z, 131);  // a page without links lies below the buttons
  EXPECT_EQ(h.iface->z, 132);
  EXPECT_EQ(h.iface->GetElementAlpha(CHelp::kPrevId), 0);
  Click(CHelp::kPrevId);
  EXPECT_EQ(h.page, 1);
  // Another set's messages are not the help's.
  CPicturesSet stranger(nullptr, 0);
  // From page 1 this id would turn to page 2 if the sender were not checked.
  h.OnMessage(CHelp::kNextId, &stranger);
  EXPECT_EQ(h.page, 1);
}

TEST_F(HelpTest, ClosingIgnoresFurtherClicksAndTellsTheOwnerOnce) {
  CHelp& h = Open(3);
  Click(CHelp::kCloseId);  // fading in: ignored
  EXPECT_FALSE(h.closing);
  Run(0.5);
  Click(CHelp::kCloseId);
  EXPECT_TRUE(h.closing);
  Click(CHelp::kNextId);
  Click(CHelp::kPrevId);
  Click(CHelp::kCloseId);
  EXPECT_EQ(h.page, 3);
  // 0.4 * 64 - 1 = 24.6 rounds to 25 frames, about 0.39 s, in which no notice may come. The 32
  // frames after that must bring it; from then on h refers to a deleted help, so only the owner is
  // read.
  Run(0.4 - 1.0 / 64);
  EXPECT_EQ(owner.closed, 0);
  Run(0.5);
  EXPECT_EQ(owner.closed, 1);
  EXPECT_EQ(owner.help, nullptr);
}

TEST_F(HelpTest, LinkButtonsOpenTheirAddressAndLightUpOnlyWithALink) {
  CHelp& h = Open(8);
  Run(0.5);
  h.OnMessage(101, h.pageSet.get());
  h.OnMessage(102, h.pageSet.get());  // an empty slot
  EXPECT_EQ(window.opened_urls, (std::vector<std::string>{"https://example.com/more"}));

  // The 40 by 20 picture at (100, 100) spans x 100 to 140 and y 100 to 120. Points on its left,
  // right and bottom edges count as outside.
  struct Case { double x, y; bool lit201; } cases[] = {
      {120, 110, true}, {100, 110, false}, {140, 110, false}, {139, 119, true}, {120, 120, false},
  };
  for (const Case& c : cases) {
    h.OnMouseMove(c.x, c.y);
    const CPictureAnimation& a = h.pageSet->GetElement(201)->animation;
    EXPECT_EQ(a.fadingIn, c.lit201) << c.x << "," << c.y;
    EXPECT_EQ(a.fadingOut, !c.lit201) << c.x << "," << c.y;
  }
  h.OnMouseMove(120, 210);  // over link 2, which has no address
  EXPECT_FALSE(h.pageSet->GetElement(202)->animation.fadingIn);
  EXPECT_FALSE(h.pageSet->GetElement(202)->animation.fadingOut);

  // Pages without links never light anything.
  CHelp& other = Open(2);
  // Puts a highlight under the mouse by hand while link 1 still has its address, so only the page
  // number can keep it dark.
  other.pageSet->AddTexture(rm.GetTexture("b.png"), 201, 100, 100, 0);
  other.OnMouseMove(120, 110);
  EXPECT_FALSE(other.pageSet->GetElement(201)->animation.fadingIn);
}

}  // namespace
