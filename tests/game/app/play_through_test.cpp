// The game a new player meets, played through as a whole: the real start-up,
// application states, game screen, host and screens on the headless
// platform, with the sample data the build lays beside the game, fed one
// script of input. It walks the logos (skipped), the loading screen, the
// first name, the menu, the options (changed and cancelled, then changed
// and kept), the help pages (turned, closed, opened again by the first
// click after they closed), the profile list (a second player made, chosen,
// left, deleted), Play with the intro story a new player is told first, the
// first match-3 level played by swaps until won, the levels up to the first
// city change and its story, one hidden-object, one solitaire (the second
// change and its story on the way) and one
// find-the-difference game finished by presses found from their layouts,
// a level left through its menu, and the exit confirmation; then a second
// start on the same files. After every step it checks the screen: which
// sets are up, which one takes the mouse, the player's level; at the end,
// what the player's files hold and that no file the program asked for was
// missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "game/app/settings.h"
#include "framework/texture.h"
#include "game/solitaire/solitaire.h"
#include "game/hog/hog.h"
#include "game/hog/ftd.h"
#include "gui/pictures/hint.h"
#include "framework/bitmap_font.h"
#include "game/city/personage.h"
#include "game/screens/change_name.h"
#include "game/screens/enter_name.h"
#include "game/screens/help.h"
#include "game/screens/options.h"
#include "tests/game/program_script.h"
#include "tests/support/program_folder.h"
#include "tests/support/temp_home.h"

namespace {

// --- what lies on the screen -------------------------------------------

int ProfileCount() { return g_ProfileManager ? static_cast<int>(g_ProfileManager->profiles.size()) : 0; }
int ProfileIndex(const std::string& name) {
  for (int i = 0; i < ProfileCount(); ++i)
    if (g_ProfileManager->profiles[static_cast<std::size_t>(i)]->name == name) return i;
  return -1;
}
CChangeName* List() { return Host() ? Host()->changeName.get() : nullptr; }
bool ListAnswers() { return List() && OnTop(List()->list.get()); }
COptions* Options() { return Host() ? Host()->options.get() : nullptr; }
CHelp* Help() { return Host() ? Host()->help.get() : nullptr; }
// The help shows the page, both its sets are up, and one of them (on pages
// with links the page itself) takes the mouse. No button of the page lies
// over the row of page buttons: a press there would do both.
bool HelpAnswers(int page) {
  CHelp* h = Help();
  if (!h || h->page != page || !Shown(h->pageSet.get()) || !Shown(h->iface.get()) || !(OnTop(h->pageSet.get()) || OnTop(h->iface.get())))
    return false;
  for (const CPicturesSet::Element& b : h->pageSet->elements) {
    if (b.kind != ELEMENT_BUTTON) continue;
    for (int id : {CHelp::kPrevId, CHelp::kNextId, CHelp::kCloseId}) {
      const CPicturesSet::Element* r = h->iface->GetElement(id);
      if (r && b.hitX1 <= r->hitX2 && r->hitX1 <= b.hitX2 && b.hitY1 <= r->hitY2 && r->hitY1 <= b.hitY2) {
        static bool told = false;  // the step fails on its own; say why once
        if (!told) ADD_FAILURE() << "help page " << page << ": button " << b.id << " lies over page button " << id;
        told = true;
        return false;
      }
    }
  }
  return true;
}
bool GameOpen() { return Host() && Host()->IsGameOpen(); }
const char* MenuName() { return Host() && Host()->menu.get() ? Host()->menu->GetElementText(CMainMenu::kProfileName) : ""; }

// The city is shown with the town itself (its pictures without an id, which
// neither weather nor a change fades) fully drawn, and change n's new look
// up and its old look gone.
bool CityShowsChange(int n) {
  CPicturesSet* city = g_House ? g_House->set.get() : nullptr;
  if (!city || city->fadeLevel != 1.0 || g_House->IsMorphing()) return false;
  const int start = g_House->changes[n - 1].startId;
  bool town = true, after = false, before = false;
  for (const CPicturesSet::Element& e : city->elements) {
    if (e.kind == ELEMENT_TEXTURE && e.id < 0 && e.alpha < 1.0) town = false;
    if (e.id >= start + 50 && e.id < start + 100 && e.alpha == 1.0) after = true;
    if (e.id >= start && e.id < start + 50 && e.alpha > 0.0) before = true;
  }
  return town && after && !before;
}

// Every line of an open hint bubble lies inside the bubble's picture: the
// biggest picture of its set that does not cover the whole screen (a
// dimming shade does). Says which line runs out, or nothing.
std::string BubbleLineOutside(const CHint* hint) {
  const CPicturesSet* set = hint ? hint->set.get() : nullptr;
  if (!set) return "";
  constexpr double kUnset = -10000;  // an edge the file did not give
  double left = 0, right = -1, area = 0;
  for (const CPicturesSet::Element& e : set->elements) {
    if (e.kind != ELEMENT_TEXTURE || !e.Picture()) continue;
    double w = 0, h = 0;
    TexGetSize(e.Picture(), &w, &h);
    if (w >= 1024 || w * h <= area) continue;
    area = w * h;
    left = e.x;
    right = e.x + w;
  }
  if (right < 0) return "";
  for (const CPicturesSet::Element& e : set->elements) {
    if (e.kind != ELEMENT_TEXT || !e.text || !*e.text || !e.object || e.wrap || std::strchr(e.text, '\n')) continue;
    const double w = static_cast<const CBitmapFont*>(e.object)->GetTextWidth(e.text, e.scale);
    const double x = e.box.right >= kUnset && e.x >= kUnset ? (e.x + e.box.right) / 2 - w / 2 : e.box.right >= kUnset ? e.box.right - w : e.x;
    if (x < left || x + w > right)
      return hint->fileName + ": \"" + e.text + "\" spans x " + std::to_string(static_cast<int>(x)) + " to " +
             std::to_string(static_cast<int>(x + w)) + ", its bubble " + std::to_string(static_cast<int>(left)) +
             " to " + std::to_string(static_cast<int>(right));
  }
  return "";
}

double Setting(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key + "=");
  return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size() + 1);
}

