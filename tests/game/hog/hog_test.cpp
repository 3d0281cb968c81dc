// The hidden-object game over its picture set: the layout's elements, finds
// by pixels, the level-1 tutorial, the hint button, and the way out.
#include "game/hog/hog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "framework/effects/flying_trail.h"
#include "framework/effects/ps_param.h"
#include "framework/effects/trail.h"
#include "gui/pictures/hint.h"
#include "tests/game/hog_test_support.h"

namespace {

// Levels 1 and 2 share their objects: a cup whose opaque middle lies under a
// fully opaque key, and a vase on its own. Level 3 has a second cup beside
// the first that is transparent where they overlap.
const char* kLayouts = R"(
  <hint trasparency="0.4"/>
  <layout level="1" back="room.jpg">
    <picture hidden="cup.png" open="cup_o.png" hint_on="cup_i.png" x="90" y="95" xh="100" yh="100" hx="300" hy="20"/>
    <picture hidden="key.png" hint_on="key_i.png" x="110" y="100" xh="110" yh="100" hx="350" hy="20"/>
    <picture hidden="vase.png" hint_on="vase_i.png" x="400" y="400" xh="400" yh="400" hx="400" hy="20"/>
  </layout>
  <layout level="2" back="room.jpg">
    <picture hidden="cup.png" open="cup_o.png" hint_on="cup_i.png" x="90" y="95" xh="100" yh="100" hx="300" hy="20"/>
    <picture hidden="key.png" hint_on="key_i.png" x="110" y="100" xh="110" yh="100" hx="350" hy="20"/>
    <picture hidden="vase.png" hint_on="vase_i.png" x="400" y="400" xh="400" yh="400" hx="400" hy="20"/>
  </layout>
  <layout level="3" back="room.jpg">
    <picture hidden="cup.png" hint_on="cup_i.png" x="100" y="100" xh="100" yh="100" hx="300" hy="20"/>
    <picture hidden="cup2.png" hint_on="cup_i.png" x="105" y="100" xh="105" yh="100" hx="350" hy="20"/>
  </layout>
  <layout level="10" back="room.jpg">
    <picture hidden="vase.png" hint_on="vase_i.png" x="400" y="400" xh="400" yh="400" hx="400" hy="20"/>
  </layout>
  <layout level="4" back="empty.jpg"/>
  <layout level="5" back="room.jpg">
    <picture hidden="cup.png" hint_on="cup_i.png" x="100" y="100" xh="100" yh="100" hx="300" hy="20"/>
    <picture hidden="missing.png" hint_on="cup_i.png" x="100" y="100" xh="100" yh="100" hx="300" hy="20"/>
    <picture hidden="vase.png" hint_on="vase_i.png" x="400" y="400" xh="400" yh="400" hx="400" hy="20"/>
  </layout>)";

class HogTest : public SideGameTest {
 protected:
  void SetUp() override {
    SideGameTest::SetUp();
    fq->AddFile("dialogs\\hog.xml", SideGameDialog());
    fq->AddFile("hog\\layouts.xml", kLayouts);
    for (int level : {1, 2, 3, 4, 5, 10}) {
      const std::string d = "hog\\" + std::to_string(level) + "\\";
      fq->AddTexture(d + "room.jpg", 1024, 768);
      fq->AddTexture(d + "empty.jpg", 1024, 768);
      fq->AddTexture(d + "cup.png", 40, 30, 64, 32);
      fq->AddTexture(d + "cup2.png", 40, 30, 64, 32);
      fq->AddTexture(d + "cup_o.png", 44, 34);
      fq->AddTexture(d + "key.png", 40, 30);
      fq->AddTexture(d + "vase.png", 20, 20);
      for (const char* icon : {"cup_i.png", "key_i.png", "vase_i.png"}) fq->AddTexture(d + icon, 32, 32);
    }
    host.onMessage = [this](int id) {
      if (id == MSG_HOG_DONE) {
        doneSkipped = hog->skipped;
        delete hog;
        hog = nullptr;
      }
    };
  }
  void TearDown() override {
    delete hog;
    hog = nullptr;
    SideGameTest::TearDown();
  }
  void Start(int level) {
    hog = new CHog();
    hog->Start(&host, level);
    const std::string d = "hog\\" + std::to_string(hog->level) + "\\";
    Paint(d + "cup.png", 20, 10, 30, 20);  // opaque at (120..129, 110..119)
    Paint(d + "cup2.png", 30, 0, 40, 30);  // level 3: opaque at (135..144, 100..129)
    Paint(d + "key.png", 0, 0, 40, 30);
    Paint(d + "vase.png", 0, 0, 20, 20);
  }
  int State(int i) const { return hog->states[i].state; }

