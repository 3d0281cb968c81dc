// CGame: the one full-screen widget of the game screen ("dialogs\game.txt").
// It creates the city and then either the game host (CMainMenu) or, while no
// player profile exists, the first-name dialog, and hands every widget
// operation on to them. It also rebuilds the city and the host when the
// current player changes (MSG_RESTART).
//
//   auto game = std::make_unique<CGame>();  // owner: the current main window
//   game->Init();                 // g_Game, g_House, then the host or the first name
//   game->id = 110; game->z = 100; game->w = 1024; game->h = 768;
//   g_WidgetManager->GetMainWindow()->AddWidget(std::move(game));
//   ... the main window deletes it at shutdown, and with it everything it runs.
//
// What it does NOT do: no drawing of its own (the host draws the match-3
// board inside this widget's render call; everything else draws through its
// picture sets), no input on the right button or the wheel.
#pragma once

#include <memory>

#include "gui/message.h"
#include "gui/widgets/widget.h"

class CMainMenu;
class CEnterName;

class CGame : public CWidget, public CMessage {
 public:
  CGame();
  ~CGame() override;

  void Init();

  void OnKeyDown(int key, int chr) override;
  void OnDoubleClick(double x, double y) override;
  void OnMouseDown(double x, double y) override;
  void OnMouseUp(double x, double y) override;
  void OnMouseMove(double x, double y) override;
  void Update(float dt, bool isTop) override;
  void Render() override;
  void OnMessage(int id, CPicturesSet* sender) override;

  std::unique_ptr<CMainMenu> host;
  std::unique_ptr<CEnterName> firstName;  // only while no profile existed

 private:
  void DeleteScreens();
  void OpenHost();
};

// Set by CGameGUI::Run and CGame::Init, cleared by CGame's destructor (the main window deletes it); null outside the game screen.
extern CGame* g_Game;
