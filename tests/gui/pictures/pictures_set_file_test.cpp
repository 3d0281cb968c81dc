// Reading picture-set files: bad files, list attributes, skipped elements, hit rectangles, texts, particles, excludes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/effects/particle_system.h"
#include "gui/pictures/exclude_board.h"
#include "gui/pictures/pictures_set.h"
#include "tests/gui/gui_test_support.h"

namespace {

// Checks how CPicturesSet::Load turns XML text into elements, using in-memory files and pictures
// of known size so that expected numbers can be worked out by hand. A test registers its pictures,
// fonts or strings first, then loads a list through LoadList and inspects the resulting elements
// by id. The same set serves a whole test, so a test that loads several files sees what the
// earlier loads left unless it clears the set in between. Holes cut into a cached picture likewise
// outlast the load that cut them.
class PicturesSetFileTest : public GuiTest {
 protected:
  // The base set-up comes first because it installs the global resource manager and string table
  // and loads the "main" font that the text elements name.
  void SetUp() override {
    GuiTest::SetUp();
    set = std::make_unique<CPicturesSet>(nullptr, 0);
  }
  // The file "dialogs\t.xml" holding one ElementsList with these children.
  bool LoadList(const std::string& children, const std::string& listAttrs = "") {
    // Both strings go into the markup unescaped, so the caller supplies well-formed XML; list
    // attributes land inside the opening tag.
    fq->AddFile("dialogs\\t.xml", "<ElementsList " + listAttrs + ">" + children + "</ElementsList>");
    return set->Load("dialogs\\t.xml");
  }
  // GetElement gives a single element for an id, but a text split into lines yields several
  // elements sharing one. The pointers refer to the set's own storage, so use them before the set
  // is loaded or cleared again.
  std::vector<const CPicturesSet::Element*> All(int id) const {
    std::vector<const CPicturesSet::Element*> v;
    for (const auto& e : set->elements)
      if (e.id == id) v.push_back(&e);
    return v;
  }
  // Declared in the derived fixture, so it is destroyed before the fake engine and resource
  // manager in the base, though after TearDown has already reset the globals.
  std::unique_ptr<CPicturesSet> set;
};

TEST_F(PicturesSetFileTest, OnlyUnreadableUnparsableOrEmptyFilesFail) {
  // A null text stands for a file that does not exist. A well-formed file with some root element
  // counts as loaded even if it holds no ElementsList, as the Dialog case shows.
  struct Case { const char* text; bool ok; } cases[] = {
      {nullptr, false},
      {"<ElementsList><Ghost id=\"1\"/>", false},
      {"<!-- nothing -->", false},
      {"<Dialog><Ghost id=\"1\"/></Dialog>", true},
      {"<ElementsList/><Other/><ElementsList><Ghost id=\"2\"/></ElementsList>", true},
  };
  for (const Case& c : cases) {
    // Removes the previous case's text, so that a null case finds no file wherever it stands in
    // the table.
    fq->files.erase("dialogs\\c.xml");
    if (c.text) fq->AddFile("dialogs\\c.xml", c.text);
    EXPECT_EQ(set->Load("dialogs\\c.xml"), c.ok) << (c.text ? c.text : "missing");
  }
  // Only the second list of the last file added anything.
  ASSERT_EQ(set->elements.size(), 1u);
  // Id 1 occurs in the broken file and under Dialog, so finding id 2 alone shows that neither of
  // those left an element behind.
  EXPECT_EQ(set->elements[0].id, 2);
}

TEST_F(PicturesSetFileTest, ListAttributesCustomValuesAndUnknownElements) {
  ASSERT_TRUE(LoadList(R"(<Custom key="speed" value="1"/><Custom key="speed" value="2"/><Custom key="k"/>)"
                       R"(<Wobbly id="3"/><Ghost id="4" x="1.5" num="7" alpha="0.25"/>)",
                       R"(fadein="0.25" fadeout="-1" x="10" y="20")"));
  // The key is given twice, with 1 and then 2: the first value stays.
  EXPECT_EQ(set->GetCustomDouble("speed"), 1);
  // A Custom without a value attribute stores no entry at all, rather than an empty or zero one.
  EXPECT_EQ(set->custom.count("k"), 0u);
  EXPECT_EQ(set->fadeInTime, 0.25);
  // The negative fadeout is not taken over; the set keeps half a second.
  EXPECT_EQ(set->fadeOutTime, 0.5);
  EXPECT_EQ(set->originX, 10);
  EXPECT_EQ(set->originY, 20);
  ASSERT_EQ(set->elements.size(), 1u);
  EXPECT_EQ(set->elements[0].ghostNumber, 7);
  EXPECT_EQ(set->elements[0].x, 1.5);
  EXPECT_EQ(set->elements[0].alpha, 0.25);

  // A negative time asks for the file's own fadein: 0.25 s is 16 steps of 1/64 s, after which the
  // level must be full.
  set->FadeIn(-1);
  Step(*set, 0.25);
  EXPECT_EQ(set->fadeLevel, 1.0);
}

TEST_F(PicturesSetFileTest, MissingRequiredResourcesSkipTheElementAndTheLoadGoesOn) {
  Pic("b.png", 40, 20);
  // Ids 1 to 9 each lack something they need: a file that exists, a file name, the slider's knob
  // or a known font. Id 10 is complete and comes last, so its presence proves that reading went on
  // past all the failures.
  ASSERT_TRUE(LoadList(R"(<Button id="1" fname="nope.png"/><Button id="2"/><Checkbox id="3"/>)"
                       R"(<Slider id="4" bar="b.png"/><Text id="5" font="nofont" txt="a"/><Ps id="6" fname="x.psi"/>)"
                       R"(<Psb id="7" fname="x.psb"/><Scn id="8" fname="x.scn"/><Sequence id="9"/>)"
                       R"(<Button id="10" fname="b.png"/>)"));
  ASSERT_EQ(set->elements.size(), 1u);
  EXPECT_EQ(set->elements[0].id, 10);
  // One line of ours per skipped element (the loaders may add their own).
  int skipped = 0;
  // Searching backwards from position 0 can match only at the very start, so a loader's line that
  // mentions the file further in is not counted.
  for (const auto& line : fq->log) skipped += line.rfind("Picture set dialogs\\t.xml: ", 0) == 0;
  EXPECT_EQ(skipped, 9);
}

TEST_F(PicturesSetFileTest, PressableElementsTakeTheirHitRectanglesAndSharedAttributes) {
  CTexture* b = Pic("b.png", 40, 20);
  Pic("knob.png", 8, 8);
  ASSERT_TRUE(LoadList(
      R"(<Button id="1" fname="b.png" x="10.7" y="20" width="5" height="6" glow_speed="0.25" active="0" angle="90" autoremove="1"/>)"
      R"(<Button id="2" fname="b.png" x="10" y="20" tx1="1" ty1="2" width="5" height="6" title="knob.png" title_x="30" title_y="40"/>)"
      R"(<Button id="3" fname="b.png" x="10" y="20" tx1="1" ty1="2" tx2="3" ty2="4"/>)"
      R"(<Touch id="4" x="50" y="60" width="10" height="10"/>)"
      R"(<Checkbox id="5" fname="b.png" fname_off="knob.png" checked="0" x="5" y="5"/>)"
      R"(<Slider id="6" bar="b.png" slider="knob.png" sidemarginw="4.9" slider_offset_x="-3"/>)"));
  // Dereferences the element unchecked, so the id must be one that the list above really created.
  auto rect = [&](int id) {
    const auto* e = set->GetElement(id);
    return std::vector<int>{e->hitX1, e->hitY1, e->hitX2, e->hitY2};
  };
  // The fraction of x is dropped: 10.7 gives 10, and width 5 and height 6 lead to 15 and 26.
  EXPECT_EQ(rect(1), (std::vector<int>{10, 20, 15, 26}));
  // tx1 and ty1 replace x and y as the corner, and the size is added to them: 1 + 5 and 2 + 6.
  EXPECT_EQ(rect(2), (std::vector<int>{1, 2, 6, 8}));
  EXPECT_EQ(rect(3), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(rect(4), (std::vector<int>{50, 60, 60, 70}));
  // Without a size the rectangle follows the 40x20 picture in fname, although the box starts
  // unchecked and its off picture is 8x8: 5 + 40 and 5 + 20.
  EXPECT_EQ(rect(5), (std::vector<int>{5, 5, 45, 25}));
  const auto* b1 = set->GetElement(1);
  // The attribute is a time and the field a rate, so 0.25 becomes 1 / 0.25 = 4.
  EXPECT_EQ(b1->glowRate, 4);
  EXPECT_FALSE(b1->active);
  EXPECT_TRUE(b1->ownsResources);
  // The constant is pi rounded to float and widened to double. Exact double pi differs from the
  // eighth significant digit on and would fail this comparison.
  EXPECT_DOUBLE_EQ(b1->rotation, 90 * 3.1415927410125732 / 180);
  EXPECT_EQ(b1->Picture(), b);
  EXPECT_EQ(set->GetElement(2)->title.x, 30);
  EXPECT_FALSE(set->GetElementChecked(5));
  EXPECT_EQ(set->GetElement(6)->slider.sideMargin, 4);
  EXPECT_EQ(set->GetElement(6)->slider.knobDx, -3);
}

TEST_F(PicturesSetFileTest, AnimationsStartOnlyWhenTheirAttributesAgree) {
  ASSERT_TRUE(LoadList(R"(<Ghost id="1" period_x="2" min_x="0" max_x="100"/>)"
                       R"(<Ghost id="2" x="50" period_x="2" min_x="10" max_x="100"/>)"
                       R"(<Ghost id="3" period_y="2" a_x="5"/>)"
                       R"(<Ghost id="4" period_x="2" a_x="5"/>)"
                       R"(<Texture id="5" flash="0.5" rotating="2" shift_x="30" shift_time2="1" rel_id="4"/>)"));
  // A period and bounds are not enough here: the element has no x and its min_x is 0, and it stays
  // still.
  EXPECT_FALSE(set->GetElement(1)->animation.wobbleOn);
  const auto& swing = set->GetElement(2)->animation;
  EXPECT_TRUE(swing.wobbleOn);
  EXPECT_EQ(swing.wobbleAmpX, 0);
  // The swing starts at the phase matching the element's place between its bounds, (50 - 10) /
  // (100 - 10), whatever the period, so the element does not jump when the swing begins.
  EXPECT_DOUBLE_EQ(swing.wobbleTime, 40.0 / 90.0);
  // The period is for y but the amplitude for x; ghost 4 has both on the same axis and does
  // wobble.
  EXPECT_FALSE(set->GetElement(3)->animation.wobbleOn);
  EXPECT_TRUE(set->GetElement(4)->animation.wobbleOn);
  const auto* t = set->GetElement(5);
  EXPECT_TRUE(t->animation.blinkOn);
  EXPECT_TRUE(t->animation.rotationOn);
  EXPECT_EQ(t->shiftDx, 30);
  EXPECT_EQ(t->shiftT2, 1);
  EXPECT_EQ(t->anchorId, 4);
  EXPECT_EQ(t->object, nullptr);  // a Texture without a picture still anchors and animates
}

TEST_F(PicturesSetFileTest, SequencesCountFramesFromZeroOrOneAndRefuseOtherPatterns) {
  for (int i = 1; i <= 5; ++i) Pic("graph\\f" + std::to_string(i) + ".png", 4, 4);
  Pic("graph\\g000.png", 4, 4);
  Pic("graph\\g001.png", 4, 4);
  Pic("graph\\g003.png", 4, 4);
  ASSERT_TRUE(LoadList(R"(<Sequence id="1" fname="graph\f%d.png" fps="20"/>)"
                       R"(<Sequence id="2" fname="graph\g%03d.png"/>)"
                       R"(<Sequence id="3" fname="graph\%s%d.png"/>)"
                       R"(<Sequence id="4" fname="graph\f.png"/>)"));
  // GetElementObject does not tell the object's type; the cast holds because ids 1 and 2 are
  // Sequence elements.
  auto* s1 = static_cast<CPicturesSet::SequenceInfo*>(set->GetElementObject(1));
  auto* s2 = static_cast<CPicturesSet::SequenceInfo*>(set->GetElementObject(2));
  ASSERT_TRUE(s1 && s2);
  // There is no f0.png, so counting starts at 1 and runs to f5.png.
  EXPECT_EQ(s1->frameCount, 5);
  EXPECT_EQ(s1->framePeriod, 0.05);
  // Counting stops at the first gap: g000 and g001 are found, g002 is not, and g003 is never
  // reached.
  EXPECT_EQ(s2->frameCount, 2);
  // A pattern with %s beside the number is refused, and so is the next one, which has no place for
  // a number.
  EXPECT_EQ(set->GetElement(3), nullptr);
  EXPECT_EQ(set->GetElement(4), nullptr);
}

TEST_F(PicturesSetFileTest, TextsTranslateStandInPicturesOrShowTheKey) {
  fq->AddFile("strings.xml", R"(<String en="Play" tr="Jouer" scale="1.5" line_space="3"/>)"
                             R"(<String en="Logo" png="graph\logo.png" dx="4" dy="-2"/>)");
  // The strings have to be in the table before the list is loaded, since the elements come out
  // already translated.
  ASSERT_TRUE(strings.Load());
  Pic("graph\\logo.png", 100, 40);
  ASSERT_TRUE(LoadList(R"(<Text id="1" font="main" txt="Play" x1="10" y="20" x="999"/>)"
                       R"(<Text id="2" font="main" txt="Untranslated"/>)"
                       R"(<Text id="3" font="main" txt="Logo" x="100" x2="300" y="50"/>)"
                       R"(<Text id="4" font="main" txt="Logo" x2="300" y="50"/>)"
                       R"(<Text id="5" font="main"/>)"
                       R"(<Text id="6" font="main" txt="aaa bbb ccc dd" line="10" y="7.9" wrap="1"/>)"
                       R"(<Text id="7" font="main" txt="abc" wrap="1" width="44" scale="2"/>)"));
  const auto* t1 = set->GetElement(1);
  EXPECT_STREQ(t1->text, "Jouer");
  // x1 wins over x when both are given, so 999 is ignored.
  EXPECT_EQ(t1->x, 10);
  EXPECT_EQ(t1->y, 20);
  // With no x2 in the file, the right edge keeps this far-off value.
  EXPECT_EQ(t1->box.right, -20000);
  // Scale and line spacing come from the string's entry, not from the Text element.
  EXPECT_EQ(t1->scale, 1.5);
  EXPECT_EQ(t1->lineSpace, 3);
  EXPECT_STREQ(set->GetElementText(2), "Untranslated");
  EXPECT_EQ(set->GetElement(3)->kind, ELEMENT_TEXTURE);
  // dx moves the left edge from 100 to 104; the picture, 100 wide, is centred between that and
  // 300, so x is 202 - 50 = 152.
  EXPECT_EQ(set->GetElement(3)->x, (104 + 300) / 2.0 - 50);
  EXPECT_EQ(set->GetElement(3)->y, 48);
  // With x2 alone the picture is aligned to the right edge, then shifted by dx: 204.
  EXPECT_EQ(set->GetElement(4)->x, 300 - 100 + 4);
  EXPECT_EQ(set->GetElement(5)->text, nullptr);
  const auto lines = All(6);
  // The limit of 10 counts characters, not pixels: "aaa bbb" has 7, and adding " ccc" would make
  // 11.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_STREQ(lines[0]->text, "aaa bbb");
  EXPECT_STREQ(lines[1]->text, "ccc dd");
  EXPECT_EQ(lines[0]->y, 7);
  // The start 7.9 is cut to 7, and the second line lies 20 pixels lower, the glyph height of the
  // test font.
  EXPECT_EQ(lines[1]->y, 27);
  // Splitting by line takes precedence over wrap="1", so the pieces are not wrapped again.
  EXPECT_FALSE(lines[0]->wrap);
  const auto* t7 = set->GetElement(7);
  EXPECT_TRUE(t7->wrap);
  // The width is kept as written and not divided by the scale of 2.
  EXPECT_EQ(t7->wrapWidth, 44);
  EXPECT_EQ(t7->scale, 2);
}

// Numbers far outside any screen are held within a million, so that they
// still make whole pixels; "nan" and "inf" are no numbers and give the
// default.
TEST_F(PicturesSetFileTest, NumbersBeyondAnyScreenAreHeldToPixels) {
  Pic("graph\\a.png", 10, 10);
  ASSERT_TRUE(LoadList(R"(<Texture id="1" fname="graph\a.png" x="1e300" y="-2e89" z="3"/>)"
                       R"(<Texture id="2" fname="graph\a.png" x="nan" y="inf" z="3"/>)"
                       R"(<Text id="3" font="main" txt="aaa bbb" line="3" y="2e89"/>)"
                       R"(<Text id="4" font="main" txt="abc" x1="-1e200" x2="1e200" y="5"/>)"));
  EXPECT_EQ(set->GetElement(1)->x, 1e6);
  EXPECT_EQ(set->GetElement(1)->y, -1e6);
  EXPECT_EQ(set->GetElement(2)->x, 0);
  EXPECT_EQ(set->GetElement(2)->y, 0);
  const auto lines = All(3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->y, 1e6);
  ASSERT_NE(set->GetElement(4), nullptr);
  // No result is compared here; drawing simply has to get through with the held coordinates in
  // place.
  set->Render();
}

TEST_F(PicturesSetFileTest, ParticleElementsOwnASystemPlacedAndFiredAsTheFileSays) {
  // A .psi with every field zero but a few: long-lived, 64 particles a second.
  std::string psi = "<ps";
  // Writes all these attributes as zero first; the few that matter are added or overwritten below.
  for (const char* name : {"ParticleLifeMin", "ParticleLifeMax", "Direction", "Spread", "SpeedMin", "SpeedMax",
                           "GravityMin", "GravityMax", "RadialAccelMin", "RadialAccelMax", "TangentialAccelMin",
                           "TangentialAccelMax", "InitialDistMin", "InitialDistMax", "FadeIn", "FadeOut",
                           "OriginXAmplitude", "OriginYAmplitude", "SizeVar", "SpinStart", "SpinEnd", "SpinVar",
                           "ColorVar", "AlphaVar", "ColorStartR", "ColorStartG", "ColorStartB", "ColorEndR",
                           "ColorEndG", "ColorEndB", "ParticleHotX", "ParticleHotY", "bRelative", "bRandomAngle"})
    psi += std::string(" ") + name + "=\"0\"";
  psi += R"( Lifetime="-1" SizeStart="1" SizeEnd="1" ColorStartA="1" ColorEndA="1" BlendMode="2" ParticleWidth="8")"
         R"( ParticleHeight="8" nEmission="64" Tex="particles\dot.png"/>)";
  // Overwrites the value in place, because XML forbids giving an attribute twice. The 19 is the
  // length of the searched text, quotes included, and must change with it.
  psi.replace(psi.find("ParticleLifeMin=\"0\""), 19, "ParticleLifeMin=\"5\"");
  psi.replace(psi.find("ParticleLifeMax=\"0\""), 19, "ParticleLifeMax=\"5\"");
  fq->AddFile("particles\\dot.psi", psi);
  Pic("particles\\dot.png", 8, 8);
  ASSERT_TRUE(LoadList(R"(<Ps id="1" fname="particles\dot.psi" x="300" y="200" fire="1"/>)"
                       R"(<Ps id="2" fname="particles\dot.psi"/>)"));
  auto* fired = static_cast<CParticleSystem*>(set->GetElementObject(1));
  auto* idle = static_cast<CParticleSystem*>(set->GetElementObject(2));
  ASSERT_TRUE(fired && idle);
  EXPECT_TRUE(set->GetElement(1)->ownsResources);
  EXPECT_EQ(fired->curX, 300);
  EXPECT_NE(fired->age, CParticleSystem::kStopped);
  EXPECT_EQ(idle->age, CParticleSystem::kStopped);
  set->FadeIn(0);
  Step(*set, 0.5);
  // Half a second at 64 a second leaves room for about 32 particles, and with a life of 5 s none
  // has died yet.
  EXPECT_GT(fired->count, 0);
  EXPECT_EQ(idle->count, 0);
  set->StopElement(1);
  EXPECT_EQ(fired->age, CParticleSystem::kStopped);
  EXPECT_GT(fired->count, 0);  // stopped, particles kept
}

// A board of 10x10 cells whose cell (0, 0) has its corner at (100, 50).
struct Board : IExcludeBoard {
  // The result tells whether the text was a range, not whether it could be read: "2-4" gives 2, 4
  // and true, while "1" gives 1, 1 and false.
  bool ParseIntRange(int* from, int* to, const char* text) const override {
    const char* dash = std::strchr(text, '-');
    *from = std::atoi(text);
    *to = dash ? std::atoi(dash + 1) : *from;
    return dash != nullptr;
  }
  void CellToScreen(int x, int y, double* px, double* py) const override {
    *px = 100 + 10 * x;
    *py = 50 + 10 * y;
  }
  int CellWidth() const override { return 10; }
  int CellHeight() const override { return 10; }
};

TEST_F(PicturesSetFileTest, ExcludesCutHolesIntoTheCachedPicture) {
  CTexture* t = Pic("graph\\back.png", 200, 100);
  // Paints everything non-zero, so that a zero pixel can only be a hole. Needed before every load,
  // because the cached picture keeps the holes of the previous case.
  auto fill = [&] {
    std::uint32_t* p = fq->Texture_Lock(t->tex, false, 0, 0, 0, 0);
    std::fill(p, p + 200 * 100, 0xFFFFFFFFu);
  };
  // Demands an exact match: zero inside the rectangle, non-zero outside, with x1 and y1 excluded.
  // Four zeros therefore mean that nothing was cut.
  auto cleared = [&](int x0, int y0, int x1, int y1) {
    const auto& px = fq->textures[t->tex].pixels;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        if ((px[y * 200 + x] == 0) != inside) return false;
      }
    return true;
  };
  // In the second case the space widens the hole on all sides: 10 - 2 and 20 - 2 for the near
  // corner, 10 + 5 + 2 and 20 + 5 + 2 for the far one. A negative x in the third cuts nothing.
  struct Case { const char* exclude; int x0, y0, x1, y1; } cases[] = {
      {R"(x="10" y="20" x2="30" y2="25")", 10, 20, 30, 25},
      {R"(x1="10" y1="20" width="5" height="5" space="2")", 8, 18, 17, 27},
      {R"(x="-1" y="20" x2="30" y2="25")", 0, 0, 0, 0},
      {R"(cx="2-4" cy="1")", 0, 0, 0, 0},  // no board: ignored
  };
  for (const Case& c : cases) {
    fill();
    set->Clear(false);
    ASSERT_TRUE(LoadList(std::string(R"(<Texture fname="graph\back.png"><Exclude )") + c.exclude + "/></Texture>"));
    EXPECT_TRUE(cleared(c.x0, c.y0, c.x1, c.y1)) << c.exclude;
  }
  Board board;
  g_ExcludeBoard = &board;
  fill();
  ASSERT_TRUE(LoadList(R"(<Texture fname="graph\back.png"><Exclude cx="2-4" cy="1"/></Texture>)"));
  // Reset once the load is done, as the board lives only on this test's stack.
  g_ExcludeBoard = nullptr;
  // From one pixel inside cell (2, 1)'s corner to one beyond cell (4, 1)'s far corner.
  EXPECT_TRUE(cleared(121, 61, 151, 71));
}

}  // namespace
