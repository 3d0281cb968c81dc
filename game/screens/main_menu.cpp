// The game host: the menu, its popups and dialogs, the games it starts, and what follows when each ends.
#include "game/screens/main_menu.h"

#include <memory>
#include <string>

#include "engine/quarn.h"
#include "framework/sound/sound_manager.h"
#include "framework/sound/sound_sample.h"
#include "game/screens/change_name.h"
#include "game/app/globals.h"
#include "game/hog/ftd.h"
#include "game/screens/help.h"
#include "game/screens/help_links.h"
#include "game/hog/hog.h"
#include "game/screens/m3_game_services.h"
#include "game/screens/options.h"
#include "game/city/personage.h"
#include "game/profiles/profile_manager.h"
#include "game/solitaire/solitaire.h"
#include "gui/pictures/hint.h"
#include "gui/pictures/pictures_set.h"
#include "match3/m3.h"
#include "platform/window.h"

CMainMenu* g_MainMenu = nullptr;
bool g_FirstMenuShow = true;
bool g_ExitRequested = false;

namespace {

constexpr const char* kMenuFile = "dialogs\\logomenu.xml";

const char* const kSampleNames[5] = {"mouse_click.ogg", "coin_taken.ogg", "ambient1.ogg", "ambient2.ogg",
                                     "ambient3.ogg"};
constexpr int kFirstAmbient = 2;

// The more-challenge offer: after level 6, for a player quick enough on the
// first three match-3 levels.
constexpr int kChallengeLevel = 6;
constexpr int kChallengeTime = 360;
constexpr int kChallengeMoves = 135;
// The try-more-games popup: after level 28 of a first play-through.
constexpr int kTryMoreGamesLevel = 28;

void SetMenuMusic() {
  if (g_SoundManager) g_SoundManager->SetMusic(MUSIC_MENU, 1500);
}

}  // namespace

CMainMenu::CMainMenu() = default;

// The children go in a fixed order (the story scene first, the hint last),
// not in the reverse of their declaration.
CMainMenu::~CMainMenu() {
  personage.reset();
  exitConfirm.reset();
  options.reset();
  changeName.reset();
  noAudio.reset();
  m3.reset();
  solitaire.reset();
  hog.reset();
  ftd.reset();
  skipSolitaires.reset();
  tryMoreGames.reset();
  help.reset();
  menu.reset();
  moreChallenge.reset();
  hint.reset();
  if (g_MainMenu == this) g_MainMenu = nullptr;
  if (g_HouseHost == this) g_HouseHost = nullptr;
}

void CMainMenu::Init(CMessage* ownerIn) {
  LoadLinksOnce();
  for (int i = 0; i < 5; ++i) samples[i] = g_SoundManager ? g_SoundManager->GetSample(kSampleNames[i]) : nullptr;
  ShowMenu();
  owner = ownerIn;
  const bool soundOk = g_SoundManager && g_SoundManager->IsInitialised();
  if (!soundOk && g_ProfileManager && g_ProfileManager->GetInitStatus() != 0) noAudio = OpenPopup("dialogs\\no_audio.xml");
  g_MainMenu = this;
  g_HouseHost = this;
  SetMenuMusic();
  lastAmbient = 0;
  ambientTimer = 0;
}

std::unique_ptr<CPicturesSet> CMainMenu::OpenPopup(const char* file) {
  return CPicturesSet::Open(this, kZ, file, -1);
}

void CMainMenu::ShowMenu() {
  if (!menu) {  // one menu for the host's life
    menu = CPicturesSet::OpenHidden(this, kZ, kMenuFile);
    if (!menu) {
      // Nothing else leads anywhere from the city: rather than leave the
      // player on a screen that answers nothing, the game says why and ends
      // as by the exit confirmation (the profiles are kept).
      const std::string text =
          std::string("The game's menu cannot be shown: ") + kMenuFile + " is missing or unreadable. The game ends.";
      quarn->System_Log("Error: %s", text.c_str());
      if (IWindow* w = quarn->System_GetStateHwnd(QUARN_WINDOW)) w->MessageBox("Morvandine 2", text, MessageBoxIcon::Error);
      g_ExitRequested = true;
      return;
    }
  }
  if (g_FirstMenuShow) {
    menu->FadeIn(-1);
    menu->FadeOutElement(kFirstShowOnly, 0.5);
  } else {
    menu->FadeIn(0.5);
    menu->SetElementAlpha(kFirstShowOnly, 0);
  }
  menu->SetShiftClock(false, 1.0);
  const std::string name = g_ProfileManager ? g_ProfileManager->GetProfileName() : std::string();
  menu->SetElementText(kProfileName, name.c_str());
  menu->StartShiftIn(-1);
  g_FirstMenuShow = false;
  idleTime = 0;
  menuHidden = false;
}

