// The game host: which task the level table gives next, what each finish
// notice leads to (the next task, a city change, a popup, the city), the
// popups' answers, the menu's idle slide-out and return, the ambient sounds,
// and the closing of the profile list.
#include "game/screens/main_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/screens/change_name.h"
#include "game/app/globals.h"
#include "game/hog/ftd.h"
#include "game/screens/help.h"
#include "game/hog/hog.h"
#include "game/screens/options.h"
#include "game/city/personage.h"
#include "game/solitaire/solitaire.h"
#include "gui/pictures/hint.h"
#include "match3/m3.h"
#include "platform/headless/offline_audio_device.h"
#include "platform/headless/scripted_window.h"
#include "tests/game/dialog_test_support.h"
#include "tests/support/ogg_fixture.h"

namespace {

// Position: 1 Level, 2 Solitaire 1, 3 Solitaire 2, 4 Hog 2, 5 Ftd 3,
// 6 Level, 7 Mahjong, then match-3 levels up to position 30.
std::string LevelTable() {
  std::string xml = "<Levels><Level number=\"1\"/><Solitaire number=\"1\"/><Solitaire number=\"2\"/>"
                    "<Hog number=\"2\"/><Ftd number=\"3\"/><Level/><Mahjong number=\"1\"/>";
  for (int i = 8; i <= 30; ++i) xml += "<Level number=\"" + std::to_string(i) + "\"/>";
  return xml + "</Levels>";
}

class MainMenuTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    fq->AddFile("level\\levels.xml", LevelTable());
    // Each match-3 level a one-cell board with a coin: it plays and waits.
    for (int n : {1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}) {
      char name[32];
      std::snprintf(name, sizeof name, "level\\%03d.xml", n);
      fq->AddFile(name, R"(<Level><Line num="0"><Cell num="0" Coin="1"/></Line></Level>)");
    }
    pm.Load();
    AddProfiles({"Anna"}, 0);
    P().initStatus = 0;
    fq->AddTexture("t.png", 10, 10);
    fq->AddFile("dialogs\\logomenu.xml",
                "<ElementsList><Button id=\"1\" fname=\"b.png\"/><Button id=\"2\" fname=\"b.png\"/>"
                "<Button id=\"3\" fname=\"b.png\"/><Button id=\"4\" fname=\"b.png\"/>"
                "<Button id=\"5\" fname=\"b.png\"/><Text id=\"6\" font=\"main\" x=\"0\" y=\"0\"/>"
                "<Texture id=\"8\" fname=\"t.png\"/><Texture id=\"33\" fname=\"t.png\"/></ElementsList>");
    for (const char* f : {"dialogs\\exit_confirm.xml", "dialogs\\more_challenge.xml", "dialogs\\try_more_games.xml",
                          "dialogs\\skip_solitaires.xml", "dialogs\\no_audio.xml"})
      AddDialog(f, {1, 2});
    AddDialog("dialogs\\options.xml", {6, 7}, {3, 4, 10, 11, 12, 13}, {1, 2});
    AddDialog("dialogs\\change_name.xml", {1, 2, 3, 4, 5, 6, 20, 21, 22, 23, 24}, {}, {}, {10, 11, 12, 13, 14});
    AddDialog("Hints\\for_bigger_challenge.xml", {1});
    // A side game without a layout is over at once and waits on this.
    AddDialog("dialogs\\minigame_complete.xml", {1});
    AddDialog("dialogs\\m3_game.xml", {1, 2, 4});
    AddDialog("helps\\help_back.xml", {9});
    AddDialog("helps\\help_iface.xml", {1, 2, 3});
    AddDialog("helps\\8.xml", {101});
    house = std::make_unique<CHouse>();
    house->Load(nullptr);
    g_House = house.get();
    g_FirstMenuShow = true;
    g_ExitRequested = false;
  }
  void TearDown() override {
    host.reset();
    g_House = nullptr;
    house.reset();
    g_FirstMenuShow = true;
    g_ExitRequested = false;
    DialogTest::TearDown();
  }
  CProfile& P() { return *pm.Current(); }
  void Open() {
    host = std::make_unique<CMainMenu>();
    host->Init(&owner);
    Run(1.0);
  }
  // Frames of the host and of every live picture set, as the widget manager runs them.
  void Run(double seconds) {
    RunFrames(seconds, [this] { if (host) host->Update(1.0 / 64); });
  }

  bool AnyGame() const { return host->m3.get() || host->solitaire.get() || host->hog.get() || host->ftd.get(); }
  void Finish(int msg) { host->OnMessage(msg, nullptr); }

  Recorder owner;
  std::unique_ptr<CHouse> house;
  std::unique_ptr<CMainMenu> host;
};

