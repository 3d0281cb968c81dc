// The sample data set against the game: the whole program on the headless
// platform with the set the build lays beside the game (bin/data.bin and the
// loose files), from the logo to the first level, must find every asset it
// asks for; and the shipped layouts must be playable.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/quarn.h"
#include "engine/quarn_impl.h"
#include "engine/quarn_wiring.h"
#include "game/app/murken_app.h"
#include "game/hog/hog_layout.h"
#include "game/app/program.h"
#include "game/solitaire/solitaire_layout.h"
#include "game/solitaire/solitaire_table.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/offline_audio_device.h"
#include "platform/headless/recording_device.h"
#include "platform/headless/scripted_window.h"
#include "platform/platform.h"
#include "tests/game/program_driver.h"
#include "tests/support/fake_quarn.h"
#include "tests/support/program_folder.h"
#include "tests/support/temp_home.h"

namespace {

TEST(SampleDataStart, FromTheLogoToTheFirstLevelEveryAssetIsFound) {
  const std::filesystem::path bin = ProgramFolder::SampleBin();
  ASSERT_FALSE(bin.empty());
  TempHome home;

  PlatformServices services;
  auto clock = std::make_unique<FakeClock>();
  auto window = std::make_unique<ScriptedWindow>();
  FakeClock* clk = clock.get();
  services.clock = std::move(clock);
  services.window = std::move(window);
  services.graphics = std::make_unique<RecordingDevice>();
  services.audio = std::make_unique<OfflineAudioDevice>();
  auto* win = static_cast<ScriptedWindow*>(services.window.get());

  // The engine's program folder is where the game binary and its data sit;
  // RunGame takes the same engine object and leaves it to us to release.
  Quarn* engine = Quarn_Create(QUARN_VERSION);
  ASSERT_NE(engine, nullptr);
  static_cast<Quarn_Impl*>(engine)->app_path = bin.string() + "/";

  // Clicks at the screen's centre pass the logo's holds and the finished
  // loading screen; on the game screen the player accepts the offered name
  // and presses Play, turns the pages of the story, and the first level opens.
  struct Click {
    int x, y;
  };
  const Click gameClicks[] = {{512, 388}, {512, 318}, {512, 384}, {512, 384}, {512, 384}};
  int polls = 0, gamePolls = 0, maxState = APP_STATE_LOGO;
  bool loadingFinished = false;
  win->on_empty = [&](ScriptedWindow& w) {
    ++polls;
    clk->Advance(16);
    if (g_App) {
      maxState = std::max(maxState, g_App->state);
      if (g_App->state >= APP_STATE_GAME) loadingFinished = true;
    }
    if (loadingFinished && gamePolls == 0) gamePolls = polls;
    auto click = [&w](Click c) {
      w.PushMouse(WindowEventType::MouseMove, c.x, c.y);
      w.PushMouse(WindowEventType::ButtonDown, c.x, c.y, 1);
      w.PushMouse(WindowEventType::ButtonUp, c.x, c.y, 1);
    };
    if (!loadingFinished && polls % 40 == 0) click({512, 384});
    if (gamePolls > 0) {
      const int step = (polls - gamePolls) / 120;
      if ((polls - gamePolls) % 120 == 119 && step < static_cast<int>(std::size(gameClicks))) click(gameClicks[step]);
    }
    if (polls == 5000 || (gamePolls > 0 && polls == gamePolls + 1400)) {
      WindowEvent quit;
      quit.type = WindowEventType::Quit;
      w.Push(quit);
    }
  };

  std::vector<std::string> missing;
  bool levelOpened = false;
  Quarn_SetLogSink([&](const std::string& line) {
    if (IsMissingAssetLine(line)) missing.push_back(line);
    if (line == "InitLevel 1") levelOpened = true;
  });
  const int rc = RunGame(services);
  Quarn_SetLogSink(nullptr);
  engine->System_Release();

  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(loadingFinished) << "the loading screen never finished in " << polls << " polls";
  EXPECT_EQ(maxState, APP_STATE_GAME);
  EXPECT_TRUE(levelOpened) << "Play never reached the first match-3 level";
  std::string lines;
  for (const std::string& l : missing) lines += "\n  " + l;
  EXPECT_TRUE(missing.empty()) << "assets missing or unreadable at start-up:" << lines;
  // Loaders that cannot go on without a file say so in a box.
  for (const ScriptedWindow::Box& b : win->boxes) ADD_FAILURE() << "message box: " << b.caption << ": " << b.text;
}

}  // namespace

