// Shared set-up of the game-screen tests: the GUI fixture's fake engine and
// font, a private per-user folder, a profile manager with a small level
// table, settings, and dialog files made of the few elements a test needs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/profiles/profile_manager.h"
#include "game/app/settings.h"
#include "gui/pictures/pictures_set.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/temp_home.h"

class DialogTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    fq->AddTexture("b.png", 40, 20);
    fq->AddFile("level\\levels.xml", "<Levels><Level number=\"1\"/><Level number=\"2\"/></Levels>");
    pm.Load();
    g_ProfileManager = &pm;
    settings.path = home.UserFile("Settings.dat");
    g_Settings = &settings;
  }
  void TearDown() override {
    g_ProfileManager = nullptr;
    g_Settings = nullptr;
    GuiTest::TearDown();
  }

  // A dialog file: each id in `buttons` a button, `boxes` a check box,
  // `sliders` a slider, `texts` an empty text of the test font.
  void AddDialog(const std::string& file, std::initializer_list<int> buttons, std::initializer_list<int> boxes = {},
                 std::initializer_list<int> sliders = {}, std::initializer_list<int> texts = {}) {
    std::string xml = "<ElementsList>";
    for (int id : buttons) xml += "<Button id=\"" + std::to_string(id) + "\" fname=\"b.png\"/>";
    for (int id : boxes) xml += "<Checkbox id=\"" + std::to_string(id) + "\" fname=\"b.png\"/>";
    for (int id : sliders) xml += "<Slider id=\"" + std::to_string(id) + "\" bar=\"b.png\" slider=\"b.png\"/>";
    for (int id : texts) xml += "<Text id=\"" + std::to_string(id) + "\" font=\"main\" x=\"100\" y=\"50\"/>";
    fq->AddFile(file, xml + "</ElementsList>");
  }

  void AddProfiles(std::initializer_list<const char*> names, int current) {
    for (const char* n : names) ASSERT_GE(pm.AddProfile(n, false), 0) << n;
    ASSERT_TRUE(pm.SelectProfile(current));
  }

  // Runs a set's frames for `seconds`; its listener may delete it on the
  // way (the pointer is read anew every frame, and the run stops then).
  template <class Get>
  static void Frames(Get set, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n && set(); ++i) set()->Update(1.0f / 64, true);
  }

  // Frames of every live picture set, as the widget manager runs them, then
  // of the screen under test (`also`); a set deleted on the way is skipped.
  template <class Also>
  static void RunFrames(double seconds, Also also) {
    for (int i = 0, n = static_cast<int>(seconds * 64 + 0.5); i < n; ++i) {
      const std::vector<CPicturesSet*> sets = g_PicturesSets;
      for (CPicturesSet* s : sets)
        if (std::find(g_PicturesSets.begin(), g_PicturesSets.end(), s) != g_PicturesSets.end())
          s->Update(1.0f / 64, true);
      also();
    }
  }

  TempHome home;
  CProfileManager pm;
  CSettings settings;
};
