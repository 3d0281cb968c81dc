// The help pages and the options opened from inside a match-3 level, played
// as a whole on the sample data: each closes from inside its own last
// notice and is gone with every set it showed, opens again, and the level
// plays on; a play mode chosen in the level's options starts the level
// again in that mode, and a cancelled one leaves it as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/screens/help.h"
#include "game/screens/options.h"
#include "tests/game/program_script.h"
#include "tests/support/program_folder.h"
#include "tests/support/temp_home.h"

namespace {

constexpr int kMenuButton = 1, kHelpButton = 4;             // the level's game dialog
constexpr int kMenuBack = 1, kMenuOptions = 3, kMenuLeave = 4;  // the level's menu

CPicturesSet* LevelMenu() { return Level() ? Level()->dialogs.menu.get() : nullptr; }
// The window that listens to the newest set, when it is of that kind.
template <class W>
W* TopWindow() {
  CPicturesSet* top = TopSet();
  return top ? dynamic_cast<W*>(top->listener) : nullptr;
}
// How many sets that window's kind listens to: none once it has gone.
template <class W>
int SetsOf() {
  int n = 0;
  for (const CPicturesSet* s : g_PicturesSets)
    if (dynamic_cast<const W*>(s->listener)) ++n;
  return n;
}
bool HelpAnswers() {
  CHelp* h = TopWindow<CHelp>();
  return h && OnTop(h->iface.get()) && Shown(h->pageSet.get()) && Shown(h->back.get());
}
bool OptionsAnswer() {
  COptions* o = TopWindow<COptions>();
  return o && OnTop(o->dialog.get());
}

class LevelWindows : public ::testing::Test, protected ProgramScript {
 protected:
  Step HelpOpened(const std::string& time) {
    return {"the help opened from the level, " + time, LevelPlays,
            [](ProgramDriver& d) { d.ClickElement(Level()->gameDialog.get(), kHelpButton); },
            [] { return Level()->dialogs.helpOpen && HelpAnswers(); }};
  }
  Step HelpClosed(const std::string& time) {
    return {"and closed, " + time, nullptr,
            [](ProgramDriver& d) { d.ClickElement(TopWindow<CHelp>()->iface.get(), CHelp::kCloseId); },
            [] { return !Level()->dialogs.helpOpen && SetsOf<CHelp>() == 0 && LevelPlays(); }};
  }
  Step MenuOpened() {
    return {"the level's menu", LevelPlays,
            [](ProgramDriver& d) { d.ClickElement(Level()->gameDialog.get(), kMenuButton); },
            [] { return OnTop(LevelMenu()); }};
  }
  Step OptionsOpened() {
    return {"its options", nullptr, [](ProgramDriver& d) { d.ClickElement(LevelMenu(), kMenuOptions); },
            [] { return Level()->dialogs.optionsOpen && OptionsAnswer(); }};
  }
};

TEST_F(LevelWindows, HelpAndOptionsOpenAndCloseOverARunningLevel) {
  const std::filesystem::path bin = ProgramFolder::SampleBin();
  ASSERT_FALSE(bin.empty());
  TempHome home;
  WriteFile(home.UserFile("Profiles.dat"),
            "<meta active=\"0\" />\n<profile name=\"Anna\" level=\"2\" InitStatus=\"0\" EnabledHints=\"0\" />\n");
  ProgramFolder folder(bin);
  ProgramDriver driver;

  std::vector<Step> steps = StartSteps([] { return MenuAnswers() && PlayerName() == "Anna"; });
  const std::vector<Step> walk = {
      {"Play", nullptr, [](ProgramDriver& d) { d.ClickElement(Host()->menu.get(), CMainMenu::kPlay); }, LevelPlays,
       nullptr, 30},
      HelpOpened("the first time"),
      HelpClosed("the first time"),
      HelpOpened("again"),
      HelpClosed("again"),
      SwapTaken(),
      MenuOpened(),
      OptionsOpened(),
      {"Cancel: the menu again, the level in its mode", nullptr,
       [](ProgramDriver& d) {
         COptions* o = TopWindow<COptions>();
         d.ClickElement(o->dialog.get(), COptions::kTimeLimit);
         d.ClickElement(o->dialog.get(), COptions::kCancel);
       },
       [] {
         return !Level()->dialogs.optionsOpen && SetsOf<COptions>() == 0 && OnTop(LevelMenu()) && !Level()->timedMode &&
                !g_ProfileManager->IsTimedMode();
       }},
      OptionsOpened(),
      {"the time limit chosen and kept: the level starts again in that mode", nullptr,
       [](ProgramDriver& d) {
         COptions* o = TopWindow<COptions>();
         d.ClickElement(o->dialog.get(), COptions::kTimeLimit);
         d.ClickElement(o->dialog.get(), COptions::kOk);
       },
       [] {
         return !Level()->dialogs.optionsOpen && SetsOf<COptions>() == 0 && Level()->timedMode && Level()->moves == 0 &&
                g_ProfileManager->IsTimedMode() && LevelPlays();
       },
       nullptr, 30},
      HelpOpened("in the new mode"),
      HelpClosed("in the new mode"),
      SwapTaken(),
      MenuOpened(),
      {"the menu closed with Back", nullptr, [](ProgramDriver& d) { d.ClickElement(LevelMenu(), kMenuBack); },
       LevelPlays},
      MenuOpened(),
      {"the level left", nullptr, [](ProgramDriver& d) { d.ClickElement(LevelMenu(), kMenuLeave); },
       [] { return !Level() && MenuAnswers() && !Host()->IsBusy(); }, nullptr, 30},
  };
  steps.insert(steps.end(), walk.begin(), walk.end());
  for (Step& s : ExitSteps()) steps.push_back(s);
  EXPECT_EQ(RunScript(driver, steps), 0);
  Report(driver);
}

}  // namespace