// --- the script ---------------------------------------------------------

class PlayThrough : public ::testing::Test, protected ProgramScript {
 protected:
  // Everything a player does between the screens the steps name: close the
  // bubbles, turn the story's pages, play whatever game is open, press Play
  // in the city. `playOn` says whether Play is pressed.
  void PlayOn(ProgramDriver& d, bool playOn = true) {
    CMainMenu* h = Host();
    if (!h) return;
    // The city's changes as they end, and the story each one tells after.
    if (g_House && g_House->lastFinishedChange > changesDone) changesDone = g_House->lastFinishedChange;
    if (h->personage.get() && changesDone > 0) storyAfterChange[changesDone] = true;
    for (const CHint* open : {h->hint.get(), h->m3 ? h->m3->hint.get() : nullptr, h->hog ? h->hog->hint.get() : nullptr,
                              h->ftd ? h->ftd->hint.get() : nullptr, h->solitaire ? h->solitaire->hint.get() : nullptr})
      if (const std::string outside = BubbleLineOutside(open); !outside.empty()) bubbleLinesOutside.insert(outside);
    if (ReadyToClose(h->hint.get())) {
      d.Click(512, 20);
      return;
    }
    // The host's offers and questions: the first answer of each (no more
    // challenge, no other games, keep the solitaires, close the notice).
    const std::pair<CPicturesSet*, int> popups[] = {
        {h->moreChallenge.get(), 1}, {h->tryMoreGames.get(), 1}, {h->skipSolitaires.get(), 2}, {h->noAudio.get(), 2}};
    for (const auto& [popup, answer] : popups)
      if (popup) {
        if (OnTop(popup) && d.Seconds() - lastPopupPress > 0.7) {
          lastPopupPress = d.Seconds();
          d.ClickElement(popup, answer);
        }
        return;
      }
    if (h->personage.get()) {
      CPicturesSet* story = h->personage->dialog.get();
      if (OnTop(story) && d.Seconds() - lastStoryPress > 0.7) {
        lastStoryPress = d.Seconds();
        d.Click(512, 700);
      }
      return;
    }
    if (h->m3.get()) {
      if (!h->m3->dialogs.complete && h->menu.get() && h->menu->fadeLevel > 0 && h->m3->flow.levelTime > 1.0)
        menuThroughBoard = true;
      match3.Play(d, *h->m3.get());
      return;
    }
    if (h->solitaire.get()) {
      solitaire.Play(d, *h->solitaire.get());
      return;
    }
    if (h->hog.get()) {
      hog.Play(d, *h->hog.get());
      return;
    }
    if (h->ftd.get()) {
      ftd.Play(d, *h->ftd.get());
      return;
    }
    if (playOn && MenuAnswers() && !h->IsBusy() && d.Seconds() - lastPlayPress > 1.0) {
      lastPlayPress = d.Seconds();
      d.ClickElement(h->menu.get(), CMainMenu::kPlay);
    }
  }

