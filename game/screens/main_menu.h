// CMainMenu: the game host. It shows the main menu over the city, owns every
// popup, dialog and story scene opened from it, and runs the games: it asks
// the profile manager which entry of the level table comes next for the
// current player, creates that game with itself as owner, feeds it input,
// frames and drawing, and when the game's finish notice arrives reads its
// results, deletes it (inside that call: the notice is the last thing a game
// does), advances the profile where needed and starts the next task, opens a
// popup, or returns to the city.
//
//   host = new CMainMenu();
//   host->Init(game);               // links, samples, menu, music; g_MainMenu = host
//   input:  host->OnMouseDown(x, y) / OnMouseUp / OnMouseMove / OnDoubleClick / OnKeyDown
//   frame:  host->Update(dt); host->Render();
//   the game screen deletes the host, or rebuilds it on MSG_RESTART.
//
// Menu states: shown (idle time counts), hidden (slid out after 15 s without
// mouse activity or while something is busy; back at the next mouse activity
// once nothing is), faded out (after Play, until a game has ended).
//
// The city reaches the host through IHouseHost (g_HouseHost), to ask whether a
// game runs and to open the story scene of a finished city change.
//
// What it does NOT do: no drawing of its own besides the match-3 board (every
// other screen draws through its picture sets); nothing is saved here except
// what the profile manager saves on its own.
#pragma once

#include <memory>

#include "game/city/house.h"
#include "gui/message.h"

class CChangeName;
class CPicturesSet;
class CHelp;
class COptions;
class CPersonage;
class CM3;
class CSolitaire;
class CHog;
class CFtd;
class CHint;
class CSoundSample;

class CMainMenu : public CMessage, public IHouseHost {
 public:
  // Menu elements. The change-name button's hover glow also lights element
  // 8; element 33 shows only while the first menu of the process fades in.
  enum { kPlay = 1, kOptions = 2, kExit = 3, kHelp = 4, kChangeName = 5, kProfileName = 6, kGlowSource = 5,
         kGlowTarget = 8, kFirstShowOnly = 33 };
  static constexpr double kIdleSeconds = 15.0;
  static constexpr double kAmbientSeconds = 15.0;
  static constexpr int kHelpPage = 8;
  // The popups' buttons. The two offers record a taken answer on the popup's
  // ownerValue and act on it once the popup has faded out.
  enum ExitAnswer { kExitLeave = 1, kExitStay = 2 };
  enum SkipSolitairesAnswer { kSkipAlways = 1, kSkipNotNow = 2 };
  enum OfferAnswer { kOfferDeclined = 1, kOfferTaken = 2 };  // more-challenge, try-more-games
  static constexpr int kNoAudioOk = 2;
  static constexpr int kZ = 100;           // the menu and every popup

  CMainMenu();
  ~CMainMenu() override;
  CMainMenu(const CMainMenu&) = delete;
  CMainMenu& operator=(const CMainMenu&) = delete;

  void Init(CMessage* owner);
  void ShowMenu();
  bool IsBusy() const;
  void RestoreMenu();
  void OnMouseDown(double x, double y);
  void OnDoubleClick(double x, double y);
  void OnMouseMove(double x, double y);
  void OnMouseUp(double x, double y);
  void OnKeyDown(int key, int chr);
  void Update(double dt);
  void Render();
  void StartNextGame();
  void OnMessage(int id, CPicturesSet* sender) override;

  // IHouseHost
  bool IsGameOpen() const override;
  void OpenStoryScene(const char* name) override;

  // Each is null while the thing is not open.
  std::unique_ptr<CChangeName> changeName;
  std::unique_ptr<CPicturesSet> tryMoreGames;    // "dialogs\try_more_games.xml"
  std::unique_ptr<CPicturesSet> moreChallenge;   // "dialogs\more_challenge.xml"
  std::unique_ptr<CHelp> help;
  std::unique_ptr<CPicturesSet> menu;            // "dialogs\logomenu.xml", kept for the host's life
  std::unique_ptr<CPicturesSet> noAudio;         // "dialogs\no_audio.xml"
  std::unique_ptr<CPicturesSet> exitConfirm;     // "dialogs\exit_confirm.xml"
  std::unique_ptr<COptions> options;
  std::unique_ptr<CPicturesSet> skipSolitaires;  // "dialogs\skip_solitaires.xml"
  std::unique_ptr<CPersonage> personage;
  std::unique_ptr<CM3> m3;
  std::unique_ptr<CSolitaire> solitaire;
  std::unique_ptr<CFtd> ftd;
  std::unique_ptr<CHog> hog;
  std::unique_ptr<CHint> hint;
  double idleTime = 0;
  bool menuHidden = false;
  CMessage* owner = nullptr;
  // "mouse_click.ogg", "coin_taken.ogg" (loaded, never played), then the three ambients.
  CSoundSample* samples[5] = {};
  int lastAmbient = 0;
  double ambientTimer = 0;

 private:
  std::unique_ptr<CPicturesSet> OpenPopup(const char* file);
  void OnMenu(int id);
  bool OnPopup(int id, CPicturesSet* sender);
  void OnMatch3Done();
  // After a side game: advance, then the next task, the city, or (the third
  // skipped solitaire in a row) the skip-solitaires popup.
  void OnSideGameDone(bool skipped, bool thirdSkip);
  // The player stays in the city: RestoreMenu, then the city toggles its rain.
  void RestoreMenuAndToggleRain();
  void OpenOptions();
  void OpenHelp();
  void OpenHint(const char* file);
};

// Set by CMainMenu::Init, cleared by that host's destructor; null while no host exists (before the first name is entered).
extern CMainMenu* g_MainMenu;
// The next ShowMenu is the first of the process (its title fades out slowly).
// Set by RunGame at each start, cleared by the first ShowMenu (or the first
// name's entry, which opens the menu without that title).
extern bool g_FirstMenuShow;