TEST_F(MainMenuTest, TheLevelTableGivesTheNextTask) {
  struct Case {
    int position;
    const char* game;  // "m3", "solitaire", "hog", "ftd" or "" for nothing
    int number;
  } cases[] = {{1, "m3", 1}, {2, "solitaire", 1}, {4, "hog", 2}, {5, "ftd", 3}, {6, "m3", 2}, {7, "m3", 3}, {9, "m3", 4}};
  for (const Case& c : cases) {
    Open();
    P().level = c.position;
    host->StartNextGame();
    const std::string g = c.game;
    EXPECT_EQ(host->m3.get() != nullptr, g == "m3") << c.position;
    EXPECT_EQ(host->solitaire.get() != nullptr, g == "solitaire") << c.position;
    EXPECT_EQ(host->hog.get() != nullptr, g == "hog") << c.position;
    EXPECT_EQ(host->ftd.get() != nullptr, g == "ftd") << c.position;
    if (host->m3.get()) {
      EXPECT_EQ(host->m3->levelNumber, c.number);
      EXPECT_EQ(host->m3->owner, host.get());
    }
    // A second start while a game runs starts nothing more.
    CM3* before = host->m3.get();
    host->StartNextGame();
    EXPECT_EQ(host->m3.get(), before);
  }
}

TEST_F(MainMenuTest, PassedOverSolitairesAreSkippedInOneGoAndTheIntroComesFirst) {
  Open();
  pm.SetSkipSolitaires(true);
  P().level = 2;
  host->StartNextGame();
  EXPECT_EQ(host->solitaire.get(), nullptr);
  EXPECT_NE(host->hog.get(), nullptr);
  EXPECT_EQ(pm.GetCurrentLevel(), 4);

  host.reset();
  Open();
  P().level = 1;
  P().initStatus = 1;
  host->StartNextGame();
  EXPECT_FALSE(AnyGame());
  ASSERT_NE(host->personage.get(), nullptr);
  // When the intro has been shown the first task starts at once.
  Finish(MSG_PERSONAGE_DONE);
  EXPECT_EQ(host->personage.get(), nullptr);
  EXPECT_EQ(P().initStatus, 0);
  EXPECT_NE(host->m3.get(), nullptr);
  // Any later story scene leaves the player in the city.
  host->OpenStoryScene("Change1");
  ASSERT_NE(host->personage.get(), nullptr);
  host->m3.reset();  // the level is left out of this step
  Finish(MSG_PERSONAGE_DONE);
  EXPECT_FALSE(AnyGame());
}

