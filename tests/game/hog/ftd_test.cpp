// The find-the-difference game over its picture set: the two halves, finds
// with strict edges on either copy, the counter, coins, the level-1 hints
// and the way out.
#include "game/hog/ftd.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/effects/flying_trail.h"
#include "gui/pictures/hint.h"
#include "tests/game/hog_test_support.h"

namespace {

// A lamp with a vase over its top-left corner, and a coin.
const char* kLayouts = R"(
  <layout level="1" back="street.jpg">
    <picture hidden="lamp.png" xh="100" yh="100"/>
    <picture coin="1" hidden="coin.png" open="coin_o.png" xh="300" yh="300"/>
    <picture hidden="vase.png" xh="102" yh="105"/>
  </layout>
  <layout level="2" back="street.jpg">
    <picture hidden="lamp.png" x="5" y="5" xh="100" yh="100"/>
    <picture coin="1" hidden="coin.png" open="coin_o.png" xh="300" yh="300"/>
    <picture hidden="vase.png" open="unused.png" xh="102" yh="105"/>
  </layout>
  <layout level="11" back="street.jpg"><picture hidden="vase.png" xh="10" yh="10"/></layout>
  <layout level="3" back="street.jpg"/>)";

class FtdTest : public SideGameTest {
 protected:
  void SetUp() override {
    SideGameTest::SetUp();
    fq->AddFile("dialogs\\ftd.xml", SideGameDialog());
    fq->AddFile("ftd\\layouts.xml", kLayouts);
    for (int level : {1, 2, 3, 11}) {
      const std::string d = "ftd\\" + std::to_string(level) + "\\";
      fq->AddTexture(d + "street.jpg", 512, 768);
      fq->AddTexture(d + "lamp.png", 40, 30);
      fq->AddTexture(d + "coin.png", 20, 20);
      fq->AddTexture(d + "coin_o.png", 20, 20);
      fq->AddTexture(d + "unused.png", 20, 20);
      fq->AddTexture(d + "vase.png", 20, 20);
    }
    host.onMessage = [this](int id) {
      if (id == MSG_FTD_DONE) {
        doneSkipped = ftd->skipped;
        delete ftd;
        ftd = nullptr;
      }
    };
  }
  void TearDown() override {
    delete ftd;
    ftd = nullptr;
    SideGameTest::TearDown();
  }
  void Start(int level) {
    ftd = new CFtd();
    ftd->Start(&host, level);
  }
  int State(int i) const { return ftd->states[i].state; }

  CFtd* ftd = nullptr;
  bool doneSkipped = false;
};

TEST_F(FtdTest, TheLayoutStandsInBothHalvesSortedByLayer) {
  Start(2);
  CPicturesSet* s = ftd->mainSet.get();
  EXPECT_EQ(g_Ftd, ftd);
  EXPECT_EQ(ftd->pictureCount, 3);
  EXPECT_EQ(s->GetElement(100)->object, ftd->background);
  EXPECT_EQ(s->GetElement(101)->object, ftd->background);
  struct Case {
    int id;
    double x, y, alpha;
    int layer;
  } cases[] = {
      {130, 100, 100, 1, 50}, {150, 612, 100, 0, 50},  // the lamp: a difference, hidden on the right
      {131, 300, 300, 1, 50}, {151, 812, 300, 1, 50},  // the coin stands in both
      {190, 120, 115, 1, 70}, {210, 632, 115, 1, 70},  // beams at the centres of both places
      {931, 0, 0, 1, 80},
  };
  for (const Case& c : cases) {
    const CPicturesSet::Element* e = s->GetElement(c.id);
    ASSERT_NE(e, nullptr) << c.id;
    EXPECT_EQ((std::array{e->x, e->y, e->alpha}), (std::array{c.x, c.y, c.alpha})) << c.id;
    EXPECT_EQ(e->layer, c.layer) << c.id;
  }
  EXPECT_TRUE(std::is_sorted(s->elements.begin(), s->elements.end(), &CPicturesSet::ElementLayerLess));
  EXPECT_TRUE(ftd->pictures[1].coin);
  EXPECT_EQ(ftd->pictures[1].open, rm.GetTexture("ftd\\2\\coin_o.png", false));
  EXPECT_EQ(ftd->pictures[2].open, nullptr);  // only coins read a second picture
  EXPECT_TRUE(Fired(s, 7));
}

TEST_F(FtdTest, ThePanelSlidesInHalfASecondAfterTheStart) {
  Start(2);
  Run(ftd, 31.0 / 64);
  EXPECT_FALSE(ftd->mainSet->shiftRunning);
  Frame(ftd);
  EXPECT_TRUE(ftd->mainSet->shiftRunning);
  EXPECT_FALSE(ftd->mainSet->shiftBackwards);
}

