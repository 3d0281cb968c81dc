// Story scenes: pages with translations and spacing, the pause, page turns, the end told once, the outro's greeting.
#include "game/city/personage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/resource_manager.h"
#include "framework/string_table.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/pictures_set.h"
#include "tests/gui/gui_test_support.h"

namespace {

// The test's host. It expects the scene's notices to come with a null sender, and counts the done
// ones. Since it destroys the scene from inside the call, the scene must not touch its own members
// after sending that notice.
struct Owner : CMessage {
  std::unique_ptr<CPersonage> scene;
  int done = 0;
  void OnMessage(int id, CPicturesSet* sender) override {
    EXPECT_EQ(sender, nullptr);
    if (id != MSG_PERSONAGE_DONE) return;
    ++done;
    scene.reset();  // the host deletes the scene inside the notice
  }
};

const char* kScenes = R"(<Personage name="Intro" pause="2.5">
    <Text txt="one" scale="0.8"/><Text txt="two" line_space="7"/><Text/><Text txt="three" scale="0.8"/>
  </Personage>
  <Personage name="intro"><Text txt="lower case is another scene"/></Personage>
  <Personage><Text txt="no name never matches"/></Personage>
  <Personage name="Twice" pause="1"><Text txt="a"/></Personage>
  <Other name="Twice"><Text txt="not a scene"/></Other>
  <Personage name="Twice" pause="3"><Text txt="b"/></Personage>
  <Personage name="Outro"><Text txt="Well done, %s! 100%% %d"/><Text txt="Bye %s"/></Personage>)";

class PersonageTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    fq->AddFile("dialogs\\personage.xml", R"(<ElementsList fadein="0.5" fadeout="0.25">
        <Touch id="1000" x="0" y="0" width="1024" height="768"/></ElementsList>)");
    fq->AddFile("graph\\city\\personage.xml", kScenes);
    // Only "three" sets its own scale and line spacing, so the tests can tell an override from a
    // value kept from the page: "three" goes from 0.8 to 1.2, while "one" stays at 0.8.
    fq->AddFile("strings.xml", R"(<String en="three" tr="trois" scale="1.2" line_space="3"/>
        <String en="one" tr="un"/><String en="Bye %s" tr="Salut %s"/>)");
    ASSERT_TRUE(strings.Load());
    g_ProfileManager = &profiles;
  }
  void TearDown() override {
    // The scene goes first, while the global profile manager and the base fixture are still up;
    // left to the member destructors it would outlive both.
    owner.scene.reset();
    g_ProfileManager = nullptr;
    GuiTest::TearDown();
  }
  // Replaces the scene held before, so a reference from an earlier call dangles after the next
  // one, and also once the done notice has come.
  CPersonage& Open(const char* name) {
    owner.scene = std::make_unique<CPersonage>();
    owner.scene->Show(&owner, name);
    return *owner.scene;
  }
  // Runs scene and dialog together, as the host and the main window do.
  void Run(double seconds) {
    // Steps of 1/64 s add up exactly in binary, so the tests can stand right on a time limit: 2.5
    // s is 160 steps. The loop stops once the scene has deleted itself.
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n && owner.scene; ++i) {
      owner.scene->Update(1.0 / 64);
      if (owner.scene) owner.scene->dialog->Update(1.0f / 64, true);
    }
  }
  void Press() { owner.scene->OnMessage(CPersonage::kTurnPageId, owner.scene->dialog.get()); }
  // Counts pages from 0 and looks in the scene the owner holds now, not in one opened earlier.
  const CPicturesSet::Element* Page(int k) { return owner.scene->dialog->GetElement(CPersonage::kFirstPageId + k); }

  Owner owner;
  CProfileManager profiles;
};

TEST_F(PersonageTest, PagesAreBuiltWithTheirTranslationsScalesAndSpacing) {
  CPersonage& p = Open("Intro");
  ASSERT_EQ(p.pageCount, 3);  // the page without "txt" is skipped
  EXPECT_DOUBLE_EQ(p.pause, 2.5);
  struct Case { const char* text; double scale; int lineSpace; double alpha; } cases[] = {
      {"un", 0.8, 0, 1},        // a translation with scale 0 keeps the page's scale
      {"two", 1.0, 7, 0},
      {"trois", 1.2, 3, 0},
  };
  for (int k = 0; k < 3; ++k) {
    const CPicturesSet::Element* e = Page(k);
    ASSERT_NE(e, nullptr) << k;
    EXPECT_EQ(e->kind, ELEMENT_TEXT);
    EXPECT_STREQ(e->text, cases[k].text) << k;
    EXPECT_DOUBLE_EQ(e->scale, cases[k].scale) << k;
    EXPECT_EQ(e->lineSpace, cases[k].lineSpace) << k;
    EXPECT_EQ(e->alpha, cases[k].alpha) << k;
    EXPECT_TRUE(e->wrap);
    // Every page has the same place and box, so a page turn fades one text out where the next
    // fades in.
    EXPECT_EQ(e->x, 352);
    EXPECT_EQ(e->y, 256);
    EXPECT_EQ(e->box.right, 902);
    EXPECT_EQ(e->box.bottom, 451);
  }
  // Scenes with the same name join their pages; the last pause counts.
  CPersonage& twice = Open("Twice");
  EXPECT_EQ(twice.pageCount, 2);
  EXPECT_STREQ(Page(1)->text, "b");
  EXPECT_DOUBLE_EQ(twice.pause, 3);
}

