// ProgramScript: a whole-program run (ProgramDriver) walked as a list of
// steps, each waiting for the screen it starts from, giving its input once,
// and waiting for the screen it must lead to, within a time of its own.
//
//   class MyTest : public ::testing::Test, protected ProgramScript { ... };
//   std::vector<Step> steps = StartSteps([] { return MenuAnswers(); });
//   steps.push_back({"Play", nullptr, press, [] { return Host()->m3.get(); }});
//   for (Step& s : ExitSteps()) steps.push_back(s);
//   EXPECT_EQ(RunScript(driver, steps), 0);
//   Report(driver);   // every failure, with the log's last lines
//
// A step that times out ends the run (the window is closed) and is reported
// with a description of the screen.
//
// What it does NOT do: press anything between the steps; a step's `play`
// gives the input of a game it waits through.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/murken_app.h"
#include "game/city/house.h"
#include "game/profiles/profile_manager.h"
#include "game/screens/help.h"
#include "game/screens/loading_screen_widget.h"
#include "game/screens/logo_widget.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "tests/game/game_players.h"

// --- what lies on the screen ---

template <class W>
W* MainWindowWidget() {
  CWidgetMainWnd* wnd = g_WidgetManager ? g_WidgetManager->GetMainWindow() : nullptr;
  if (!wnd) return nullptr;
  for (CWidget* w : wnd->Widgets())
    if (auto* found = dynamic_cast<W*>(w)) return found;
  return nullptr;
}

inline int AppState() { return g_App ? g_App->state : -1; }
inline CProfile* Player() { return g_ProfileManager ? g_ProfileManager->Current() : nullptr; }
inline std::string PlayerName() { return Player() ? Player()->name : std::string(); }
inline int PlayerLevel() { return Player() ? Player()->level : 0; }

inline CM3* Level() { return Host() ? Host()->m3.get() : nullptr; }
// A level runs and waits for the player's swap.
inline bool LevelPlays() {
  CM3* m = Level();
  return m && m->levelLoaded && !m->intro.running && OnTop(m->gameDialog.get()) && !m->IsPlayBlocked() &&
         !m->flow.resultShown && !m->scatter.running && LabBoardAtRest(*m);
}

// The screen in words, for a step that failed.
inline std::string Describe() {
  std::ostringstream s;
  s << "app state " << AppState() << ", player '" << PlayerName() << "' at level " << PlayerLevel() << ", "
    << g_PicturesSets.size() << " sets up";
  if (CPicturesSet* top = TopSet()) s << " (top at depth " << top->z << ", fade " << top->fadeLevel << ")";
  if (CMainMenu* h = Host()) {
    s << "; host:";
    if (h->menu.get()) s << " menu fade " << h->menu->fadeLevel << (OnTop(h->menu.get()) ? " (answers)" : "");
    if (h->m3.get()) s << " match-3 level " << h->m3->levelNumber << " (" << h->m3->collectedCoins << "/" << h->m3->totalCoins
                 << " coins, " << h->m3->moves << " moves)";
    if (h->solitaire.get()) s << " solitaire " << h->solitaire->level << " (moves " << h->solitaire->table.moves << ")";
    if (h->hog.get()) s << " hidden object " << h->hog->level;
    if (h->ftd.get()) s << " find the difference";
    if (h->personage.get()) s << " story";
    if (h->options.get()) s << " options";
    if (h->help.get()) s << " help page " << h->help->page;
    if (h->changeName.get()) s << " profile list";
    if (h->exitConfirm.get()) s << " exit confirmation";
    if (h->moreChallenge.get()) s << " more-challenge offer";
    if (h->tryMoreGames.get()) s << " try-more-games offer";
    if (h->skipSolitaires.get()) s << " skip-solitaires question";
    if (h->noAudio.get()) s << " no-audio notice";
    if (h->hint.get()) s << " hint";
  }
  if (g_House) s << "; city: change " << g_House->runningChange << " running, " << g_House->lastFinishedChange
                 << " done";
  return s.str();
}

// --- the script ---

struct Step {
  std::string name;
  std::function<bool()> ready;               // the screen the step starts from
  std::function<void(ProgramDriver&)> act;   // its input, given once when ready
  std::function<bool()> done;                // the screen it must lead to
  std::function<void(ProgramDriver&)> play = nullptr;  // input each frame until done (a game)
  double seconds = 20;                       // game time allowed for the step
};