  TempHome home;
  SolitairePlayer solitaire;
  HogPlayer hog;
  FtdPlayer ftd;
  double lastStoryPress = -10, lastPlayPress = -10, lastPopupPress = -10;
  int changesDone = 0;
  std::set<std::string> bubbleLinesOutside;
  std::map<int, bool> storyAfterChange;
  bool menuThroughBoard = false;
};

TEST_F(PlayThrough, ANewPlayerFromTheLogosToTheExit) {
  const std::filesystem::path bin = ProgramFolder::SampleBin();
  ASSERT_FALSE(bin.empty());
  ProgramFolder folder(bin);

  // What the steps remember of the screens they saw.
  double soundBefore = -1, soundChosen = -1;
  bool cursorBefore = false;
  CMainMenu* hostBefore = nullptr;
  int firstLevelNumber = 0, firstLevelBadge = -1, levelAtChange = 0;
  std::string progressLine;
  int hogLevelBefore = 0, solitaireLevelBefore = 0, ftdLevelBefore = 0;
  double helpClosedAt = -1;

  auto settings = [&] { return ReadFile(home.SettingsFile()); };
  auto menuButton = [](int id) { return [id](ProgramDriver& d) { d.ClickElement(Host()->menu.get(), id); }; };
  auto setButton = [](std::function<CPicturesSet*()> set, int id) {
    return [set, id](ProgramDriver& d) { d.ClickElement(set(), id); };
  };
  auto listRow = [](const std::string& name) {
    return [name](ProgramDriver& d) {
      CChangeName* l = List();
      for (int r = 0; r < CChangeName::kRows; ++r)
        if (l->rowMap[r] >= 0 && l->rowMap[r] == ProfileIndex(name)) d.ClickElement(l->list.get(), 20 + r);
    };
  };
  // The slider moved to a quarter of its bar and the drawn-cursor box
  // pressed: the two changes the options steps make and check.
  auto changeOptions = [&](ProgramDriver& d) {
    CPicturesSet* dlg = Options()->dialog.get();
    const CPicturesSet::Element* bar = dlg->GetElement(COptions::kSoundSlider);
    double w = 0, h = 0;
    TexGetSize(bar->Picture(), &w, &h);
    const double margin = bar->slider.sideMargin;
    d.Click(bar->x + margin + (w - 2 * margin) * 0.25 + dlg->originX, bar->y + h / 2 + dlg->originY);
    d.ClickElement(dlg, COptions::kCustomCursor);
  };
  auto optionsChanged = [&] {
    CPicturesSet* dlg = Options() ? Options()->dialog.get() : nullptr;
    if (!dlg) return false;
    soundChosen = static_cast<int>(dlg->GetElementValue(COptions::kSoundSlider) * 100 + 0.5);
    return std::abs(soundChosen - 25) <= 2 && dlg->GetElementChecked(COptions::kCustomCursor) != cursorBefore;
  };
  auto play = [this](ProgramDriver& d) { PlayOn(d); };
  // A side game has been open and is over: the player has moved past its
  // entry of the level table, and `also` holds.
  auto finished = [](std::function<bool()> open, int* levelWhileOpen, std::function<bool()> also) {
    return [open, levelWhileOpen, also, seen = false]() mutable {
      if (open()) {
        seen = true;
        *levelWhileOpen = PlayerLevel();
      }
      return seen && !open() && Host() && PlayerLevel() > *levelWhileOpen && also();
    };
  };

  ProgramDriver driver;
  std::vector<Step> steps =
      StartSteps([] { return g_Game && g_Game->firstName.get() && OnTop(g_Game->firstName->dialog.get()); });
  const std::vector<Step> walk = {
      {"the first name typed, then Enter", nullptr,
       [](ProgramDriver& d) {
         d.Type("Anna");
         d.Key(vk::RETURN);
       },
       [&] {
         return MenuAnswers() && PlayerName() == "Anna" && ProfileCount() == 1 &&
                std::string(MenuName()) == "Anna" && std::filesystem::exists(home.UserFile("Profiles.dat"));
       }},
      {"the options open", [&] {
         soundBefore = Setting(settings(), "SoundVol");
         cursorBefore = Setting(settings(), "CustomCursor") == 1;
         return MenuAnswers();
       },
       menuButton(CMainMenu::kOptions), [] { return Options() && OnTop(Options()->dialog.get()); }},
      {"a slider moved and a box pressed", nullptr, changeOptions, optionsChanged},
      {"Cancel keeps the settings as they were", nullptr, setButton([] { return Options()->dialog.get(); }, COptions::kCancel),
       [&] { return !Options() && MenuAnswers() && Setting(settings(), "SoundVol") == soundBefore; }},
      {"the options again", nullptr, menuButton(CMainMenu::kOptions), [] { return Options() && OnTop(Options()->dialog.get()); }},
      {"the same changes", nullptr, changeOptions, optionsChanged},
      {"OK keeps them in Settings.dat", nullptr, setButton([] { return Options()->dialog.get(); }, COptions::kOk),
       [&] {
         const std::string s = settings();
         return !Options() && MenuAnswers() && Setting(s, "SoundVol") == soundChosen &&
                (Setting(s, "CustomCursor") == 1) != cursorBefore;
       }},
      // The first click after a dialog has closed reaches the screen under it.
      {"help opens with the first click after the options closed", nullptr, menuButton(CMainMenu::kHelp),
       [] { return HelpAnswers(8); }},
      {"the next page", nullptr, setButton([] { return Help()->iface.get(); }, CHelp::kNextId),
       [] {
         // The last page: its Next button is gone, and so is anything drawn
         // on it (its label).
         if (!HelpAnswers(9)) return false;
         const CPicturesSet::Element* next = Help()->iface->GetElement(CHelp::kNextId);
         if (!next || next->alpha > 0) return false;
         for (const CPicturesSet::Element& e : Help()->iface->elements)
           if (e.kind == ELEMENT_TEXT && e.alpha > 0 && e.x >= next->hitX1 && e.x <= next->hitX2 &&
               e.y >= next->hitY1 && e.y <= next->hitY2)
             return false;
         return true;
       }},
      {"the page before", nullptr, setButton([] { return Help()->iface.get(); }, CHelp::kPrevId),
       [] { return HelpAnswers(8); }},
      {"help closed", nullptr, setButton([] { return Help()->iface.get(); }, CHelp::kCloseId),
       [&] { helpClosedAt = driver.Seconds(); return !Help() && MenuAnswers(); }},
      {"0.8 s later, help again with the first click", [&] { return driver.Seconds() - helpClosedAt > 0.8; },
       menuButton(CMainMenu::kHelp), [] { return HelpAnswers(8); }},
      {"and closed", nullptr, setButton([] { return Help()->iface.get(); }, CHelp::kCloseId),
       [] { return !Help() && MenuAnswers(); }},
      {"the profile list", nullptr, menuButton(CMainMenu::kChangeName), [] { return ListAnswers(); }},
      {"a new player", nullptr, setButton([] { return List()->list.get(); }, 3),
       [] { return List() && List()->newName.get() && OnTop(List()->newName->dialog.get()); }},
      {"named Bob", nullptr,
       [](ProgramDriver& d) {
         d.Type("Bob");
         d.Key(vk::RETURN);
       },
       [] { return ListAnswers() && !List()->newName.get() && ProfileIndex("Bob") >= 0 && ProfileCount() == 2; }},
      {"Bob's row", nullptr, listRow("Bob"), [] { return ListAnswers() && List()->selected == ProfileIndex("Bob"); }},
      {"chosen with OK: the city and the host are built again for him", [&] { hostBefore = Host(); return true; },
       setButton([] { return List()->list.get(); }, 1),
       [&] { return Host() && Host() != hostBefore && MenuAnswers() && PlayerName() == "Bob" &&
                    std::string(MenuName()) == "Bob"; }},
      {"back to Anna", nullptr, menuButton(CMainMenu::kChangeName), [] { return ListAnswers(); }},
      {"Anna's row", nullptr, listRow("Anna"), [] { return ListAnswers() && List()->selected == ProfileIndex("Anna"); }},
      {"chosen with OK", nullptr, setButton([] { return List()->list.get(); }, 1),
       [] { return MenuAnswers() && PlayerName() == "Anna" && std::string(MenuName()) == "Anna"; }},
      {"the list once more", nullptr, menuButton(CMainMenu::kChangeName), [] { return ListAnswers(); }},
      {"Bob's row to delete", nullptr, listRow("Bob"),
       [] { return ListAnswers() && List()->selected == ProfileIndex("Bob"); }},
      {"Delete asks first", nullptr, setButton([] { return List()->list.get(); }, 4),
       [] { return List() && OnTop(List()->confirmDelete.get()); }},
      {"Yes deletes him", nullptr, setButton([] { return List()->confirmDelete.get(); }, 1),
       [] { return ListAnswers() && !List()->confirmDelete.get() && ProfileCount() == 1 && ProfileIndex("Bob") < 0; }},
      {"OK: Anna plays on", nullptr, setButton([] { return List()->list.get(); }, 1),
       [] { return MenuAnswers() && PlayerName() == "Anna" && ProfileCount() == 1; }},
      {"Play: the intro story first", nullptr, menuButton(CMainMenu::kPlay),
       [] { return Host() && Host()->personage.get() && OnTop(Host()->personage->dialog.get()); }},
      {"its pages turned: the first match-3 level starts at once", nullptr, nullptr,
       [&] {
         if (!Host() || !Host()->m3.get() || !Host()->m3->levelLoaded) return false;
         firstLevelNumber = Host()->m3->levelNumber;
         return true;
       },
       play},
      {"the level played by swaps until won", nullptr, nullptr,
       [&] {
         CM3* m3 = Host() ? Host()->m3.get() : nullptr;
         if (!m3) return false;
         if (m3->gameDialog && firstLevelBadge < 0) {
           const char* badge = m3->gameDialog->GetElementText(8);
           if (badge && *badge) firstLevelBadge = std::atoi(badge);
         }
         if (!m3->dialogs.complete || !Shown(m3->dialogs.complete.get()) || m3->tally.counter < m3->totalCoins)
           return false;
         const char* line = m3->dialogs.complete->GetElementText(35);
         progressLine = line ? line : "";
         return m3->flow.won && match3.swaps > 0;
       },
       play, 240},
      {"played on to the first city change, and its story", [&] { levelAtChange = PlayerLevel(); return true; },
       nullptr,
       [] {
         return g_House && g_House->lastFinishedChange >= 1 && !g_House->IsMorphing() && Host() &&
                !Host()->personage.get() && !GameOpen();
       },
       play, 900},
      {"the city after the change: the town still drawn, the new look up, the old one gone", nullptr, nullptr,
       [] { return MenuAnswers() && CityShowsChange(1); }},
      {"played on to a hidden-object game, finished by finds", nullptr, nullptr,
       finished([] { return Host() && Host()->hog.get(); }, &hogLevelBefore, [&] { return hog.finds > 0; }), play, 1500},
      {"played on to a solitaire, won by presses", nullptr, nullptr,
       finished([] { return Host() && Host()->solitaire.get(); }, &solitaireLevelBefore,
                [] { return Player()->solitaireCompleted >= 1; }),
       play, 1500},
      {"played on to a find-the-difference game, finished by finds", nullptr, nullptr,
       finished([] { return Host() && Host()->ftd.get(); }, &ftdLevelBefore, [&] { return ftd.finds > 0; }), play, 1500},
      {"the level after it left through its menu, back to the city", nullptr,
       nullptr,
       [] { return MenuAnswers() && !GameOpen(); },
       [](ProgramDriver& d) {
         CM3* m3 = Host() ? Host()->m3.get() : nullptr;
         if (!m3) return;
         if (ReadyToClose(m3->hint.get())) {
           d.Click(512, 760);
         } else if (m3->dialogs.menu) {
           if (OnTop(m3->dialogs.menu.get())) d.ClickElement(m3->dialogs.menu.get(), 4);  // leave
         } else if (OnTop(m3->gameDialog.get()) && !m3->gameDialog->shiftRunning && m3->levelLoaded &&
                    !m3->intro.running) {
           d.ClickElement(m3->gameDialog.get(), 1);  // the menu
         }
       },
       60},
  };
  steps.insert(steps.end(), walk.begin(), walk.end());
  for (Step& s : ExitSteps()) steps.push_back(s);
  const int rc = RunScript(driver, steps);

  Report(driver);
  EXPECT_EQ(rc, 0);

  // The screens the walk saw.
  EXPECT_GT(match3.swaps, 0);
  EXPECT_EQ(firstLevelBadge, firstLevelNumber) << "the level badge shows the running match-3 number";
  EXPECT_EQ(progressLine.find("0 points to ") == 0 && progressLine.size() == 12, false) << progressLine;
  EXPECT_FALSE(menuThroughBoard) << "the main menu showed through a match-3 board";
  // The second press of a quick double click reached every side game.
  EXPECT_TRUE(hog.doubleClickFound) << "the hidden-object game lost the second press of a double click";
  EXPECT_TRUE(ftd.doubleClickFound) << "find the difference lost the second press of a double click";
  EXPECT_TRUE(solitaire.doubleClickPlayed) << "the solitaire lost the second press of a double click";
  EXPECT_GE(levelAtChange, 1);
  // On the way to the find-the-difference game the walk won the levels of
  // the first two city changes; each told its story once it was built.
  for (const std::string& line : bubbleLinesOutside) ADD_FAILURE() << line;
  EXPECT_GE(changesDone, 2);
  for (int n = 1; n <= changesDone; ++n) EXPECT_TRUE(storyAfterChange[n]) << "no story after city change " << n;

  // The player's files.
  TiXmlDocument profiles;
  ASSERT_TRUE(profiles.LoadFile(home.UserFile("Profiles.dat").c_str()));
  int players = 0;
  const TiXmlElement* anna = nullptr;
  for (const TiXmlElement* e = profiles.FirstChildElement("profile"); e; e = e->NextSiblingElement("profile")) {
    ++players;
    if (e->Attribute("name") && std::string(e->Attribute("name")) == "Anna") anna = e;
  }
  EXPECT_EQ(players, 1);
  ASSERT_NE(anna, nullptr);
  int level = 0, solitaires = 0, hogs = 0, intro = 1;
  anna->QueryIntAttribute("level", &level);
  anna->QueryIntAttribute("SolitaireCompleted", &solitaires);
  anna->QueryIntAttribute("HogCompleted", &hogs);
  anna->QueryIntAttribute("InitStatus", &intro);
  EXPECT_GT(level, ftdLevelBefore);
  EXPECT_GE(solitaires, 1);
  EXPECT_GE(hogs, 2);  // the hidden-object game and the find-the-difference game
  EXPECT_EQ(intro, 0);
  EXPECT_EQ(Setting(settings(), "SoundVol"), soundChosen);


  // A second start on the same player's files: the menu offers Anna at
  // once, and the city stands as she left it (the town drawn, both changes'
  // new looks up), whatever weather the profile keeps.
  ProgramDriver again;
  std::vector<Step> second = StartSteps([] { return MenuAnswers() && PlayerName() == "Anna"; });
  second.push_back({"the city as it was left", nullptr, nullptr, [] { return CityShowsChange(1) && CityShowsChange(2); }});
  for (Step& s : ExitSteps()) second.push_back(s);
  EXPECT_EQ(RunScript(again, second), 0);
  Report(again);
}

}  // namespace