  CHog* hog = nullptr;
  bool doneSkipped = false;
};

TEST_F(HogTest, TheLayoutBecomesElementsOfTheMainSet) {
  Start(2);
  CPicturesSet* s = hog->mainSet.get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(g_Hog, hog);
  EXPECT_EQ(hog->pictureCount, 3);
  EXPECT_EQ(s->GetElement(100)->object, hog->background);
  EXPECT_EQ(hog->background, rm.GetTexture("hog\\2\\room.jpg", false));
  const CPicturesSet::Element* icon = s->GetElement(111);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->object, rm.GetTexture("hog\\2\\key_i.png", false));
  EXPECT_EQ((std::array{icon->x, icon->y, icon->alpha}), (std::array{350.0, 20.0, 0.4}));
  EXPECT_EQ((std::array{icon->shiftDx, icon->shiftDy, icon->shiftT1, icon->shiftT2}), (std::array{0.0, 155.0, 0.5, 1.0}));
  const CPicturesSet::Element* hidden = s->GetElement(132);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ((std::array{hidden->x, hidden->y}), (std::array{400.0, 400.0}));
  const CPicturesSet::Element* beam = s->GetElement(190);
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->kind, ELEMENT_PSB);
  EXPECT_EQ((std::array{beam->x, beam->y}), (std::array{120.0, 115.0}));  // the hidden picture's centre
  EXPECT_NE(s->GetElement(931), nullptr);
  EXPECT_EQ(s->GetElement(150), nullptr);  // open pictures come with the find
  EXPECT_EQ(s->GetElement(113), nullptr);
  EXPECT_EQ(State(2), CHog::kHidden);
  EXPECT_EQ(State(3), CHog::kUnused);
  EXPECT_TRUE(Fired(s, 7));
  EXPECT_EQ(s->renderCallback, &CHog::RenderCallback);
}

TEST_F(HogTest, TheBarSlidesInHalfASecondAfterTheStart) {
  Start(2);
  EXPECT_FALSE(hog->mainSet->shiftRunning);
  Run(hog, 31.0 / 64);
  EXPECT_FALSE(hog->mainSet->shiftRunning);
  Frame(hog);
  EXPECT_TRUE(hog->mainSet->shiftRunning);
  EXPECT_FALSE(hog->mainSet->shiftBackwards);
}

TEST_F(HogTest, LevelsOutsideTheTableClampToItsEnds) {
  struct Case {
    int asked, played, objects;
  } cases[] = {{0, 1, 3}, {-5, 1, 3}, {11, 10, 1}, {99, 10, 1}, {10, 10, 1}};
  for (const Case& c : cases) {
    Start(c.asked);
    EXPECT_EQ(hog->level, c.played) << c.asked;
    EXPECT_EQ(hog->pictureCount, c.objects) << c.asked;
    delete hog;
    hog = nullptr;
  }
}