bool CMainMenu::IsGameOpen() const { return m3 || solitaire || hog || ftd; }

bool CMainMenu::IsBusy() const {
  if (options || m3 || solitaire || hog || tryMoreGames || help || hint || personage || skipSolitaires || ftd ||
      moreChallenge)
    return true;
  return g_House && g_House->IsMorphing();
}

void CMainMenu::RestoreMenu() {
  idleTime = 0;
  if (IsBusy() || !menuHidden) return;
  menuHidden = false;
  if (menu) {
    menu->StartShiftIn(-1);
    menu->FadeIn(-1);
  }
}

void CMainMenu::OnMouseDown(double x, double y) {
  RestoreMenu();
  // Each pointer is read again: a game may end inside its own handler.
  if (m3) m3->OnMouseDown(x, y);
  if (solitaire) solitaire->OnMouseDown(x, y);
  if (hog) hog->OnClick(x, y);
  if (ftd) ftd->OnClick(x, y);
}

// The second press of a quick double click is a press like any other, for
// every game: a side game that missed it would drop the player's click.
void CMainMenu::OnDoubleClick(double x, double y) { OnMouseDown(x, y); }

void CMainMenu::OnMouseMove(double x, double y) {
  RestoreMenu();
  if (m3) m3->OnMouseMove(x, y);
  if (help) help->OnMouseMove(x, y);
}

void CMainMenu::OnMouseUp(double x, double y) {
  RestoreMenu();
  if (m3) m3->OnMouseUp(x, y);
}

void CMainMenu::OnKeyDown(int key, int chr) {
  if (changeName) changeName->OnKeyDown(key, chr);
}

void CMainMenu::Update(double dt) {
  if (!menuHidden && !IsBusy()) {
    idleTime += dt;
    if (idleTime > kIdleSeconds) {
      menuHidden = true;
      if (menu) menu->StartShiftOut();
    }
  }
  if (IsBusy()) {
    menuHidden = true;
    if (menu) menu->StartShiftOut();
  }
  if (!IsBusy()) {
    ambientTimer += dt;
    if (ambientTimer > kAmbientSeconds) {
      ambientTimer = 0;
      int next = lastAmbient;
      while (next == lastAmbient) next = quarn->Random_Int(0, 2);
      lastAmbient = next;
      SamplePlay(samples[kFirstAmbient + next], 0, -1.0);
    }
  }
  if (changeName) changeName->Update(dt);
  if (m3) m3->Update(dt);
  if (solitaire) solitaire->Update(static_cast<float>(dt));
  if (hog) hog->Update(static_cast<float>(dt));
  if (ftd) ftd->Update(static_cast<float>(dt));
  if (personage) personage->Update(dt);
  if (menu) {
    const CPicturesSet::Element* glow = menu->GetElement(kGlowSource);
    if (glow && glow->glow > 0) menu->SetElementAlpha(kGlowTarget, glow->glow);
  }
}

void CMainMenu::Render() {
  if (m3) m3->Render();
}

void CMainMenu::StartNextGame() {
  if (!g_ProfileManager) return;
  CProfileManager& pm = *g_ProfileManager;
  if (IsGameOpen()) {
    quarn->System_Log("Game host: a game is already running; the next one waits");
    return;
  }
  if (pm.GetInitStatus() != 0) {
    personage.reset();
    personage = std::make_unique<CPersonage>();
    personage->Show(this, "Intro");
    return;
  }
  // A run of solitaires the player chose to pass over is skipped in one go,
  // and so is an entry no game exists for (a "Mahjong" entry, or a position
  // past the end of the table): Play always starts something. The bound
  // keeps a table of nothing else from turning forever.
  bool started = false;
  for (int tries = 0; tries <= pm.levelCount && !started; ++tries) {
    const int m = pm.GetMatch3Level(nullptr);
    const int s = pm.GetSolitaireNumber();
    pm.GetMahjongNumber();  // there is no such game
    const int h = pm.GetHogNumber();
    const int f = pm.GetFtdNumber();
    if (m != 0) {
      m3 = std::make_unique<CM3>();
      InstallM3GameServices(*m3);
      m3->Start(this);
      m3->InitLevel(m);
    } else if (s != 0 && pm.IsSolitaireAllowed()) {
      solitaire = std::make_unique<CSolitaire>();
      solitaire->Start(this, s);
    } else if (h != 0) {
      hog = std::make_unique<CHog>();
      hog->Start(this, h);
    } else if (f != 0) {
      ftd = std::make_unique<CFtd>();
      ftd->Start(this, f);
    } else {
      if (s == 0) quarn->System_Log("Game host: no game for level %d; it is passed over", pm.GetCurrentLevel());
      pm.AdvanceLevel();
      continue;
    }
    started = true;
  }
  if (g_House) g_House->StopWeather();
  // Nothing to play at all: the player is back in the city, with the menu
  // that Play faded out.
  if (!started) {
    menuHidden = true;
    RestoreMenu();
  }
}