TEST_F(FtdTest, LevelsOutsideTheTableClampToItsEnds) {
  struct Case {
    int asked, played, pictures;
  } cases[] = {{0, 1, 3}, {12, 11, 1}, {11, 11, 1}, {3, 3, 0}};
  for (const Case& c : cases) {
    Start(c.asked);
    EXPECT_EQ(ftd->level, c.played) << c.asked;
    EXPECT_EQ(ftd->pictureCount, c.pictures) << c.asked;
    delete ftd;
    ftd = nullptr;
  }
}

TEST_F(FtdTest, APressFindsTheFirstPictureUnderItOnEitherCopyWithStrictEdges) {
  struct Case {
    double x, y;
    int found;  // index, or -1 for a miss
    bool left;
  } cases[] = {
      {100, 115, -1, false},  // the lamp's left edge
      {101, 115, 0, true},    {139, 129, 0, true},  {140, 115, -1, false},  // one inside, the right edge
      {120, 100, -1, false},  {120, 130, -1, false},                        // top and bottom edges
      {612, 115, -1, false},  {613, 115, 0, false},  {651, 129, 0, false},  // the right copy
      {110, 110, 0, true},     // lamp and vase overlap: the first in layout order
      {310, 310, 1, true},     // a coin is found like a difference
      {500, 500, -1, false},
  };
  for (const Case& c : cases) {
    Start(2);
    StopSounds();
    ftd->OnClick(c.x, c.y);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(State(i), i == c.found ? CFtd::kFound : CFtd::kHidden) << c.x << "," << c.y << " picture " << i;
    EXPECT_EQ(Playing("hog_false.ogg"), c.found < 0) << c.x << "," << c.y;
    EXPECT_EQ(Playing("hog_open.ogg"), c.found >= 0) << c.x << "," << c.y;
    if (c.found >= 0) {
      EXPECT_EQ(ftd->states[c.found].left, c.left) << c.x << "," << c.y;
    }
    delete ftd;
    ftd = nullptr;
  }
}

TEST_F(FtdTest, AFindChangesTheSideThatWasPressedAndTheCounterDrops) {
  Start(2);
  CPicturesSet* s = ftd->mainSet.get();
  Frame(ftd);
  EXPECT_STREQ(s->GetElementText(39), "2");  // the coin never counts
  EXPECT_STREQ(s->GetElementText(38), "");
  ftd->OnClick(613, 115);  // the lamp's right copy
  ftd->OnClick(310, 310);  // the coin's left copy
  Frame(ftd);
  EXPECT_STREQ(s->GetElementText(39), "1");
  Run(ftd, 1.0);
  EXPECT_EQ(State(0), CFtd::kChanging);
  EXPECT_TRUE(s->GetElement(150)->animation.fadingIn);
  EXPECT_FALSE(s->GetElement(130)->animation.fadingOut);
  EXPECT_TRUE(s->GetElement(131)->animation.fadingOut);
  Run(ftd, 1.0);
  EXPECT_EQ(State(0), CFtd::kChanging);  // a second is not more than a second
  Frame(ftd);
  EXPECT_EQ(State(0), CFtd::kChanged);
  Frame(ftd);
  EXPECT_EQ(State(0), CFtd::kDone);
  EXPECT_EQ(ftd->completeSet, nullptr);  // the vase is still to find
}

TEST_F(FtdTest, TheHintNeverPointsAtACoinAndIsRefusedOnceTheGameHasEnded) {
  Start(2);
  ftd->states[0].state = CFtd::kDone;  // the lamp is found: the vase is the only target
  CPicturesSet* s = ftd->mainSet.get();
  // Whatever the draw, the coin beside it is never the target.
  for (int draw = 0; draw < 12; ++draw) {
    fq->log.clear();
    ftd->hintButton.flight.reset();
    ftd->OnMessage(4, s);
    ASSERT_NE(ftd->hintButton.flight, nullptr) << draw;
    EXPECT_TRUE(Logged("target: 112,115")) << draw;
  }
  EXPECT_EQ(ftd->idleTimer, -1.0);
  Frame(ftd);
  EXPECT_NEAR(s->GetElement(8)->x, 800 + 174 * (1.0 / 64 / 30), 1e-9);
  EXPECT_EQ(s->GetElement(8)->y, 723.0);

  // With only the coin left nothing happens.
  ftd->states[2].state = CFtd::kDone;
  ftd->hintButton.charge = 1;
  ftd->hintButton.flight.reset();
  ftd->OnMessage(4, s);
  EXPECT_EQ(ftd->hintButton.flight, nullptr);

  // After a skip neither the hint nor a second skip does anything.
  ftd->states[2].state = CFtd::kHidden;
  ftd->OnMessage(3, s);
  EXPECT_TRUE(ftd->ended);
  ftd->OnMessage(4, s);
  EXPECT_EQ(ftd->hintButton.flight, nullptr);
}