TEST_F(HogTest, APressFindsObjectsByTheirPixelsAndSaysSoWhenItMisses) {
  Start(2);
  CPicturesSet* s = hog->mainSet.get();
  // The hint bar's area takes no press, even over an object (the vase is
  // moved under it for this).
  hog->pictures[2].xh = 850;
  hog->pictures[2].yh = 30;
  hog->OnClick(855, 40);
  EXPECT_EQ(State(2), CHog::kHidden);
  EXPECT_FALSE(Playing("hog_false.ogg"));
  hog->pictures[2].xh = hog->pictures[2].yh = 400;

  // A transparent spot with nothing near misses with a sound.
  hog->OnClick(700, 600);
  EXPECT_TRUE(Playing("hog_false.ogg"));
  StopSounds();

  // One press on the cup's middle finds the cup and the key drawn over it.
  hog->OnClick(125, 115);
  EXPECT_EQ(State(0), CHog::kOpening);
  EXPECT_EQ(State(1), CHog::kOpening);
  EXPECT_EQ(State(2), CHog::kHidden);
  EXPECT_TRUE(Playing("hog_open.ogg"));
  EXPECT_FALSE(Playing("hog_false.ogg"));
  const CPicturesSet::Element* open = s->GetElement(150);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->object, rm.GetTexture("hog\\2\\cup_o.png", false));
  EXPECT_EQ((std::array{open->x, open->y, open->alpha}), (std::array{90.0, 95.0, 0.0}));
  EXPECT_EQ(s->GetElement(151)->object, rm.GetTexture("hog\\2\\key.png", false));  // no "open": the picture itself
  const CPicturesSet::Element* lit = s->GetElement(170);
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ((std::array{lit->x, lit->y, lit->alpha}), (std::array{300.0, 20.0, 0.0}));
  ASSERT_NE(hog->states[0].flight, nullptr);
  EXPECT_EQ(hog->states[0].flight->path.GetPoint(0).x, 90.0f);

  // Found objects are no longer tested: the same press now misses.
  StopSounds();
  hog->OnClick(125, 115);
  EXPECT_TRUE(Playing("hog_false.ogg"));
}

TEST_F(HogTest, AMissIsSilentWhileTheHintFlightSounds) {
  Start(2);
  hog->OnMessage(4, hog->mainSet.get());
  ASSERT_TRUE(Playing("hog_trail.ogg"));
  hog->OnClick(700, 600);
  EXPECT_FALSE(Playing("hog_false.ogg"));
}

TEST_F(HogTest, AnObjectBehindAnEarlierFindCountsOnlyWhereThePressLies) {
  Start(3);
  // (133, 115): the first cup is opaque 5 px to the left, (-5, 0); the second
  // is transparent at the press and opaque 5 px to the right.
  hog->OnClick(133, 115);
  EXPECT_EQ(State(0), CHog::kOpening);
  EXPECT_EQ(State(1), CHog::kHidden);
  // On its own the second cup is found from the same spot.
  hog->states[0].state = CHog::kFlying;
  hog->OnClick(131, 115);
  EXPECT_EQ(State(1), CHog::kOpening);
}

TEST_F(HogTest, APictureThatCannotBeLockedEndsThePressQuietly) {
  Start(2);
  const HTEXTURE cup = hog->pictures[0].hidden->tex;
  fq->textures.erase(cup);
  hog->OnClick(125, 115);
  EXPECT_EQ(State(0), CHog::kHidden);
  EXPECT_EQ(State(1), CHog::kHidden);  // the handling ended before the key
  EXPECT_FALSE(Playing("hog_false.ogg"));
  EXPECT_FALSE(Playing("hog_open.ogg"));
}