TEST_F(PersonageTest, TheDialogWaitsForThePauseThenPagesTurnAndTheEndIsToldOnce) {
  CPersonage& p = Open("Intro");
  CPicturesSet* dialog = p.dialog.get();
  // The clock now equals the pause and the dialog is still hidden: the pause must be passed, not
  // just reached. One more step does that, then the fade-in takes its 0.5 s.
  Run(2.5);
  EXPECT_EQ(dialog->fadeLevel, 0);
  Run(1.0 / 64);
  Run(0.5);
  EXPECT_EQ(dialog->fadeLevel, 1);

  Press();
  EXPECT_EQ(p.page, 1);
  EXPECT_TRUE(Page(0)->animation.fadingOut);
  EXPECT_TRUE(Page(1)->animation.fadingIn);
  EXPECT_EQ(Page(1)->animation.fadeDuration, 0.5);
  // No time has run since the last press, so a page turn does not wait for the fades to end.
  Press();
  EXPECT_EQ(p.page, 2);
  EXPECT_EQ(owner.done, 0);
  Press();  // the last page: the dialog fades out over the file's 0.25 s
  EXPECT_EQ(p.page, 2);
  // 15 of the 16 steps of the fade-out: the notice must not come before the dialog has gone.
  Run(0.25 - 1.0 / 64);
  EXPECT_EQ(owner.done, 0);
  Run(1);
  EXPECT_EQ(owner.done, 1);
  EXPECT_EQ(owner.scene, nullptr);
}

TEST_F(PersonageTest, AnUnknownSceneOrAMissingFileIsADialogThatEndsAtTheFirstPress) {
  for (bool withFile : {true, false}) {
    if (!withFile) fq->files.erase("graph\\city\\personage.xml");
    owner.done = 0;
    CPersonage& p = Open(withFile ? "Nobody" : "Intro");
    EXPECT_EQ(p.pageCount, 0);
    EXPECT_EQ(p.pause, 0);
    Run(1.0 / 64);
    EXPECT_GT(p.dialog->fadeLevel, 0);  // a pause of 0 fades in at the first update
    Run(1);
    Press();
    Run(1);
    EXPECT_EQ(owner.done, 1) << withFile;
  }
  // Messages from elsewhere, or other ids, end nothing.
  CPersonage& p = Open("Intro");
  CPicturesSet other(nullptr, 0);
  // The right id from another set must be ignored; the sender has to be the scene's own dialog.
  p.OnMessage(MSG_SET_HIDDEN, &other);
  p.OnMessage(7, p.dialog.get());
  EXPECT_EQ(owner.done, 1);
}

TEST_F(PersonageTest, TheOutroGreetsThePlayerWithoutTakingTheNameAsAPattern) {
  profiles.SelectProfile(profiles.AddProfile("Zo%sy%n", false));
  Open("Outro");
  // The percent signs inside the name come through untouched, while in the page's text "%%"
  // becomes "%" and "%d" stays as it is.
  EXPECT_STREQ(Page(0)->text, "Well done, Zo%sy%n! 100% %d");
  EXPECT_STREQ(Page(1)->text, "Salut Zo%sy%n");  // each page greets from its own (translated) text

  // Only the first "%s" takes the name. In "%%s" the pair "%%" is read first and gives "%", which
  // leaves a plain "s".
  struct Case { const char* pattern; const char* name; std::string out; } cases[] = {
      {"Hi %s and %s", "A", "Hi A and %s"},
      {"%%s", "A", "%s"},
      {"no name", "A", "no name"},
      {"%s", "", ""},
      {"trailing %", "A", "trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGreeting(c.pattern, c.name), c.out) << c.pattern;
  // The result is cut at 999 characters, whether the length comes from the pattern or from the
  // name.
  EXPECT_EQ(FormatGreeting(std::string(1200, 'x').c_str(), "A").size(), 999u);
  EXPECT_EQ(FormatGreeting("%s", std::string(1200, 'n').c_str()).size(), 999u);
}

}  // namespace