TEST_F(FtdTest, FindingEveryDifferenceOpensTheCompletionDialogAtOnceAndLeavesAfterIt) {
  Start(2);
  ftd->OnClick(101, 115);
  ftd->OnClick(118, 124);  // the vase, where the lamp no longer counts
  EXPECT_EQ(State(2), CFtd::kFound);
  // Just over a second of beam, just over a second of change, a step to
  // the last state: the dialog opens in that update.
  Run(ftd, 2.0);
  Frame(ftd);
  Frame(ftd);
  EXPECT_EQ(ftd->completeSet, nullptr);
  Frame(ftd);
  ASSERT_NE(ftd->completeSet, nullptr);
  EXPECT_TRUE(ftd->ended);
  EXPECT_TRUE(Playing("LevelCompleteFanfares.ogg"));
  EXPECT_EQ(pm.Current()->hogCompleted, 1);
  EXPECT_EQ(State(1), CFtd::kHidden);  // the coin was never needed
  ftd->Update(0);
  EXPECT_EQ(pm.Current()->hogCompleted, 1);
  ftd->OnMessage(3, ftd->mainSet.get());
  EXPECT_FALSE(ftd->skipped);  // skip is refused once ended

  Run(ftd, 1.0);
  ftd->completeSet->OnMouseDown(510, 405);
  Run(ftd, 5.0);
  ASSERT_EQ(ftd, nullptr) << "the game should have finished";
  EXPECT_EQ(host.got, (std::vector<int>{MSG_FTD_DONE}));
  EXPECT_FALSE(doneSkipped);
  EXPECT_EQ(g_Ftd, nullptr);
}

TEST_F(FtdTest, SkippingLeavesWithoutCounting) {
  Start(2);
  Run(ftd, 1.0);
  ftd->OnMessage(3, ftd->mainSet.get());
  EXPECT_TRUE(ftd->skipped);
  // On its way out the game finds nothing more: finding every difference now
  // would count the skipped game as completed.
  for (int step = 0; step < 100 && ftd; ++step) {
    for (int i = 0; i < ftd->pictureCount; ++i) {
      double w = 0, h = 0;
      TexGetSize(ftd->pictures[i].hidden, &w, &h);
      ftd->OnClick(ftd->pictures[i].xh + w / 2, ftd->pictures[i].yh + h / 2);
      EXPECT_EQ(ftd->states[i].state, CFtd::kHidden) << i;
    }
    Run(ftd, 0.05);
  }
  ASSERT_EQ(ftd, nullptr);
  EXPECT_TRUE(doneSkipped);
  EXPECT_EQ(pm.Current()->hogCompleted, 0);
}

TEST_F(FtdTest, LevelOneHintsFollowTheProfilesHintSetting) {
  for (bool hintsOn : {true, false}) {
    pm.Current()->enabledHints = hintsOn ? 1 : 0;
    Start(1);
    Run(ftd, 1.5);
    EXPECT_EQ(ftd->hint, nullptr);
    Frame(ftd);
    EXPECT_EQ(ftd->slideInTimer, -1.0);
    if (!hintsOn) {
      EXPECT_EQ(ftd->hint, nullptr);
      Run(ftd, 25.0);
      EXPECT_EQ(ftd->hint, nullptr);
      delete ftd;
      ftd = nullptr;
      continue;
    }
    ASSERT_NE(ftd->hint, nullptr);
    EXPECT_TRUE(Logged("hint Hints\\hog_find_the_difference.xml creating"));
    // Presses go to the bubble only.
    ftd->OnClick(101, 115);
    EXPECT_EQ(State(0), CFtd::kHidden);
    Run(ftd, 1.5);
    ftd->hint->set->OnMouseDown(5, 5);
    Run(ftd, 1.0);
    EXPECT_EQ(ftd->hint, nullptr);
    // Twenty seconds without a find bring the stuck bubble.
    Run(ftd, 19.0);
    EXPECT_EQ(ftd->hint, nullptr);
    Run(ftd, 1.5);
    ASSERT_NE(ftd->hint, nullptr);
    EXPECT_TRUE(Logged("hint Hints\\ftd_hint_stuck.xml creating"));
    EXPECT_EQ(ftd->idleTimer, -1.0);
    delete ftd;
    ftd = nullptr;
  }
}

TEST_F(FtdTest, AMissingLayoutFilePlaysAsAGameWithoutDifferences) {
  fq->files.erase("ftd\\layouts.xml");
  Start(2);
  EXPECT_EQ(ftd->pictureCount, 0);
  EXPECT_TRUE(Logged("ftd: no layout for level 2 in ftd\\layouts.xml"));
  Frame(ftd);
  EXPECT_TRUE(ftd->ended);
  EXPECT_NE(ftd->completeSet, nullptr);
}

}  // namespace
