// The game screen: the first name while no profile exists, the host for an
// existing one, the rebuild for another current player, input reaching the
// host and the name dialog, and the screen controller building the window.
#include "game/screens/game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/screens/change_name.h"
#include "game/screens/enter_name.h"
#include "game/screens/game_gui.h"
#include "game/city/house.h"
#include "game/screens/main_menu.h"
#include "gui/render_queue.h"
#include "gui/widgets/widget_main_wnd.h"
#include "gui/widgets/widget_manager.h"
#include "tests/game/dialog_test_support.h"

namespace {

class GameTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    fq->AddFile("dialogs\\logomenu.xml", "<ElementsList><Text id=\"6\" font=\"main\" x=\"0\" y=\"0\"/></ElementsList>");
    AddDialog("dialogs\\first_name.xml", {1, 2}, {}, {}, {10});
    AddDialog("dialogs\\change_name.xml", {1, 2, 3, 4, 5, 6, 20, 21, 22, 23, 24}, {}, {}, {10, 11, 12, 13, 14});
    AddDialog("dialogs\\confirm_delete.xml", {1, 2}, {}, {}, {10});
    g_FirstMenuShow = true;
  }
  void TearDown() override {
    game.reset();
    g_FirstMenuShow = true;
    DialogTest::TearDown();
  }
  void Open() {
    game = std::make_unique<CGame>();
    game->Init();
    Run(1.0);
  }
  // Frames of the game widget and every live picture set.
  void Run(double seconds) {
    RunFrames(seconds, [this] { if (game) game->Update(1.0f / 64, true); });
  }

  const char* MenuName() { return game->host->menu->GetElementText(CMainMenu::kProfileName); }

  std::unique_ptr<CGame> game;
};

TEST_F(GameTest, WithoutAProfileTheFirstNameBecomesThePlayer) {
  for (const char* typed : {"Mia", ""}) {
    pm.Clear();
    pm.current = -1;
    Open();
    EXPECT_EQ(g_Game, game.get());
    EXPECT_NE(g_House, nullptr);
    EXPECT_EQ(game->host.get(), nullptr);
    ASSERT_NE(game->firstName.get(), nullptr);
    // Keys reach the dialog through the game screen.
    game->OnKeyDown('X', 'x');
    for (int i = 0; i < 12; ++i) game->OnKeyDown(8, 8);
    for (const char* p = typed; *p; ++p) game->OnKeyDown(0, *p);
    // Cancel has no other meaning here: the name as typed is taken.
    game->firstName->OnMessage(2, game->firstName->dialog.get());
    Run(1.0);
    EXPECT_EQ(game->firstName.get(), nullptr);
    ASSERT_EQ(pm.profiles.size(), 1u) << typed;
    EXPECT_EQ(pm.GetProfileName(), typed);
    EXPECT_TRUE(std::filesystem::exists(home.UserFile("Profiles.dat")));
    ASSERT_NE(game->host.get(), nullptr);
    EXPECT_EQ(g_MainMenu, game->host.get());
    EXPECT_FALSE(g_FirstMenuShow);
    EXPECT_STREQ(MenuName(), typed);
    game.reset();
    EXPECT_EQ(g_Game, nullptr);
    EXPECT_EQ(g_House, nullptr);
    EXPECT_EQ(g_MainMenu, nullptr);
  }
}

// Without the first-name dialog there is no way to type a name: the first
// player takes the offered one and the game goes on to its menu.
TEST_F(GameTest, WithoutTheFirstNameDialogTheOfferedNameBecomesThePlayer) {
  fq->files.erase("dialogs\\first_name.xml");
  pm.Clear();
  pm.current = -1;
  const std::string offered = pm.MakeDefaultName();
  Open();
  EXPECT_EQ(game->firstName.get(), nullptr);
  ASSERT_EQ(pm.profiles.size(), 1u);
  EXPECT_EQ(pm.GetProfileName(), offered);
  ASSERT_NE(game->host.get(), nullptr);
  EXPECT_EQ(g_PicturesSets.back(), game->host->menu.get());
}

TEST_F(GameTest, AnotherCurrentPlayerRebuildsTheCityAndTheHost) {
  AddProfiles({"Ann", "Bob"}, 0);
  Open();
  ASSERT_NE(game->host.get(), nullptr);
  EXPECT_EQ(game->firstName.get(), nullptr);
  EXPECT_STREQ(MenuName(), "Ann");
  // Choose Bob in the profile list.
  game->host->OnMessage(CMainMenu::kChangeName, game->host->menu.get());
  Run(1.0);
  CChangeName* list = game->host->changeName.get();
  ASSERT_NE(list, nullptr);
  game->OnKeyDown('Q', 'q');  // keys pass to the list (and would reach its new-name entry)
  list->OnMessage(21, list->list.get());
  list->OnMessage(1, list->list.get());
  Run(1.0);
  ASSERT_NE(game->host.get(), nullptr);
  EXPECT_EQ(game->host->changeName.get(), nullptr);
  EXPECT_STREQ(MenuName(), "Bob");
  EXPECT_EQ(g_MainMenu, game->host.get());
  // With no profile left a restart asks for a first name again.
  pm.Clear();
  pm.current = -1;
  game->OnMessage(MSG_RESTART, nullptr);
  EXPECT_EQ(game->host.get(), nullptr);
  EXPECT_NE(game->firstName.get(), nullptr);
  EXPECT_EQ(g_MainMenu, nullptr);
}

TEST_F(GameTest, MouseActivityReachesTheHost) {
  AddProfiles({"Ann"}, 0);
  Open();
  Run(16.0);
  ASSERT_TRUE(game->host->menuHidden);
  struct Input {
    const char* what;
    void (CGame::*op)(double, double);
  } inputs[] = {{"down", &CGame::OnMouseDown}, {"up", &CGame::OnMouseUp}, {"move", &CGame::OnMouseMove},
                {"double", &CGame::OnDoubleClick}};
  for (const Input& in : inputs) {
    Run(16.0);
    ASSERT_TRUE(game->host->menuHidden) << in.what;
    (game.get()->*in.op)(5, 5);
    EXPECT_FALSE(game->host->menuHidden) << in.what;
  }
}

TEST_F(GameTest, TheControllerPutsTheGameIntoTheNewMainWindow) {
  AddProfiles({"Ann"}, 0);
  CRenderQueue queue;
  CWidgetManager manager;
  g_RenderQueue = &queue;
  g_WidgetManager = &manager;
  settings.VideoModeW = 1024;
  settings.VideoModeH = 768;
  CGameGUI gui;
  EXPECT_TRUE(gui.Run());
  CWidgetMainWnd* window = manager.GetMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(g_Game, nullptr);
  EXPECT_EQ(g_Game->owner, window);
  EXPECT_EQ(g_Game->id, 110);
  EXPECT_EQ(g_Game->z, 100);
  EXPECT_EQ(g_Game->w, 1024);
  EXPECT_EQ(g_Game->h, 768);
  const auto& widgets = window->Widgets();
  EXPECT_NE(std::find(widgets.begin(), widgets.end(), g_Game), widgets.end());
  EXPECT_NE(g_MainMenu, nullptr);
  // Shutdown: the window deletes the game and with it everything it runs.
  manager.DestroyAll();
  EXPECT_EQ(g_Game, nullptr);
  EXPECT_EQ(g_MainMenu, nullptr);
  EXPECT_EQ(g_House, nullptr);
  EXPECT_TRUE(g_PicturesSets.empty());
  g_WidgetManager = nullptr;
  g_RenderQueue = nullptr;
}

}  // namespace