TEST_F(HogTest, AFoundObjectSwellsFliesToTheBarAndLightsItsIcon) {
  Start(2);
  hog->OnClick(405, 405);
  ASSERT_EQ(State(2), CHog::kOpening);
  Frame(hog);
  EXPECT_EQ(State(2), CHog::kHiding);
  EXPECT_TRUE(hog->mainSet->GetElement(132)->animation.fadingOut);
  Frame(hog);
  EXPECT_EQ(State(2), CHog::kSwelling);
  // The swell peaks at 1.3 a quarter second in, and is back at 1 at half.
  Run(hog, 16.0 / 64);
  EXPECT_NEAR(hog->mainSet->GetElement(152)->scale, 1.3, 1e-9);
  EXPECT_TRUE(hog->mainSet->GetElement(152)->scaleFromCentre);
  EXPECT_TRUE(Logged("s 0.250000:1.300000"));
  Run(hog, 17.0 / 64);
  EXPECT_EQ(State(2), CHog::kFlying);
  EXPECT_DOUBLE_EQ(hog->mainSet->GetElement(152)->scale, 1.0);
  StopSounds();
  // The flight carries the open picture, turning it once, and hands over to
  // the lit icon at the end.
  int frames = 0;
  while (hog->states[2].flight && frames++ < 64 * 10) {
    CTrail* f = hog->states[2].flight.get();
    Frame(hog);
    if (hog->states[2].flight) {
      const CPicturesSet::Element* open = hog->mainSet->GetElement(152);
      EXPECT_NEAR(open->rotation, 2 * std::numbers::pi * f->position / f->length, 1e-9);
      EXPECT_EQ((std::array{open->x, open->y}), (std::array{f->x, f->y}));
    }
  }
  ASSERT_EQ(hog->states[2].flight, nullptr);
  EXPECT_TRUE(Playing("mouse_click.ogg"));
  EXPECT_DOUBLE_EQ(hog->mainSet->GetElement(152)->alpha, 0.0);
  EXPECT_DOUBLE_EQ(hog->mainSet->GetElement(172)->alpha, 1.0);
  EXPECT_EQ(hog->mainSet->GetElement(172)->shiftDy, 155.0);
}

TEST_F(HogTest, TheHintPointsAtAHiddenObjectAndRechargesOverThirtySeconds) {
  Start(2);
  hog->states[0].state = hog->states[1].state = CHog::kFlying;  // only the vase is left
  CPicturesSet* s = hog->mainSet.get();
  Frame(hog);
  EXPECT_TRUE(s->GetElement(4)->active);
  hog->OnMessage(4, s);
  ASSERT_NE(hog->hintButton.flight, nullptr);
  EXPECT_TRUE(Logged("target: 410,410"));
  EXPECT_EQ((std::array{s->GetElement(931)->x, s->GetElement(931)->y}), (std::array{410.0, 410.0}));
  EXPECT_EQ(hog->hintButton.charge, 0.0);
  EXPECT_EQ(hog->idleTimer, -1.0);
  EXPECT_FALSE(Fired(s, 7));
  EXPECT_TRUE(Fired(s, 8));
  const double x0 = hog->hintButton.flight->x0, y0 = hog->hintButton.flight->y0;
  EXPECT_EQ((std::array{x0, y0}), (std::array{955.0, 720.0}));

  Frame(hog);
  EXPECT_FALSE(s->GetElement(4)->active);
  const CPicturesSet::Element* bar = s->GetElement(5);
  EXPECT_TRUE(bar->crop);
  EXPECT_NEAR(bar->cropHTo, 1.0 / 64 / 30, 1e-9);
  // The spark's spread grows from 0 over the first tenth of the charge, in
  // the particle record the dialog shares.
  PsParam* spark = rm.GetPsParam("particles\\bar_spark.psi");
  EXPECT_NEAR(spark->OriginYAmplitude, 25 * (1.0 / 64 / 30) / 0.1, 1e-4);
  EXPECT_NEAR(s->GetElement(8)->x, 805 + 174 * (1.0 / 64 / 30), 1e-9);
  EXPECT_EQ(s->GetElement(8)->y, 48.0);

  // The charge completes in the update that brings it to 30 s...
  int frames = 1;
  while (hog->hintButton.charge < 1 && frames < 64 * 31) {
    Frame(hog);
    ++frames;
    if (hog->hintButton.charge < 1) {
      EXPECT_FALSE(s->GetElement(4)->active);
    }
  }
  EXPECT_NEAR(frames, 30 * 64, 1);
  EXPECT_EQ(hog->hintButton.charge, 1.0);
  EXPECT_TRUE(Playing("can_use_hint.ogg"));
  EXPECT_TRUE(Fired(s, 6));
  EXPECT_TRUE(Fired(s, 7));
  EXPECT_FALSE(Fired(s, 8));
  EXPECT_FALSE(s->GetElement(4)->active);
  Frame(hog);  // ...and the button works from the next update
  EXPECT_TRUE(s->GetElement(4)->active);
  EXPECT_EQ(hog->hintButton.flight, nullptr);  // long arrived and faded

  // With nothing left to find the button does nothing.
  hog->states[2].state = CHog::kFlying;
  hog->OnMessage(4, s);
  EXPECT_EQ(hog->hintButton.flight, nullptr);
  EXPECT_EQ(hog->hintButton.charge, 1.0);
}