class ProgramScript {
 protected:
  // Runs the program through the script; its last step is expected to end
  // the program. Returns RunGame's code; what went wrong is in `failures`.
  int RunScript(ProgramDriver& driver, std::vector<Step>& steps) {
    std::size_t index = 0;
    bool acted = false, quitSent = false;
    double stepStart = 0;
    passed.clear();
    const int rc = driver.Run([&](ProgramDriver& d) {
      if (quitSent) return;
      if (index >= steps.size()) {
        // The exit confirmation's Yes ends the loop by itself; this is the
        // safety net for a script that stopped short of it.
        if (d.Seconds() - stepStart > 5) {
          d.Quit();
          quitSent = true;
        }
        return;
      }
      Step& s = steps[index];
      if (d.Seconds() - stepStart > s.seconds) {
        failures.push_back("step \"" + s.name + "\": " + (acted ? "its screen never came" : "never ready") +
                           " within " + std::to_string(static_cast<int>(s.seconds)) + " s; " + Describe());
        d.Quit();
        quitSent = true;
        return;
      }
      if (!acted) {
        if (s.ready && !s.ready()) return;
        acted = true;
        if (s.act) {
          s.act(d);
          return;
        }
      }
      if (s.done()) {
        passed.push_back(s.name);
        ++index;
        acted = false;
        stepStart = d.Seconds();
        return;
      }
      if (s.play) s.play(d);
    });
    if (passed.size() + 1 != steps.size())
      failures.push_back("the walk stopped after \"" + (passed.empty() ? std::string() : passed.back()) + "\"");
    return rc;
  }

  // Every failure of the run, each with the log's last lines; every file the
  // program asked for and could not have, but for lines that hold one of
  // `allowed`; every message box.
  void Report(const ProgramDriver& driver, const std::vector<std::string>& allowed = {}) {
    std::string tail;
    for (std::size_t i = driver.log.size() > 60 ? driver.log.size() - 60 : 0; i < driver.log.size(); ++i)
      tail += "\n  " + driver.log[i];
    for (const std::string& f : failures) ADD_FAILURE() << f << "\nthe log's last lines:" << tail;
    failures.clear();
    std::string lines;
    for (const std::string& l : driver.missing)
      if (std::none_of(allowed.begin(), allowed.end(), [&](const std::string& a) { return l.find(a) != std::string::npos; }))
        lines += "\n  " + l;
    EXPECT_TRUE(lines.empty()) << "files the program asked for and could not have:" << lines;
    for (const ScriptedWindow::Box& b : const_cast<ProgramDriver&>(driver).window().boxes)
      ADD_FAILURE() << "message box: " << b.caption << ": " << b.text;
  }

  // The logos skipped with a click, the loading screen left with a click;
  // `then` is the screen the game opens on.
  static std::vector<Step> StartSteps(std::function<bool()> then) {
    return {
        {"the logos, skipped with a click",
         [] {
           auto* logo = MainWindowWidget<CLogoWidget>();
           return AppState() == APP_STATE_LOGO && logo && logo->phase >= CLogoWidget::PHASE_MAKER_IN;
         },
         [](ProgramDriver& d) { d.Click(512, 384); }, [] { return AppState() == APP_STATE_LOADING; }},
        {"the loading screen, left with a click once everything is loaded",
         [] { auto* w = MainWindowWidget<CLoadingScreenWidget>(); return w && w->finished && w->clickCountdown <= 0; },
         [](ProgramDriver& d) { d.Click(512, 384); }, [then] { return AppState() == APP_STATE_GAME && then(); },
         nullptr, 60},
    };
  }
  // The exit confirmation's Yes: the last step, its end is the program's.
  static std::vector<Step> ExitSteps() {
    return {
        {"Exit asks first", nullptr, [](ProgramDriver& d) { d.ClickElement(Host()->menu.get(), CMainMenu::kExit); },
         [] { return Host() && OnTop(Host()->exitConfirm.get()); }},
        {"Yes ends the game", nullptr, [](ProgramDriver& d) { d.ClickElement(Host()->exitConfirm.get(), 1); },
         [] { return false; }, nullptr, 10},
    };
  }

  // The level plays and a swap of the player's is taken.
  Step SwapTaken() {
    return {"a swap is taken", LevelPlays, [this](ProgramDriver&) { movesBefore = Level()->moves; },
            [this] { return Level() && Level()->moves > movesBefore; },
            [this](ProgramDriver& d) {
              if (Level()) match3.Play(d, *Level());
            },
            30};
  }

  std::vector<std::string> failures, passed;
  Match3Player match3;  // plays the levels the steps wait through
  int movesBefore = 0;  // the level's moves when a step began
};