TEST_F(MainMenuTest, AFinishedMatch3Level) {
  struct Case {
    const char* what;
    bool won;
    int change;
    bool completedBefore, completedNow;
    int level;  // the profile's level after the level advanced it
    bool changeStarts, nextGame, rainToggled, challenge, tryMore;
  } cases[] = {
      {"lost", false, 0, false, false, 2, false, false, true, false, false},
      {"won, no change", true, 0, false, false, 9, false, true, false, false, false},
      {"won with a change", true, 3, false, false, 9, true, false, true, false, false},
      {"a change replayed after completing", true, 3, true, true, 9, false, true, false, false, false},
      {"a change, completed this time", true, 3, false, true, 9, true, false, true, false, false},
      {"level 28 of the first play", true, 0, false, false, 28, false, false, true, false, true},
      {"level 28 once completed", true, 0, true, true, 28, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    Open();
    P().level = 1;
    host->OnMessage(CMainMenu::kPlay, host->menu.get());  // the menu fades out, the level starts
    Run(1.0);
    ASSERT_NE(host->m3.get(), nullptr) << c.what;
    host->m3->transferMode = c.won;
    host->m3->changeFound = c.change;
    host->m3->completed = c.completedBefore;
    P().level = c.level;
    P().completed = c.completedNow ? 1 : 0;
    P().rain = 0;
    house->runningChange = 0;
    host->OnMessage(MSG_M3_DONE, nullptr);
    EXPECT_EQ(house->runningChange, c.changeStarts ? c.change : 0) << c.what;
    EXPECT_EQ(host->m3.get() != nullptr, c.nextGame) << c.what;
    if (host->m3.get()) {
      EXPECT_EQ(host->m3->levelNumber, pm.GetMatch3Level(nullptr)) << c.what;
    }
    // Once completed the city stays dry, whatever is toggled.
    EXPECT_EQ(P().rain, c.rainToggled && !c.completedNow ? 1 : 0) << c.what;
    EXPECT_EQ(host->moreChallenge.get() != nullptr, c.challenge) << c.what;
    EXPECT_EQ(host->tryMoreGames.get() != nullptr, c.tryMore) << c.what;
    // The menu comes back only for a player who stays in the city with
    // nothing else open; it never shows through the next level.
    Run(1.0);
    const bool menuBack = !c.nextGame && !c.changeStarts && !c.challenge && !c.tryMore;
    EXPECT_DOUBLE_EQ(host->menu->fadeLevel, menuBack ? 1.0 : 0.0) << c.what;
    host.reset();
  }
}

TEST_F(MainMenuTest, TheMoreChallengeOfferAfterLevelSix) {
  struct Case {
    int time1, moves1;
    bool triedModes;
    bool offered;
  } cases[] = {{160, 35, false, true}, {161, 35, false, false}, {160, 36, false, false}, {160, 35, true, false}};
  for (const Case& c : cases) {
    // Levels 2 and 3 take 200 s and 100 moves between them.
    P().bestTimes[0] = c.time1;
    P().bestMoves[0] = c.moves1;
    P().bestTimes[1] = P().bestTimes[2] = 100;
    P().bestMoves[1] = P().bestMoves[2] = 50;
    P().wasChallengeMode = c.triedModes ? 1 : 0;
    Open();
    P().level = 1;
    host->StartNextGame();
    host->m3->transferMode = true;
    P().level = 6;
    Finish(MSG_M3_DONE);
    EXPECT_EQ(host->moreChallenge.get() != nullptr, c.offered) << c.time1 << "/" << c.moves1;
    // The next level waits while the offer is open.
    EXPECT_EQ(host->m3.get() == nullptr, c.offered);
    host.reset();
  }
  // Its second answer opens the options with a hint over them.
  Open();
  host->moreChallenge = std::make_unique<CPicturesSet>(host.get(), 100);
  host->moreChallenge->Load("dialogs\\more_challenge.xml");
  host->moreChallenge->FadeIn(0);
  host->OnMessage(2, host->moreChallenge.get());
  Run(1.0);
  EXPECT_EQ(host->moreChallenge.get(), nullptr);
  EXPECT_NE(host->options.get(), nullptr);
  EXPECT_NE(host->hint.get(), nullptr);
  Finish(MSG_OPTIONS_CLOSED);
  Finish(MSG_HINT_CLOSED);
  EXPECT_EQ(host->options.get(), nullptr);
  EXPECT_EQ(host->hint.get(), nullptr);
}

TEST_F(MainMenuTest, TryMoreGamesSecondAnswerOpensHelpAndTheFirstOnlyCloses) {
  for (int answer : {1, 2}) {
    Open();
    host->tryMoreGames = std::make_unique<CPicturesSet>(host.get(), 100);
    host->tryMoreGames->FadeIn(0);
    host->OnMessage(answer, host->tryMoreGames.get());
    Run(1.0);
    EXPECT_EQ(host->tryMoreGames.get(), nullptr);
    EXPECT_EQ(host->help.get() != nullptr, answer == 2);
    host.reset();
  }
}

TEST_F(MainMenuTest, FinishedSideGames) {
  struct Case {
    const char* what;
    int position, msg;
    bool skipped;
    bool nextGame;
  } cases[] = {
      {"hidden-object played", 4, MSG_HOG_DONE, false, true},
      {"hidden-object skipped", 4, MSG_HOG_DONE, true, false},
      {"find-the-difference played", 5, MSG_FTD_DONE, false, true},
      {"find-the-difference skipped", 5, MSG_FTD_DONE, true, false},
      {"solitaire played", 3, MSG_SOLITAIRE_DONE, false, true},
      {"solitaire skipped", 3, MSG_SOLITAIRE_DONE, true, false},
  };
  for (const Case& c : cases) {
    Open();
    P().level = c.position;
    host->OnMessage(CMainMenu::kPlay, host->menu.get());
    Run(1.0);
    ASSERT_TRUE(AnyGame()) << c.what;
    if (host->hog.get()) host->hog->skipped = c.skipped;
    if (host->solitaire.get()) host->solitaire->skipped = c.skipped;
    if (host->ftd.get()) host->ftd->skipped = c.skipped;
    P().rain = 0;
    Finish(c.msg);
    EXPECT_EQ(pm.GetCurrentLevel(), c.position + 1) << c.what;
    EXPECT_EQ(AnyGame(), c.nextGame) << c.what;
    EXPECT_EQ(P().rain, c.nextGame ? 0 : 1) << c.what;
    Run(1.0);
    EXPECT_DOUBLE_EQ(host->menu->fadeLevel, c.nextGame ? 0.0 : 1.0) << c.what;
    // A notice for a game that is not open changes nothing.
    const int level = pm.GetCurrentLevel();
    Finish(!host->hog.get() ? MSG_HOG_DONE : MSG_SOLITAIRE_DONE);
    EXPECT_EQ(pm.GetCurrentLevel(), level) << c.what;
    host.reset();
  }
}

TEST_F(MainMenuTest, TheThirdSkippedSolitaireInARowOpensTheSkipPopup) {
  Open();
  for (int i = 1; i <= 3; ++i) {
    P().level = 2;
    host->StartNextGame();
    ASSERT_NE(host->solitaire.get(), nullptr);
    host->solitaire->skipped = true;
    Finish(MSG_SOLITAIRE_DONE);
    EXPECT_EQ(host->skipSolitaires.get() != nullptr, i == 3) << i;
  }
  Run(1.0);
  host->OnMessage(1, host->skipSolitaires.get());  // always skip them
  Run(1.0);
  EXPECT_EQ(host->skipSolitaires.get(), nullptr);
  EXPECT_FALSE(pm.IsSolitaireAllowed());
}

TEST_F(MainMenuTest, TheMenuSlidesOutWhenIdleOrBusyAndBackAtTheNextMouseActivity) {
  Open();
  EXPECT_FALSE(host->menuHidden);
  Run(14.0);
  EXPECT_FALSE(host->menuHidden);
  host->OnMouseMove(10, 10);  // activity restarts the count
  Run(14.0);
  EXPECT_FALSE(host->menuHidden);
  Run(1.1);
  EXPECT_TRUE(host->menuHidden);
  EXPECT_TRUE(host->menu->shiftBackwards);
  host->OnMouseDown(10, 10);
  EXPECT_FALSE(host->menuHidden);
  EXPECT_FALSE(host->menu->shiftBackwards);
  // Busy: out, and it stays out whatever the mouse does.
  host->OnMessage(CMainMenu::kOptions, host->menu.get());
  ASSERT_NE(host->options.get(), nullptr);
  Run(0.1);
  EXPECT_TRUE(host->menuHidden);
  host->OnMouseMove(5, 5);
  EXPECT_TRUE(host->menuHidden);
  Finish(MSG_OPTIONS_CLOSED);
  host->OnMouseUp(5, 5);
  EXPECT_FALSE(host->menuHidden);
  // The exit confirmation does not count as busy.
  host->OnMessage(CMainMenu::kExit, host->menu.get());
  Run(0.5);
  EXPECT_FALSE(host->menuHidden);
}

// The host's menu is the only way on from the city: without its file the
// player is told which file it is, and the game ends rather than sit on a
// screen that answers nothing.
TEST_F(MainMenuTest, WithoutItsMenuTheGameSaysSoAndEnds) {
  ScriptedWindow window;
  fq->window = &window;
  fq->files.erase("dialogs\\logomenu.xml");
  Open();
  EXPECT_EQ(host->menu.get(), nullptr);
  EXPECT_TRUE(g_ExitRequested);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_NE(window.boxes[0].text.find("dialogs\\logomenu.xml"), std::string::npos) << window.boxes[0].text;
  // Until the loop ends the host goes on without it.
  host->OnMouseMove(500, 400);
  host->OnMouseDown(500, 400);
  Run(20.0);
  fq->window = nullptr;
}

TEST_F(MainMenuTest, PlayFadesTheMenuOutAndItsEndStartsTheNextTask) {
  Open();
  P().level = 1;
  host->OnMessage(CMainMenu::kPlay, host->menu.get());
  EXPECT_FALSE(AnyGame());
  Run(1.0);
  EXPECT_NE(host->m3.get(), nullptr);
  EXPECT_TRUE(host->menuHidden);  // busy while the level runs
  // After the level the menu comes back.
  host->m3->transferMode = false;
  Finish(MSG_M3_DONE);
  EXPECT_FALSE(host->menuHidden);
  EXPECT_EQ(host->menu->fade.level < 1, true);
  Run(1.0);
  EXPECT_DOUBLE_EQ(host->menu->fadeLevel, 1.0);
}

// An entry no game exists for would leave Play dead for the profile: it is
// passed over, and Play starts the next game in the table.
TEST_F(MainMenuTest, AnEntryWithNoGameOrPastTheTableIsPassedOverAndPlayStartsTheNextGame) {
  struct Case {
    int position;   // the profile's level when Play is pressed
    int m3Number;   // the running match-3 number that starts (0: any)
    int levelAfter;  // (0: any)
    bool completed;  // past the end: the game counts as completed, and a
                     // completed game plays a match-3 level of its choice
  } cases[] = {{7, 3, 8, false}, {31, 0, 0, true}, {40, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    P().completed = 0;
    Open();
    P().level = c.position;
    host->OnMessage(CMainMenu::kPlay, host->menu.get());
    Run(1.0);
    ASSERT_NE(host->m3.get(), nullptr);
    if (c.m3Number) {
      EXPECT_EQ(host->m3->levelNumber, c.m3Number);
    }
    if (c.levelAfter) {
      EXPECT_EQ(pm.GetCurrentLevel(), c.levelAfter);
    }
    EXPECT_LE(pm.GetCurrentLevel(), pm.levelCount);
    EXPECT_EQ(pm.IsGameCompleted(), c.completed);
    host.reset();
  }
}

// A table with no game at all starts nothing, and the menu comes back.
TEST_F(MainMenuTest, ATableWithNoGameAtAllLeavesThePlayerWithTheMenu) {
  fq->AddFile("level\\levels.xml", "<Levels><Mahjong number=\"1\"/><Mahjong number=\"2\"/></Levels>");
  pm.Load();
  AddProfiles({"Bea"}, 0);
  P().initStatus = 0;
  Open();
  host->OnMessage(CMainMenu::kPlay, host->menu.get());
  Run(1.0);
  EXPECT_FALSE(AnyGame());
  EXPECT_DOUBLE_EQ(host->menu->fadeLevel, 1.0);
  EXPECT_EQ(g_PicturesSets.back(), host->menu.get());
}

TEST_F(MainMenuTest, TheFirstMenuOfTheProcessFadesItsTitleOutEveryLaterOneHidesIt) {
  host = std::make_unique<CMainMenu>();
  host->Init(&owner);
  EXPECT_STREQ(host->menu->GetElementText(6), "Anna");
  EXPECT_FALSE(g_FirstMenuShow);
  Run(0.25);
  EXPECT_GT(host->menu->GetElementAlpha(33), 0.0);
  Run(0.25);
  EXPECT_DOUBLE_EQ(host->menu->GetElementAlpha(33), 0.0);
  host.reset();
  host = std::make_unique<CMainMenu>();
  host->Init(&owner);
  EXPECT_DOUBLE_EQ(host->menu->GetElementAlpha(33), 0.0);
  // The change-name button's glow lights element 8 as well.
  host->menu->GetElement(CMainMenu::kGlowSource)->glow = 0.375;
  host->Update(0);
  EXPECT_DOUBLE_EQ(host->menu->GetElementAlpha(8), 0.375);
}

TEST_F(MainMenuTest, ExitConfirmation) {
  Open();
  host->OnMessage(CMainMenu::kExit, host->menu.get());
  ASSERT_NE(host->exitConfirm.get(), nullptr);
  Run(1.0);
  host->OnMessage(2, host->exitConfirm.get());
  Run(1.0);
  EXPECT_EQ(host->exitConfirm.get(), nullptr);
  EXPECT_FALSE(g_ExitRequested);
  host->OnMessage(CMainMenu::kExit, host->menu.get());
  Run(1.0);
  host->OnMessage(1, host->exitConfirm.get());
  EXPECT_TRUE(g_ExitRequested);
}

TEST_F(MainMenuTest, ClosingTheProfileListRebuildsOnlyForAnotherPlayer) {
  ASSERT_GE(pm.AddProfile("Bob", false), 0);
  for (bool choose : {false, true}) {
    Open();
    owner.got.clear();
    host->OnMessage(CMainMenu::kChangeName, host->menu.get());
    ASSERT_NE(host->changeName.get(), nullptr);
    Run(1.0);
    if (choose) host->changeName->OnMessage(21, host->changeName->list.get());
    host->changeName->OnMessage(1, host->changeName->list.get());
    Run(1.0);
    EXPECT_EQ(host->changeName.get(), nullptr);
    EXPECT_EQ(owner.Ids(), choose ? std::vector<int>{MSG_RESTART} : std::vector<int>{}) << choose;
    host.reset();
  }
  EXPECT_EQ(pm.GetProfileName(), "Bob");
}

class AmbientTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    const std::string ogg = MakeOgg(Tone(2205, 1, 22050, 440, 9000), 1, 22050);  // 0.1 s
    for (const char* f : {"ambient1.ogg", "ambient2.ogg", "ambient3.ogg", "mouse_click.ogg", "coin_taken.ogg"})
      fq->AddFile(std::string("sound\\") + f, ogg);
    sm.SetStreamThreading(StreamThreading::Manual);
    ASSERT_TRUE(sm.Init());
    g_SoundManager = &sm;
  }
  void TearDown() override {
    MainMenuTest::TearDown();
    g_SoundManager = nullptr;
    sm.Shutdown();
  }
  // The ambient that is playing, 0..2, or -1.
  int Playing() {
    int got = -1;
    for (int i = 0; i < 3; ++i)
      if (host->samples[2 + i]->IsPlaying()) got = i;
    return got;
  }
  OfflineAudioDevice dev;
  CSoundManager sm{&dev};
};