TEST_F(HogTest, TheHintFlightIsDrawnByTheSetsCallbackAndSoundsOnArrival) {
  Start(2);
  CPicturesSet* s = hog->mainSet.get();
  hog->OnMessage(4, s);
  Run(hog, 0.25);
  ASSERT_NE(hog->hintButton.flight, nullptr);
  fq->quads.clear();
  s->renderCallback();
  EXPECT_FALSE(fq->quads.empty());
  // Its arrival sounds once.
  EXPECT_FALSE(Playing("hog_trail_finish.ogg"));
  for (int i = 0; i < 64 * 5 && !hog->hintButton.flight->arrived; ++i) Frame(hog);
  ASSERT_TRUE(hog->hintButton.flight->arrived);
  EXPECT_TRUE(Playing("hog_trail_finish.ogg"));
  delete hog;
  hog = nullptr;
  s = nullptr;
  CHog::RenderCallback();  // with no game running it draws nothing
  fq->quads.clear();
  CHog::RenderCallback();
  EXPECT_TRUE(fq->quads.empty());
}

TEST_F(HogTest, SparkSpreadFadesAtBothEndsOfTheBar) {
  struct Case {
    double charge, spread;
  } cases[] = {{0, 0}, {0.05, 12.5}, {0.1, 25}, {0.5, 25}, {0.9, 25}, {0.95, 12.5}, {1.0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(CHogHintButton::SparkSpread(c.charge), c.spread, 1e-9) << c.charge;
}

TEST_F(HogTest, LevelOneAsksForTheThirdObjectThenSuggestsTheHintWhenStuck) {
  Start(1);
  Frame(hog);
  ASSERT_NE(hog->hint, nullptr);
  EXPECT_EQ(hog->hint->kind, 1);
  EXPECT_TRUE(Logged("hint Hints\\hog_click_to_item.xml creating"));
  // Only the vase counts while the tutorial shows; other finds are silent.
  hog->OnClick(125, 115);
  EXPECT_EQ(State(0), CHog::kHidden);
  EXPECT_EQ(State(1), CHog::kHidden);
  EXPECT_FALSE(Playing("hog_false.ogg"));
  hog->OnClick(405, 405);
  EXPECT_EQ(State(2), CHog::kOpening);
  Run(hog, 1.0);  // the bubble fades and reports 532
  EXPECT_EQ(hog->hint, nullptr);
  // Twenty seconds without a find bring the stuck hint, a kind-0 bubble
  // that takes every press until it closes.
  Run(hog, 20.0);
  ASSERT_NE(hog->hint, nullptr);
  EXPECT_EQ(hog->hint->kind, 0);
  EXPECT_EQ(hog->idleTimer, -1.0);
  hog->OnClick(125, 115);
  EXPECT_EQ(State(0), CHog::kHidden);
  Run(hog, 1.5);
  hog->hint->set->OnMouseDown(5, 5);
  Run(hog, 1.0);
  EXPECT_EQ(hog->hint, nullptr);
  hog->OnClick(125, 115);
  EXPECT_EQ(State(0), CHog::kOpening);
}

TEST_F(HogTest, FindingEverythingCelebratesCountsOnceAndLeavesThroughTheCompletionDialog) {
  Start(10);
  pm.AddCoins(17);
  hog->OnClick(405, 405);
  Frame(hog);
  EXPECT_STREQ(hog->mainSet->GetElementText(38), "17");
  Run(hog, 5.0);  // swell and flight
  ASSERT_EQ(hog->states[0].flight, nullptr);
  EXPECT_EQ(pm.Current()->hogCompleted, 1);
  EXPECT_NE(hog->completeSet, nullptr);

  Run(hog, 1.0);
  hog->completeSet->OnMouseDown(510, 405);
  Run(hog, 5.0);
  ASSERT_EQ(hog, nullptr) << "the game should have finished";
  EXPECT_EQ(host.got, (std::vector<int>{MSG_HOG_DONE}));
  EXPECT_FALSE(doneSkipped);
  EXPECT_EQ(g_Hog, nullptr);
}

TEST_F(HogTest, TheCompletionDialogWaitsHalfASecondAfterTheLastFind) {
  // A layout without objects is all found at the first update.
  Start(4);
  ASSERT_EQ(hog->pictureCount, 0);
  // Frames of no time (the first frame can be one) never count it twice.
  hog->Update(0);
  hog->Update(0);
  Frame(hog);
  EXPECT_TRUE(Playing("LevelCompleteFanfares.ogg"));
  EXPECT_EQ(pm.Current()->hogCompleted, 1);
  EXPECT_EQ(hog->completeSet, nullptr);
  Run(hog, 0.5);
  EXPECT_EQ(hog->completeSet, nullptr);
  Frame(hog);
  EXPECT_NE(hog->completeSet, nullptr);
}

TEST_F(HogTest, AMissingLayoutFilePlaysAsAGameWithoutObjects) {
  fq->files.erase("hog\\layouts.xml");
  Start(2);
  EXPECT_EQ(hog->pictureCount, 0);
  EXPECT_EQ(g_Hog, hog);
  hog->OnClick(125, 115);
  EXPECT_FALSE(Playing("hog_false.ogg"));
  Frame(hog);
  EXPECT_EQ(pm.Current()->hogCompleted, 1);
}

TEST_F(HogTest, AMissingPictureLeavesItsObjectOut) {
  Start(5);
  EXPECT_EQ(hog->pictureCount, 2);
  EXPECT_EQ(hog->pictures[1].hidden, rm.GetTexture("hog\\5\\vase.png", false));
  EXPECT_TRUE(Logged("hog: picture missing.png of level 5 is missing, the object is left out"));
  EXPECT_EQ(hog->mainSet->GetElement(131)->object, hog->pictures[1].hidden);
}

TEST_F(HogTest, SkippingLeavesWithoutCountingOrFanfare) {
  Start(2);
  Run(hog, 1.0);
  hog->OnMessage(3, hog->mainSet.get());
  EXPECT_TRUE(hog->leaving);
  EXPECT_TRUE(hog->mainSet->shiftRunning);
  // On its way out the game finds nothing more: every object pressed now
  // would otherwise count the skipped game as completed.
  for (int step = 0; step < 100 && hog; ++step) {
    for (int i = 0; i < hog->pictureCount; ++i) {
      double w = 0, h = 0;
      TexGetSize(hog->pictures[i].hidden, &w, &h);
      hog->OnClick(hog->pictures[i].xh + w / 2, hog->pictures[i].yh + h / 2);
      EXPECT_EQ(hog->states[i].state, CHog::kHidden) << i;
    }
    Run(hog, 0.05);
  }
  ASSERT_EQ(hog, nullptr);
  EXPECT_TRUE(doneSkipped);
  EXPECT_EQ(pm.Current()->hogCompleted, 0);
  EXPECT_FALSE(Playing("LevelCompleteFanfares.ogg"));
}

}  // namespace