namespace {

// Every solitaire layout of the set must deal so that the table can be
// cleared, whatever the generator gives.
TEST(SampleDataStart, EverySolitaireLayoutAlwaysDealsAClearableTable) {
  const char* source = std::getenv("QUARN_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "the test runs under ctest's environment";
  std::ifstream in(std::filesystem::path(source) / "data" / "sample" / "graph" / "Cards" / "Layout.xml");
  std::stringstream text;
  text << in.rdbuf();
  SolitaireLayouts layouts;
  ASSERT_TRUE(ParseSolitaireLayouts(text.str().c_str(), layouts));
  ASSERT_TRUE(layouts[0].defined);
  FakeQuarnScope fq;
  for (const SolitaireLayout& layout : layouts) {
    if (!layout.defined) continue;
    ASSERT_FALSE(layout.tableCards.empty());
    for (int seed = 1; seed <= 30; ++seed) {
      fq->Random_Seed(static_cast<int>(seed));
      CSolitaireTable table;
      const SolitaireDeal deal = table.Deal(layout, false);
      EXPECT_TRUE(deal.trialComplete) << "layout with " << layout.tableCards.size() << " cards, seed " << seed;
      EXPECT_EQ(deal.placement.size(), layout.tableCards.size()) << "seed " << seed;
    }
  }
}

}  // namespace

namespace {

std::string ReadSample(const std::string& name) {
  const char* source = std::getenv("QUARN_SOURCE_DIR");
  if (!source) return {};
  std::ifstream in(std::filesystem::path(source) / "data" / "sample" / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SampleHas(const std::string& assetName) {
  std::string path = assetName;
  std::replace(path.begin(), path.end(), '\\', '/');
  return std::filesystem::is_regular_file(std::filesystem::path(std::getenv("QUARN_SOURCE_DIR")) / "data" / "sample" / path);
}

// The first level of both picture-hunting games: a scene and things to find,
// every picture they name shipped beside the layout.
TEST(SampleDataStart, TheFirstPictureHuntsNameOnlyShippedPictures) {
  ASSERT_NE(std::getenv("QUARN_SOURCE_DIR"), nullptr);
  HogLayout hog;
  ASSERT_TRUE(HogLayout::Parse(ReadSample("hog/layouts.xml").c_str(), 1, &hog));
  EXPECT_TRUE(SampleHas(LayoutPicturePath("hog", 1, hog.back))) << hog.back;
  ASSERT_FALSE(hog.pictures.empty());
  for (const HogLayoutPicture& p : hog.pictures)
    for (const std::string& name : {p.hidden, p.open, p.icon}) EXPECT_TRUE(SampleHas(LayoutPicturePath("hog", 1, name))) << name;

  FtdLayout ftd;
  ASSERT_TRUE(FtdLayout::Parse(ReadSample("ftd/layouts.xml").c_str(), 1, &ftd));
  EXPECT_TRUE(SampleHas(LayoutPicturePath("ftd", 1, ftd.back))) << ftd.back;
  ASSERT_FALSE(ftd.pictures.empty());
  for (const FtdLayoutPicture& p : ftd.pictures) {
    EXPECT_TRUE(SampleHas(LayoutPicturePath("ftd", 1, p.hidden))) << p.hidden;
    // A difference lies inside its half of the scene.
    EXPECT_LT(p.xh, 512) << p.hidden;
  }
}

}  // namespace
