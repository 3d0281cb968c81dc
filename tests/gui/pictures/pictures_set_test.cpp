// Picture sets: life in the main window, presses and click sounds, fades, sliders, by-id operations, texts, updates.
#include "gui/pictures/pictures_set.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/effects/particle_system.h"
#include "framework/effects/scene2d.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "platform/headless/offline_audio_device.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/ogg_fixture.h"

namespace {

class PicturesSetTest : public GuiTest {
 protected:
  // Presses are ignored until the fade is complete, so tests that click start from a set shown at
  // once.
  std::unique_ptr<CPicturesSet> Shown(CMessage* listener) {
    auto s = std::make_unique<CPicturesSet>(listener, 0);
    s->FadeIn(0);
    return s;
  }
  // As a fixture member the recorder outlives the sets that tests build locally and that report to
  // it.
  Recorder rec;
};

TEST_F(PicturesSetTest, ASetLivesInTheMainWindowAndTheLiveListUntilDeleted) {
  CRenderQueue queue;
  CWidgetManager manager;
  // Both globals have to be in place before the first set is built, because a set enters the
  // window and the render queue on construction.
  g_RenderQueue = &queue;
  g_WidgetManager = &manager;
  CWidgetMainWnd* wnd = manager.CreateMainWindow();
  {
    auto a = std::make_unique<CPicturesSet>(&rec, 0);
    auto b = std::make_unique<CPicturesSet>(&rec, 130);
    EXPECT_EQ(g_PicturesSets, (std::vector<CPicturesSet*>{a.get(), b.get()}));
    EXPECT_EQ(wnd->Widgets(), (std::vector<CWidget*>{a.get(), b.get()}));
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Entries().back().z, 130);
    // The queue holds untyped pointers. Going through CWidget first matters, since the address of
    // a base part can differ from that of the whole set.
    EXPECT_EQ(queue.Entries().back().object, static_cast<void*>(static_cast<CWidget*>(b.get())));
    a.reset();
    EXPECT_EQ(g_PicturesSets, (std::vector<CPicturesSet*>{b.get()}));
    EXPECT_EQ(wnd->Widgets(), (std::vector<CWidget*>{b.get()}));
    EXPECT_EQ(queue.Count(), 1);
    // A cleared window lets the set go but never deletes it.
    wnd->Clear();
    EXPECT_TRUE(wnd->Widgets().empty());
    EXPECT_EQ(g_PicturesSets.size(), 1u);
  }
  EXPECT_TRUE(g_PicturesSets.empty());
  // The inner block has already destroyed both sets, so they left the lists while the window and
  // queue still existed.
  manager.DestroyAll();
  g_WidgetManager = nullptr;
  g_RenderQueue = nullptr;
}

TEST_F(PicturesSetTest, APressReportsEveryHitElementInOrderWithInclusiveEdges) {
  auto s = Shown(&rec);
  CTexture* b = Pic("b.png", 40, 20);
  s->AddButton(100, 100, b, 7, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);   // 100..140 x 100..120
  s->AddButton(130, 110, b, 8, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);   // overlaps at 130..140
  s->AddTouch(9, 0, 0, 50, 50);
  s->AddCheckbox(200, 200, b, 10, nullptr, -1, -1, -1, -1, 0);
  s->AddGhost(0, 11, 0, 0, 0);
  // Its own hit rectangle covers every point pressed below, so a hit on this inactive button would
  // show up as an extra 12 in each case.
  s->AddButton(0, 0, b, 12, nullptr, nullptr, 0, 0, nullptr, 0, 0, 1000, 1000, 0);
  s->SetElementActive(12, false);  // inactive elements are never hit
  // The right and bottom edges belong to the area: 140, 120 still hits button 7, while 141 is past
  // it. Overlapping elements report in the order they were added.
  struct Case { double x, y; std::vector<int> ids; } cases[] = {
      {100, 100, {7}}, {140, 120, {7, 8}}, {135, 115, {7, 8}}, {141, 115, {8}}, {99, 100, {}},
      {50, 50, {9}},   {51, 50, {}},       {240, 220, {10}},  {241, 220, {}},
  };
  for (const Case& c : cases) {
    rec.got.clear();
    s->OnMouseDown(c.x, c.y);
    EXPECT_EQ(rec.Ids(), c.ids) << c.x << "," << c.y;
    for (const auto& [id, sender] : rec.got) EXPECT_EQ(sender, s.get());
  }
  // The check box was pressed once: it started checked.
  EXPECT_FALSE(s->GetElementChecked(10));
  // Only the last press's buttons hover.
  EXPECT_FALSE(s->GetElement(7)->hover);

  // Without a listener the ids are queued.
  s->listener = nullptr;
  s->OnMouseDown(135, 115);
  // Just this press is in the queue; the ones before it went to the listener and left nothing
  // behind.
  EXPECT_EQ(s->queuedIds, (std::vector<int>{7, 8}));
}

