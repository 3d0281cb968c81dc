// The game screen's widget: it makes the city and the host (or the first-name dialog) and passes every input to them.
#include "game/screens/game.h"

#include "game/screens/enter_name.h"
#include "game/city/house.h"
#include "game/screens/main_menu.h"
#include "game/profiles/profile_manager.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"

CGame* g_Game = nullptr;

CGame::CGame() {
  owner = g_WidgetManager ? g_WidgetManager->GetMainWindow() : nullptr;
  z = 100;
}

CGame::~CGame() {
  DeleteScreens();
  if (g_Game == this) g_Game = nullptr;
}

void CGame::DeleteScreens() {
  host.reset();
  // The city global's one clearing point, as its declaration says.
  delete g_House;
  g_House = nullptr;
  firstName.reset();
}

void CGame::OpenHost() {
  host = std::make_unique<CMainMenu>();
  host->Init(this);
}

void CGame::Init() {
  g_Game = this;
  g_House = new CHouse();
  g_House->Load(this);
  if (g_ProfileManager && !g_ProfileManager->profiles.empty()) {
    OpenHost();
  } else {
    firstName = std::make_unique<CEnterName>();
    // Without its dialog the first player takes the offered name, so the
    // game still reaches its menu.
    if (!firstName->Open(this, true)) OnMessage(MSG_ENTER_NAME_CLOSED, nullptr);
  }
  g_House->RefreshElements();
}

void CGame::OnKeyDown(int key, int chr) {
  if (host) host->OnKeyDown(key, chr);
  if (firstName) firstName->OnKeyDown(key, chr);
}

void CGame::OnDoubleClick(double x, double y) {
  if (host) host->OnDoubleClick(x, y);
}
void CGame::OnMouseDown(double x, double y) {
  if (host) host->OnMouseDown(x, y);
}
void CGame::OnMouseUp(double x, double y) {
  if (host) host->OnMouseUp(x, y);
}
void CGame::OnMouseMove(double x, double y) {
  if (host) host->OnMouseMove(x, y);
}

void CGame::Update(float dt, bool /*isTop*/) {
  if (host) host->Update(dt);
  if (g_House) g_House->Update(dt);
  if (firstName) firstName->Update(dt);
}

void CGame::Render() {
  if (host) host->Render();
}

void CGame::OnMessage(int id, CPicturesSet* /*sender*/) {
  if (id == MSG_RESTART) {
    // The host that asked is deleted here; it returns at once.
    DeleteScreens();
    Init();
  } else if (id == MSG_ENTER_NAME_CLOSED && firstName) {
    // There is no cancel: the name as typed, even an empty one, becomes the
    // first player.
    if (g_ProfileManager) {
      g_ProfileManager->AddProfile(firstName->name, false);
      g_ProfileManager->SelectProfile(0);
      g_ProfileManager->Save();
    }
    g_FirstMenuShow = false;
    firstName.reset();
    OpenHost();
  }
}