TEST_F(AmbientTest, EveryFifteenSecondsWhileIdleNeverTheSameTwiceAndNeverTheFirstFirst) {
  Open();
  for (int i = 0; i < 5; ++i) ASSERT_NE(host->samples[i], nullptr);
  std::vector<int> played;
  for (int round = 0; round < 12; ++round) {
    host->OnMouseMove(1, 1);  // keeps the menu in; ambients do not care
    for (int f = 0; f < 15 * 64 + 8 && Playing() < 0; ++f) host->Update(1.0 / 64);
    played.push_back(Playing());
    ASSERT_GE(played.back(), 0) << round;
    dev.Pull(22050);
  }
  EXPECT_NE(played[0], 0);
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
  // Busy: no ambient.
  host->OnMessage(CMainMenu::kOptions, host->menu.get());
  for (int f = 0; f < 20 * 64; ++f) host->Update(1.0 / 64);
  EXPECT_EQ(Playing(), -1);
}

TEST_F(MainMenuTest, TheNoAudioNoticeIsForAPlayerWhoseIntroIsPending) {
  // No sound manager at all counts as a failed start.
  for (int initStatus : {0, 1}) {
    P().initStatus = initStatus;
    Open();
    EXPECT_EQ(host->noAudio.get() != nullptr, initStatus != 0);
    if (host->noAudio.get()) {
      host->OnMessage(2, host->noAudio.get());
      Run(1.0);
      EXPECT_EQ(host->noAudio.get(), nullptr);
    }
    host.reset();
  }
}