TEST_F(PicturesSetTest, PressesPlayEachElementsClickSound) {
  OfflineAudioDevice dev;
  CSoundManager sm(&dev);
  sm.SetVolumeSource([] { return SoundVolumes{100, 100}; });
  sm.SetStreamThreading(StreamThreading::Manual);
  const std::string ogg = MakeOgg(Tone(22050, 1, 22050, 440, 9000), 1, 22050);
  // The engine's file name includes the sound folder, while GetSample below is asked for the bare
  // name.
  fq->AddFile("sound\\mouse_click.ogg", ogg);
  fq->AddFile("sound\\other.ogg", ogg);
  ASSERT_TRUE(sm.Init());
  // Must be set before the buttons are added, because a new button takes mouse_click.ogg as its
  // click sound from this manager.
  g_SoundManager = &sm;
  {
    auto s = Shown(&rec);
    CTexture* b = Pic("b.png", 40, 20);
    s->AddButton(0, 0, b, 1, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
    s->AddButton(0, 0, b, 2, nullptr, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
    CSoundSample* click = sm.GetSample("mouse_click.ogg");
    CSoundSample* other = sm.GetSample("other.ogg");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(s->GetElement(1)->clickSound, click);
    s->SetElementSound(2, other);
    // A press that hits nothing stays silent, so the playing samples below can only come from the
    // second press.
    s->OnMouseDown(500, 500);
    EXPECT_FALSE(SampleIsPlaying(click));
    s->OnMouseDown(10, 10);
    EXPECT_TRUE(SampleIsPlaying(click));
    EXPECT_TRUE(SampleIsPlaying(other));
    // Both buttons lie on the same spot, so one press plays two different samples and reports two
    // ids.
    EXPECT_EQ(rec.Ids(), (std::vector<int>{1, 2}));
  }
  // The set went out of scope first, so no element is left holding a sample when the manager shuts
  // down.
  g_SoundManager = nullptr;
  sm.Shutdown();
}

TEST_F(PicturesSetTest, PressesWaitForTheFadeTheShiftAndTheNewestSet) {
  auto s = std::make_unique<CPicturesSet>(&rec, 0);
  s->AddTouch(5, 0, 0, 100, 100);
  s->FadeIn(0.5);
  // Stops 1/64 s short of the full fade, which leaves the level just below 1.
  Step(*s, 0.5 - 1.0 / 64);
  ASSERT_LT(s->fadeLevel, 1.0);
  s->OnMouseDown(10, 10);
  EXPECT_TRUE(rec.Ids().empty());
  Step(*s, 1.0 / 64);
  // The shown notice is the only message, so the early press was dropped and not kept for later.
  ASSERT_EQ(rec.Ids(), (std::vector<int>{MSG_SET_SHOWN}));
  rec.got.clear();

  // A running shift clock with nothing to slide holds no press back; one
  // that slides an element holds every press until it stops.
  s->StartShiftIn(0.25);
  s->OnMouseDown(10, 10);
  EXPECT_EQ(rec.Ids(), (std::vector<int>{5}));
  rec.got.clear();
  // Stops the clock that the first StartShiftIn left running, so the next part starts from a known
  // state.
  s->SetShiftClock(false, 0.25);
  s->AddTexture(nullptr, 7, 0, 0, 1);
  // Element 7 has no picture, yet its shift is enough to hold back presses on touch area 5.
  s->SetElementShift(7, 0, 300, 0, 1);
  s->StartShiftIn(0.25);
  s->OnMouseDown(10, 10);
  EXPECT_TRUE(rec.Ids().empty());
  Step(*s, 0.25);
  EXPECT_FALSE(s->shiftRunning);
  // The clock rests on its end value and does not go back to 0.
  EXPECT_EQ(s->shiftClock, 0.25);
  s->OnMouseDown(10, 10);
  EXPECT_EQ(rec.Ids(), (std::vector<int>{5}));
  rec.got.clear();

  // The origin moves the hit areas with the set.
  s->SetOrigin(200, 0);
  s->OnMouseDown(10, 10);
  s->OnMouseDown(210, 10);
  EXPECT_EQ(rec.Ids(), (std::vector<int>{5}));
  rec.got.clear();

  // A newer set takes the mouse from the older one until it goes.
  Recorder newer;
  auto top = Shown(&newer);
  top->AddTouch(6, 0, 0, 1000, 1000);
  // The test calls both sets itself, so the older one has to refuse the press on its own, without
  // the window's help.
  s->OnMouseDown(210, 10);
  top->OnMouseDown(210, 10);
  EXPECT_TRUE(rec.Ids().empty());
  EXPECT_EQ(newer.Ids(), (std::vector<int>{6}));
  // Deleting the newer set is enough to give the mouse back; the older one needs no call.
  top.reset();
  s->OnMouseDown(210, 10);
  EXPECT_EQ(rec.Ids(), (std::vector<int>{5}));
}

TEST_F(PicturesSetTest, FadesNotifyOnceAndTurnBackFromTheirLevel) {
  auto s = std::make_unique<CPicturesSet>(&rec, 0);
  // A z of 0 passed to the constructor stands for the default of 100.
  EXPECT_EQ(s->z, 100);
  // A negative time selects the default: 0.25 s brings the level to 0.5, so a full fade-in takes
  // 0.5 s.
  s->FadeIn(-1);
  Step(*s, 0.25);
  EXPECT_DOUBLE_EQ(s->fadeLevel, 0.5);
  s->FadeOut(-1);  // halfway: half of the fade-out time
  // From level 0.5 the way out takes 0.25 s. Stopping 1/64 s before that shows that the notice
  // does not come early.
  Step(*s, 0.25 - 1.0 / 64);
  EXPECT_TRUE(rec.Ids().empty());
  Step(*s, 1.0 / 64);
  EXPECT_EQ(s->fadeLevel, 0.0);
  EXPECT_EQ(rec.Ids(), (std::vector<int>{MSG_SET_HIDDEN}));
  // The fade is over, and more time must not repeat the notice.
  Step(*s, 0.25);
  EXPECT_EQ(rec.got.size(), 1u);
  rec.got.clear();

  // At once: no notice.
  s->FadeIn(0);
  Step(*s, 0.1);
  EXPECT_EQ(s->fadeLevel, 1.0);
  EXPECT_TRUE(rec.Ids().empty());

  // FadeIn(0) during a fade-out holds for that moment only.
  s->FadeOut(1);
  Step(*s, 0.5);
  // The fade-out keeps its own clock, so the next update works the level out again from it: 0.5
  // left after 0.5 s, less another 1/64.
  s->FadeIn(0);
  EXPECT_EQ(s->fadeLevel, 1.0);
  Step(*s, 1.0 / 64);
  EXPECT_DOUBLE_EQ(s->fadeLevel, 0.5 - 1.0 / 64);

  // The tick notice, when asked for, comes on updates without another notice.
  rec.got.clear();
  s->tick = true;
  // The fade-out is still running and does not end here, so the tick is the only notice. The step
  // of 0.125 is exact as a float and can be compared directly.
  s->Update(0.125f, true);
  EXPECT_EQ(rec.Ids(), (std::vector<int>{MSG_SET_TICK}));
  EXPECT_EQ(s->tickDt, 0.125);
}

TEST_F(PicturesSetTest, TheListenerMayDeleteTheSetInsideTheHiddenNotice) {
  // A raw pointer, because the listener deletes the set; a smart pointer would delete it a second
  // time.
  auto* s = new CPicturesSet(&rec, 50);
  // Gives the set an owned element that has to be destroyed in the middle of the notice.
  s->AddPs(std::make_unique<CParticleSystem>(), 1, 0, 0, 0);
  s->FadeIn(0);
  s->FadeOut(0.25);
  rec.onMessage = [&](int id, CPicturesSet* sender) {
    if (id == MSG_SET_HIDDEN) delete sender;
  };
  // 16 steps of 1/64 make exactly the 0.25 s of the fade, so the set is deleted in the last pass.
  // One more pass would call Update on a deleted object, and Update itself must not touch the set
  // once the notice returns.
  for (int i = 0; i < 16; ++i) s->Update(1.0f / 64, true);
  ASSERT_EQ(rec.Ids(), (std::vector<int>{MSG_SET_HIDDEN}));
  EXPECT_TRUE(g_PicturesSets.empty());
}

TEST_F(PicturesSetTest, SliderFollowsPressesAndDragsWithinItsArea) {
  auto s = Shown(&rec);
  CTexture* bar = Pic("bar.png", 220, 10);
  CTexture* knob = Pic("knob.png", 20, 20);
  s->AddTouch(1, 600, 600, 700, 700);
  // The bar runs from 100 to 320, and the margin of 10 at both ends leaves a track 200 long.
  s->AddSlider(100, 100, bar, -10, -5, knob, 10, 2, 0);  // track 110..310
  const auto* e = s->GetElement(2);
  EXPECT_EQ(e->hitX1, 90);
  EXPECT_EQ(e->hitY2, 120);
  // (160 - 110) / 200 = 0.25.
  s->OnMouseDown(160, 105);
  EXPECT_DOUBLE_EQ(s->GetElementValue(2), 0.25);
  s->OnMouseUp(0, 0);
  s->OnMouseMove(210, 105);
  EXPECT_DOUBLE_EQ(s->GetElementValue(2), 0.25);  // no drag without a press

  // A press elsewhere in the set, then a drag over the slider moves it.
  rec.got.clear();
  // Any press in the set starts a drag, even on the touch area, and the slider follows as soon as
  // the mouse is over it: (210 - 110) / 200 = 0.5.
  s->OnMouseDown(650, 650);
  s->OnMouseMove(210, 105);
  EXPECT_DOUBLE_EQ(s->GetElementValue(2), 0.5);
  // Still inside the hit area but past the end of the track; 219 / 200 is held to 1.
  s->OnMouseMove(329, 105);
  EXPECT_DOUBLE_EQ(s->GetElementValue(2), 1.0);
  s->OnMouseMove(500, 105);  // outside: no change
  EXPECT_DOUBLE_EQ(s->GetElementValue(2), 1.0);
  // One id for the press on the touch area, then one for each move over the slider. The move
  // outside reports nothing.
  EXPECT_EQ(rec.Ids(), (std::vector<int>{1, 2, 2}));
}

TEST_F(PicturesSetTest, AddersApplyTheIdLayerTitleAndHitRectangleRules) {
  auto s = Shown(&rec);
  CTexture* b = Pic("b.png", 40, 20);
  // An id of 0 asks for a generated one. These count down from -1, which keeps them apart from the
  // positive ids given here.
  EXPECT_EQ(s->AddGhost(0, 0, 0, 0, 0), -1);
  EXPECT_EQ(s->AddGhost(0, 0, 0, 0, 5), -2);
  EXPECT_EQ(s->AddGhost(0, 3, 0, 0, 0), 3);
  // A layer of 0 takes the last layer used, which starts at 1; a touch area, which has no layer
  // argument, does the same. The last layer can also go down, as the step from 5 to 2 shows.
  EXPECT_EQ(s->elements[0].layer, 1);
  EXPECT_EQ(s->elements[2].layer, 5);
  s->AddTouch(4, 0, 0, 1, 1);
  s->AddGhost(0, 0, 0, 0, 2);
  s->AddTouch(4, 0, 0, 1, 1);
  EXPECT_EQ(s->elements[3].layer, 5);
  EXPECT_EQ(s->elements[5].layer, 2);
  EXPECT_EQ(s->lastLayer, 2);

  struct Case {
    double titleX, titleY;
    int tx1, ty1, tx2, ty2;
    double wantTitleX, wantTitleY;
    int hit[4];
  } cases[] = {
      {0, 120, -1, -1, -1, -1, 10.5, 20.7, {10, 20, 50, 40}},
      {30, 120, 5, 6, -1, 0, 30, 120, {5, 6, 45, 26}},
      {30, 0, -1, 6, 70, 80, 10.5, 20.7, {10, 20, 70, 80}},
  };
  for (const Case& c : cases) {
    // The id passed is 0, so the element can only be found again through the returned id.
    const int id = s->AddButton(10.5, 20.7, b, 0, nullptr, b, c.titleX, c.titleY, nullptr, c.tx1, c.ty1, c.tx2,
                                c.ty2, 0);
    const auto* e = s->GetElement(id);
    EXPECT_EQ(e->title.x, c.wantTitleX);
    EXPECT_EQ(e->title.y, c.wantTitleY);
    EXPECT_EQ((std::vector<int>{e->hitX1, e->hitY1, e->hitX2, e->hitY2}),
              (std::vector<int>(c.hit, c.hit + 4)));
    EXPECT_EQ(e->glowRate, 2.0);
  }

  // Adding keeps the order of the calls, with layer 2 standing after layer 5 here, until the list
  // is sorted.
  s->SortByLayer();
  for (std::size_t i = 1; i < s->elements.size(); ++i) EXPECT_LE(s->elements[i - 1].layer, s->elements[i].layer);
}

TEST_F(PicturesSetTest, ByIdOperationsSetAllGetTheFirstAndIgnoreUnknownIds) {
  auto s = Shown(&rec);
  CTexture* b = Pic("b.png", 40, 20);
  // Two elements share an id on purpose: setters must reach both, while getters answer from the
  // first, at 10.
  s->AddTexture(b, 5, 10, 10, 0);
  s->AddTexture(b, 5, 20, 20, 0);
  s->SetElementAlpha(5, 0.5);
  s->SetElementScale(5, 2);
  for (const auto& e : s->elements) {
    EXPECT_EQ(e.alpha, 0.5);
    EXPECT_EQ(e.animation.level, 0.5);
    EXPECT_EQ(e.scale, 2);
  }
  double x = 0, y = 0;
  ASSERT_TRUE(s->GetElementPos(5, &x, &y));
  EXPECT_EQ(x, 10);

  // Unknown ids: neutral results, nothing changes.
  EXPECT_EQ(s->GetElement(99), nullptr);
  EXPECT_EQ(s->GetElementObject(99), nullptr);
  EXPECT_FALSE(s->GetElementPos(99, &x, &y));
  EXPECT_EQ(s->GetElementAlpha(99), 0);
  EXPECT_EQ(s->GetElementText(99), nullptr);
  s->SetElementAlpha(99, 0.1);
  s->RemoveElement(99);
  EXPECT_EQ(s->elements.size(), 2u);

  // Anchors add up, and a circle of anchors ends.
  s->SetOrigin(3, 4);
  // Id 0 stands for the set itself, so its position is the origin.
  ASSERT_TRUE(s->GetElementPos(0, &x, &y));
  EXPECT_EQ(x, 3);
  s->AddGhost(0, 6, 100, 200, 0);
  s->AddGhost(0, 7, 1, 2, 0);
  s->SetElementAnchor(7, 6);
  s->SetElementAnchor(6, 5);
  // The chain 7, 6, 5 adds up to 1 + 100 + 10 = 111 and 2 + 200 + 10 = 212; the origin of 3, 4 is
  // not included.
  ASSERT_TRUE(s->GetElementPos(7, &x, &y));
  EXPECT_EQ(x, 111);
  EXPECT_EQ(y, 212);
  // Closes the circle 7, 6, 5, 7. The check is that the call returns at all; the position itself
  // is left open.
  s->SetElementAnchor(5, 7);
  EXPECT_TRUE(s->GetElementPos(7, &x, &y));

  // A touch area's object is the element itself.
  s->AddTouch(8, 0, 0, 1, 1);
  EXPECT_EQ(s->GetElementObject(8), s->GetElement(8));

  // A picture replaces only pictures: a particle system stays one.
  auto owned = std::make_unique<CParticleSystem>();
  // Kept before the move, because the set owns the system afterwards and the test still needs its
  // address.
  CParticleSystem* ps = owned.get();
  s->AddPs(std::move(owned), 10, 0, 0, 0);
  s->AddTexture(nullptr, 10, 0, 0, 0);
  s->SetElementTexture(10, b);
  EXPECT_EQ(s->GetElementObject(10), ps);
  EXPECT_EQ(s->elements.back().object, b);

  // Moving a button moves its hit rectangle and title along.
  s->AddButton(10, 10, b, 9, nullptr, b, 50, 60, nullptr, -1, -1, -1, -1, 0);
  // The move is 5.5, 10. The title keeps the fraction, 50 + 5.5 = 55.5, while the hit rectangle is
  // whole numbers, so 15.5 becomes 15 and the right edge 15 + 40 = 55.
  s->SetElementPos(9, 15.5, 20);
  const auto* btn = s->GetElement(9);
  EXPECT_EQ((std::vector<int>{btn->hitX1, btn->hitY1, btn->hitX2, btn->hitY2}), (std::vector<int>{15, 20, 55, 40}));
  EXPECT_EQ(btn->title.x, 55.5);
  EXPECT_EQ(btn->title.y, 70);

  EXPECT_EQ(s->GetCustomDouble("missing"), 0);
  s->custom["speed"] = "2.5";
  EXPECT_EQ(s->GetCustomDouble("speed"), 2.5);
}

TEST_F(PicturesSetTest, TextsAreCopiedIntoBuffersOfTheSetsOwn) {
  auto s = Shown(&rec);
  char mine[16] = "abc";
  s->AddText(font, mine, 1, 0, 0, 0, 0, 0);
  // This compares addresses, not letters: AddText keeps the caller's buffer, which therefore has
  // to live as long as the element uses it.
  EXPECT_EQ(s->GetElementText(1), mine);
  // Setting a text never writes into the caller's buffer.
  s->SetElementText(1, "a much longer text than sixteen bytes");
  EXPECT_STREQ(mine, "abc");
  EXPECT_STREQ(s->GetElementText(1), "a much longer text than sixteen bytes");
  // Points the element back at the caller's buffer and leaves it marked as not owning it.
  s->SetElementTextPtr(1, mine);
  EXPECT_EQ(s->GetElementText(1), mine);
  EXPECT_FALSE(s->GetElement(1)->ownsResources);

  std::string big(6000, 'x');
  s->AddTextCopy(font, big.c_str(), 2, 0, 0, 0, 0, 0);
  // A copied text is cut at 4999 characters, which with the closing zero makes 5000 bytes.
  EXPECT_EQ(std::strlen(s->GetElementText(2)), 4999u);
}

TEST_F(PicturesSetTest, ClearReleasesOnlyWhatElementsOwn) {
  auto s = Shown(&rec);
  CTexture* kept = Pic("kept.png", 8, 8);
  CTexture* owned = Pic("owned.png", 8, 8);
  // Handles are noted now because the texture object may be gone after Clear; the fake engine
  // still knows by handle whether it was freed.
  const HTEXTURE ownedTex = owned->tex, keptTex = kept->tex;
  s->AddTexture(kept, 1, 0, 0, 0);
  s->AddTexture(owned, 2, 0, 0, 0);
  // The owned picture is now reached three ways, through element 2 and through two slots of this
  // button, and the release has to cope with the repeats.
  s->AddButton(0, 0, owned, 3, owned, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);  // same picture twice
  s->SetElementOwnsResources(2);
  s->SetElementOwnsResources(3);
  auto seq = std::make_unique<CPicturesSet::SequenceInfo>();
  seq->frames = {kept};
  s->AddSequence(std::move(seq), 4, 0, 0, 0);  // not owned: the frames stay, the record goes
  s->AddPs(std::make_unique<CParticleSystem>(), 5, 0, 0, 0);
  for (int id : {33333, 33337, 33338}) s->AddGhost(0, id, 0, 0, 0);

  s->Clear(true);
  // Three ghosts went in and two elements are left, so being a ghost is not enough by itself to
  // survive. The 8 in the log is the five elements above plus the ghosts.
  EXPECT_EQ(s->elements.size(), 2u);
  EXPECT_EQ(fq->log.size(), 2u);
  EXPECT_EQ(fq->log[0], "before clear except ghosts:8");
  EXPECT_EQ(fq->log[1], "after clear except ghosts:2");
  EXPECT_TRUE(fq->textures[ownedTex].freed);
  EXPECT_FALSE(fq->textures[keptTex].freed);
  EXPECT_EQ(rm.GetTexture("kept.png"), kept);

  s->Clear(false);
  EXPECT_TRUE(s->elements.empty());
}

TEST_F(PicturesSetTest, UpdateMovesGlowsSequencesAndElementAnimations) {
  auto s = Shown(&rec);
  CTexture* b = Pic("b.png", 40, 20);
  s->AddButton(0, 0, b, 1, b, nullptr, 0, 0, nullptr, -1, -1, -1, -1, 0);
  s->OnMouseMove(10, 10);
  EXPECT_TRUE(s->GetElement(1)->hover);
  // The default rate is 2 per second, so 0.25 s gives 0.5; the next 0.5 s would reach 1.5 and is
  // held at 1.
  Step(*s, 0.25);
  EXPECT_DOUBLE_EQ(s->GetElement(1)->glow, 0.5);
  Step(*s, 0.5);
  EXPECT_EQ(s->GetElement(1)->glow, 1.0);
  // The speed is the time of a full change in seconds: 0.125 of 0.25 takes the glow from 1 down to
  // 0.5.
  s->SetElementGlowSpeed(1, 0.25);
  s->OnMouseMove(100, 100);
  Step(*s, 0.125);
  EXPECT_DOUBLE_EQ(s->GetElement(1)->glow, 0.5);

  auto owned = std::make_unique<CPicturesSet::SequenceInfo>();
  CPicturesSet::SequenceInfo* seq = owned.get();
  seq->frames = {b, b, b};
  seq->frameCount = 3;
  seq->framePeriod = 0.125;
  s->AddSequence(std::move(owned), 2, 0, 0, 0);
  Step(*s, 0.125);
  EXPECT_EQ(seq->currentFrame, 0);  // the timer must pass the period
  Step(*s, 1.0 / 64);
  EXPECT_EQ(seq->currentFrame, 1);
  // Two more periods go through frame 2 and wrap to 0. That works only because the 1/64 s left
  // over from the last change is carried on; a timer reset to 0 would still be on frame 2.
  Step(*s, 0.25);
  EXPECT_EQ(seq->currentFrame, 0);

  s->FadeOutElement(1, 0.5);
  Step(*s, 0.25);
  EXPECT_DOUBLE_EQ(s->GetElementAlpha(1), 0.5);
  s->runClock = 0;
  Step(*s, 1.5);
  EXPECT_EQ(s->runClock, 1.5);
}

}  // namespace

namespace {

TEST_F(PicturesSetTest, SceneElementsPlayWhileActiveAndGoWithTheirElement) {
  auto s = Shown(&rec);
  // Declared after the set, so it is destroyed before it. The instances pointing at it have to be
  // gone by then, which the final Clear sees to.
  CScene2D scene;
  scene.frameCount = 10;
  auto ownedA = std::make_unique<CSceneInstance>();
  auto ownedB = std::make_unique<CSceneInstance>();
  CSceneInstance* a = ownedA.get();
  CSceneInstance* b = ownedB.get();
  a->scene = &scene;
  a->SetFps(8);
  b->scene = &scene;
  b->SetFps(8);
  s->AddScn(std::move(ownedA), 1, 0, 0, 0);
  s->AddScn(std::move(ownedB), 2, 0, 0, 0);
  // An inactive element gets no time: at 8 frames a second, 0.25 s moves instance a to frame 2
  // while b stays at 0.
  s->SetElementActive(2, false);
  Step(*s, 0.25);
  EXPECT_EQ(a->frame, 2);
  EXPECT_EQ(b->frame, 0);
  s->RemoveElement(1);  // deletes its instance; the cached scene stays
  s->Clear(false);      // and the other one's
  EXPECT_TRUE(s->elements.empty());
}

}  // namespace