// The player stays in the city: the menu comes back (unless a popup keeps
// the host busy; it comes back when that closes) and the weather turns.
// Paths that start the next game at once do not come here, so the menu
// never shows through the next board.
void CMainMenu::RestoreMenuAndToggleRain() {
  RestoreMenu();
  if (g_House) g_House->ToggleRain();
}

// Each dialog that cannot open (its file is missing) is dropped at once, so
// the menu stays as it was and answers the next press.
void CMainMenu::OpenOptions() {
  if (options) return;
  options = std::make_unique<COptions>();
  if (!options->Show(this, 0)) options.reset();
}

void CMainMenu::OpenHelp() {
  if (help) return;
  help = std::make_unique<CHelp>();
  if (!help->Show(this, kHelpPage, false)) help.reset();
}

void CMainMenu::OpenHint(const char* file) {
  if (hint) return;
  hint = std::make_unique<CHint>();
  if (!hint->Create(this, file, 0)) hint.reset();
}

void CMainMenu::OpenStoryScene(const char* name) {
  personage.reset();  // never two: the newer one takes over
  personage = std::make_unique<CPersonage>();
  personage->Show(this, name);
}

void CMainMenu::OnMenu(int id) {
  switch (id) {
    case kPlay:
      if (g_ProfileManager && g_ProfileManager->GetInitStatus() == 0 && g_SoundManager)
        g_SoundManager->SetMusic(-1, 1500);
      menu->StartShiftOut();
      menu->FadeOut(-1);
      break;
    case kOptions:
      OpenOptions();
      break;
    case kExit:
      if (!exitConfirm) exitConfirm = OpenPopup("dialogs\\exit_confirm.xml");
      break;
    case kHelp:
      OpenHelp();
      break;
    case kChangeName:
      if (!changeName) {
        changeName = std::make_unique<CChangeName>();
        if (!changeName->Open(this)) changeName.reset();
      }
      break;
    case MSG_SET_HIDDEN:
      StartNextGame();
      break;
    default:
      break;
  }
}

// The popups: true when the sender was one of them.
bool CMainMenu::OnPopup(int id, CPicturesSet* sender) {
  if (sender == noAudio.get()) {
    if (id == kNoAudioOk) noAudio->FadeOut(-1);
    else if (id == MSG_SET_HIDDEN) noAudio.reset();
  } else if (sender == exitConfirm.get()) {
    if (id == kExitLeave) {
      g_ExitRequested = true;
    } else if (id == kExitStay) {
      exitConfirm->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      exitConfirm.reset();
      RestoreMenu();
    }
  } else if (sender == skipSolitaires.get()) {
    if (id == kSkipAlways || id == kSkipNotNow) {
      if (g_ProfileManager) g_ProfileManager->SetSkipSolitaires(id == kSkipAlways);
      skipSolitaires->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      skipSolitaires.reset();
      RestoreMenu();
    }
  } else if (sender == moreChallenge.get()) {
    if (id == kOfferDeclined) {
      moreChallenge->FadeOut(-1);
    } else if (id == kOfferTaken) {
      moreChallenge->ownerValue = kOfferTaken;
      moreChallenge->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      const bool taken = moreChallenge->ownerValue == kOfferTaken;
      moreChallenge.reset();
      if (taken) {
        OpenOptions();
        OpenHint("Hints\\for_bigger_challenge.xml");
      }
      RestoreMenu();
    }
  } else if (sender == tryMoreGames.get()) {
    if (id == kOfferDeclined) {
      tryMoreGames->FadeOut(-1);
    } else if (id == kOfferTaken) {
      tryMoreGames->ownerValue = kOfferTaken;
      tryMoreGames->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      const bool taken = tryMoreGames->ownerValue == kOfferTaken;
      tryMoreGames.reset();
      if (taken) OpenHelp();
      RestoreMenu();
    }
  } else {
    return false;
  }
  return true;
}