// A dialog that could not be read would lie invisible on top and take every
// press: none opens, the log names its file, and the menu answers the next
// press as before (here: the help, whose files are all there).
TEST_F(MainMenuTest, ADialogWhoseFileIsMissingIsNotOpenedAndLeavesTheMenuUsable) {
  struct Case {
    int button;
    const char* file;
    bool (*open)(const CMainMenu&);
  } cases[] = {
      {CMainMenu::kOptions, "dialogs\\options.xml", [](const CMainMenu& h) { return h.options != nullptr; }},
      {CMainMenu::kExit, "dialogs\\exit_confirm.xml", [](const CMainMenu& h) { return h.exitConfirm != nullptr; }},
      {CMainMenu::kChangeName, "dialogs\\change_name.xml", [](const CMainMenu& h) { return h.changeName != nullptr; }},
      {CMainMenu::kHelp, "helps\\help_iface.xml", [](const CMainMenu& h) { return h.help != nullptr; }},
      {CMainMenu::kHelp, "helps\\8.xml", [](const CMainMenu& h) { return h.help != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string kept = fq->files[c.file];
    fq->files.erase(c.file);
    fq->log.clear();
    Open();
    host->OnMessage(c.button, host->menu.get());
    Run(1.0);
    EXPECT_FALSE(c.open(*host));
    EXPECT_FALSE(host->IsBusy());
    ASSERT_FALSE(g_PicturesSets.empty());
    EXPECT_EQ(g_PicturesSets.back(), host->menu.get());  // the menu still takes the mouse
    EXPECT_NE(std::find(fq->log.begin(), fq->log.end(),
                        std::string("Error: dialog ") + c.file + " is missing or unreadable; it is not opened"),
              fq->log.end());
    fq->files[c.file] = kept;
    if (c.button != CMainMenu::kHelp) {
      host->OnMessage(CMainMenu::kHelp, host->menu.get());
      EXPECT_NE(host->help.get(), nullptr);
    }
    host.reset();
  }
  // The popups the host opens on its own, and the hint over the options.
  fq->files.erase("dialogs\\no_audio.xml");
  fq->files.erase("Hints\\for_bigger_challenge.xml");
  P().initStatus = 1;  // a pending intro with no sound asks for the no-audio notice
  Open();
  EXPECT_EQ(host->noAudio.get(), nullptr);
  host->moreChallenge = CPicturesSet::Open(host.get(), 100, "dialogs\\more_challenge.xml", 0);
  host->OnMessage(2, host->moreChallenge.get());
  Run(1.0);
  EXPECT_NE(host->options.get(), nullptr);
  EXPECT_EQ(host->hint.get(), nullptr);
}

}  // namespace