void CMainMenu::OnMatch3Done() {
  if (!m3) {
    RestoreMenuAndToggleRain();
    return;
  }
  const int change = m3->changeFound;
  const bool completedBefore = m3->completed;
  const bool won = m3->transferMode;
  m3.reset();
  CProfileManager* pm = g_ProfileManager;
  if (!pm) {
    RestoreMenu();
    return;
  }
  const int level = pm->GetCurrentLevel();
  // The last level of the table keeps its own music for the outro.
  if (!(won && level == pm->levelCount && !pm->IsOutroShown())) SetMenuMusic();
  if (won && change != 0 && !(pm->IsGameCompleted() && completedBefore)) {
    if (g_House) g_House->StartChange(change);
    RestoreMenuAndToggleRain();
    return;
  }
  if (!won) {
    RestoreMenuAndToggleRain();
    return;
  }
  bool challengeOffered = false;
  if (level == kChallengeLevel) {
    int timeSum = 0, moveSum = 0;
    for (int l = 1; l <= 3; ++l) {
      int t = 0, m = 0;
      pm->GetLevelRecord(l, &t, &m);
      timeSum += t;
      moveSum += m;
    }
    if (!pm->IsGameCompleted() && timeSum <= kChallengeTime && moveSum <= kChallengeMoves &&
        !pm->TestSetChallengeMode(false) && !moreChallenge) {
      moreChallenge = OpenPopup("dialogs\\more_challenge.xml");
      challengeOffered = true;
    }
  }
  if (!pm->IsGameCompleted() && level == kTryMoreGamesLevel) {
    if (!tryMoreGames) tryMoreGames = OpenPopup("dialogs\\try_more_games.xml");
    RestoreMenuAndToggleRain();
    return;
  }
  if (challengeOffered) RestoreMenuAndToggleRain();
  else StartNextGame();
}

void CMainMenu::OnSideGameDone(bool skipped, bool thirdSkip) {
  if (g_ProfileManager) g_ProfileManager->AdvanceLevel();
  SetMenuMusic();
  if (thirdSkip) {
    if (!skipSolitaires) skipSolitaires = OpenPopup("dialogs\\skip_solitaires.xml");
    RestoreMenuAndToggleRain();
  } else if ((g_ProfileManager && g_ProfileManager->IsGameCompleted()) || skipped) {
    RestoreMenuAndToggleRain();  // the player stays in the city
  } else {
    StartNextGame();
  }
}

void CMainMenu::OnMessage(int id, CPicturesSet* sender) {
  if (sender) {
    if (sender == menu.get()) OnMenu(id);
    else OnPopup(id, sender);  // a set that is none of ours is ignored
    return;
  }
  switch (id) {
    // The menu comes back as soon as the dialog that sent it away has gone,
    // not only at the next mouse activity: the pointer is often still.
    case MSG_OPTIONS_CLOSED:
      options.reset();
      RestoreMenu();
      break;
    case MSG_HELP_CLOSED:
      help.reset();
      RestoreMenu();
      break;
    case MSG_HINT_CLOSED:
      hint.reset();
      RestoreMenu();
      break;
    case MSG_CHANGE_NAME_CLOSED: {
      const bool changed = changeName && changeName->currentChanged;
      changeName.reset();
      if (changed) {
        // The game screen deletes this host inside the call: nothing after it.
        if (owner) owner->OnMessage(MSG_RESTART, nullptr);
        return;
      }
      RestoreMenu();
      break;
    }
    case MSG_PERSONAGE_DONE: {
      personage.reset();
      const int initStatus = g_ProfileManager ? g_ProfileManager->GetInitStatus() : 0;
      if (g_ProfileManager) g_ProfileManager->ResetInitStatus();
      if (initStatus != 0) StartNextGame();  // the intro has just been shown
      else RestoreMenu();                     // a city change's story: the player stays
      break;
    }
    case MSG_M3_DONE:
      OnMatch3Done();
      break;
    case MSG_HOG_DONE:
      if (hog) {
        const bool skipped = hog->skipped;
        hog.reset();
        OnSideGameDone(skipped, false);
      }
      break;
    case MSG_FTD_DONE:
      if (ftd) {
        const bool skipped = ftd->skipped;
        ftd.reset();
        OnSideGameDone(skipped, false);
      }
      break;
    case MSG_SOLITAIRE_DONE:
      if (solitaire) {
        const bool skipped = solitaire->skipped;
        const bool third = g_ProfileManager && g_ProfileManager->CountSolitaireSkip(skipped);
        solitaire.reset();
        OnSideGameDone(skipped, third);
      }
      break;
    default:
      break;
  }
}
