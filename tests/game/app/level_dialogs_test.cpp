// The match-3 level screen when one of its dialog files is missing, played
// as a whole: the real program on the headless platform, on the sample data
// laid out as loose files with that one file left out and a small level of
// its own in place of the second one. For each file the level starts (or
// not) and ends as the game decides for that dialog, a log line names the
// file, and the player is left where they can go on: the city's menu
// answers, or a level plays and takes a swap.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "tests/game/program_script.h"
#include "tests/support/program_folder.h"
#include "tests/support/temp_home.h"

namespace {

namespace fs = std::filesystem;

// The sample data of the build as loose files, each a link to the build's
// own: without the pack (which holds every file), with one file left out
// and some files written anew. The folder goes with the object.
class SampleDataWithout {
 public:
  SampleDataWithout(const fs::path& bin, const std::string& missing, const std::map<std::string, std::string>& written)
      : root_(ScratchFolder("sample_without_")) {
    const fs::path left = DiskName(missing);
    for (auto it = fs::recursive_directory_iterator(bin); it != fs::recursive_directory_iterator(); ++it) {
      const fs::path rel = fs::relative(it->path(), bin);
      if (it->is_directory()) {
        fs::create_directories(root_ / rel);
      } else if (rel != "data.bin" && rel != left && !written.count(rel.generic_string())) {
        fs::create_symlink(it->path(), root_ / rel);
      }
    }
    for (const auto& [name, text] : written) WriteFile((root_ / DiskName(name)).string(), text);
  }
  ~SampleDataWithout() { fs::remove_all(root_); }
  SampleDataWithout(const SampleDataWithout&) = delete;
  SampleDataWithout& operator=(const SampleDataWithout&) = delete;
  const fs::path& root() const { return root_; }

 private:
  static fs::path DiskName(std::string name) {
    for (char& c : name)
      if (c == '\\') c = '/';
    return name;
  }
  fs::path root_;
};

// A small level: a coin at the left of the middle row, three colours laid
// so that either of two swaps makes a line beside it (the level is won at
// the first swap), and no line is ready. `coin` 4 is a coin that only a
// drop fills, so no swap wins.
std::string SmallLevel(int coin, const std::string& attrs) {
  const char* rows[] = {"AABA", "cBCB", "BCAC"};
  std::string xml = "<Level num=\"2\" " + attrs + ">\n<Item fname=\"FIG_gem_red\"/><Item fname=\"FIG_gem_orange\"/>"
                    "<Item fname=\"FIG_gem_yellow\"/>\n";
  for (int y = 0; y < 3; ++y) {
    xml += "<Line num=\"" + std::to_string(y) + "\">";
    for (int x = 0; x < 4; ++x) {
      const char ch = rows[y][x];
      const std::string a = ch == 'c' ? "Coin=\"" + std::to_string(coin) + "\"" : "Item=\"" + std::to_string(ch - 'A' + 1) + "\"";
      xml += "<Cell num=\"" + std::to_string(x + 8) + "\" " + a + "/>";
    }
    xml += "</Line>\n";
  }
  return xml + "</Level>\n";
}

// The player can go on: the city's menu answers, or a level plays.
bool WayOn() { return (MenuAnswers() && !Host()->IsBusy()) || LevelPlays(); }

std::string NotOpenedLine(const std::string& file) {
  return "Error: dialog " + file + " is missing or unreadable; it is not opened";
}

// What one player's record in Profiles.dat says.
struct Saved {
  int level = 0, addedMoves = -1, coins = -1, challenge = -1;
  bool recordOfLevel2 = false;
};
Saved ReadSaved(const std::string& file) {
  Saved s;
  TiXmlDocument doc;
  if (!doc.LoadFile(file.c_str())) return s;
  const TiXmlElement* p = doc.FirstChildElement("profile");
  if (!p) return s;
  p->QueryIntAttribute("level", &s.level);
  p->QueryIntAttribute("AddedMoves", &s.addedMoves);
  p->QueryIntAttribute("CoinsCount", &s.coins);
  p->QueryIntAttribute("WasChallengeMode", &s.challenge);
  for (const TiXmlElement* r = p->FirstChildElement("level"); r; r = r->NextSiblingElement("level")) {
    int num = 0;
    r->QueryIntAttribute("num", &num);
    s.recordOfLevel2 = s.recordOfLevel2 || num == 2;
  }
  return s;
}

class LevelDialogs : public ::testing::Test, protected ProgramScript {
 protected:
  bool Logged(const std::string& line) const {
    return driver && std::find(driver->log.begin(), driver->log.end(), line) != driver->log.end();
  }
  Step ButtonOfTheGameDialog(const std::string& name, int id, std::function<bool()> done) {
    return {name, LevelPlays, [id](ProgramDriver& d) { d.ClickElement(Level()->gameDialog.get(), id); }, done};
  }

  ProgramDriver* driver = nullptr;
};

TEST_F(LevelDialogs, AMissingDialogLeavesThePlayerAWayOn) {
  const fs::path bin = ProgramFolder::SampleBin();
  ASSERT_FALSE(bin.empty());

  const std::string won = SmallLevel(1, "");
  const std::string playsOn = SmallLevel(4, "");
  const std::string lostAtTheFirstSwap = SmallLevel(4, "MovesLimit=\"1\"");
  auto levelPlays = [] { return LevelPlays(); };
  // The level never shows: it goes back to the menu at once.
  auto backToTheMenu = [this] {
    return Logged("Error: the level cannot be shown without its game dialog; back to the menu") && !Level() &&
           MenuAnswers();
  };

  struct Row {
    const char* missing;
    const char* player;  // attributes of the player's profile beyond the usual
    const std::string& level;
    std::function<bool()> reached;  // the screen after Play
    std::function<std::vector<Step>()> then;
    std::function<void(const Saved&)> saved;
  } rows[] = {
      {"dialogs\\m3_game.xml", "", won, backToTheMenu, [] { return std::vector<Step>{}; },
       [](const Saved& s) {
         EXPECT_EQ(s.level, 2) << "nothing recorded";
         EXPECT_FALSE(s.recordOfLevel2);
       }},
      {"dialogs\\m3_game_limits.xml", "MovesLimitMode=\"1\"", won, backToTheMenu,
       [] { return std::vector<Step>{}; },
       [](const Saved& s) {
         EXPECT_EQ(s.level, 2);
         EXPECT_EQ(s.challenge, 0) << "a level not shown was not played in its mode";
       }},
      {"dialogs\\level_complete.xml", "", won, levelPlays,
       [this] {
         // Won at the first swap: paid out as when the coins are taken, once,
         // and the next level follows.
         return std::vector<Step>{
             {"played until won, then the next level", nullptr, nullptr,
              [] { return PlayerLevel() == 3 && Level() && Level()->levelNumber == 3 && LevelPlays(); },
              [this](ProgramDriver& d) {
                if (Level()) match3.Play(d, *Level());
              },
              60},
             SwapTaken()};
       },
       [](const Saved& s) {
         EXPECT_EQ(s.level, 3) << "advanced once";
         EXPECT_TRUE(s.recordOfLevel2);
         EXPECT_EQ(s.coins, 31) << "the level's coin paid in once";
       }},
      {"dialogs\\level_failed.xml", "MovesLimitMode=\"1\"", lostAtTheFirstSwap, levelPlays,
       [this] {
         // Out of moves at the first swap: five more moves, once, and the
         // level starts over, as when the player tries again.
         return std::vector<Step>{
             {"the one move made, the level lost and started over", nullptr,
              [this](ProgramDriver&) { movesBefore = 0; },
              [this] {
                if (Level() && Level()->moves > 0) movesBefore = 1;
                return movesBefore == 1 && Player()->addedMoves == 5 && Level() && Level()->moves == 0 &&
                       Level()->AllowedMoves() == 6 && LevelPlays();
              },
              [this](ProgramDriver& d) {
                if (Level() && Level()->moves == 0 && movesBefore == 0) match3.Play(d, *Level());
              },
              30},
             SwapTaken()};
       },
       [](const Saved& s) {
         EXPECT_EQ(s.level, 2);
         EXPECT_EQ(s.addedMoves, 5);
       }},
      {"dialogs\\m3_menu.xml", "", playsOn, levelPlays,
       [this] {
         return std::vector<Step>{
             ButtonOfTheGameDialog("the menu button does nothing", 1,
                                   [this] {
                                     return Logged(NotOpenedLine("dialogs\\m3_menu.xml")) && !Level()->dialogs.menu &&
                                            LevelPlays();
                                   }),
             SwapTaken()};
       },
       [](const Saved&) {}},
      {"dialogs\\skip_m3.xml", "TimeInLevel=\"1300\"", playsOn, levelPlays,
       [this] { return std::vector<Step>{SwapTaken()}; },
       [](const Saved&) {}},
      {"helps\\help_back.xml", "", playsOn, levelPlays,
       [this] {
         return std::vector<Step>{
             ButtonOfTheGameDialog("the help button does nothing", 4,
                                   [this] {
                                     return Logged(NotOpenedLine("helps\\help_back.xml")) && !Level()->dialogs.helpOpen &&
                                            LevelPlays();
                                   }),
             SwapTaken()};
       },
       [](const Saved&) {}},
      {"dialogs\\options.xml", "", playsOn, levelPlays,
       [this] {
         auto menu = [] { return Level() ? Level()->dialogs.menu.get() : nullptr; };
         return std::vector<Step>{
             ButtonOfTheGameDialog("the level's menu", 1, [menu] { return OnTop(menu()); }),
             {"its options button does nothing", nullptr, [menu](ProgramDriver& d) { d.ClickElement(menu(), 3); },
              [this, menu] {
                return Logged(NotOpenedLine("dialogs\\options.xml")) && !Level()->dialogs.optionsOpen && OnTop(menu());
              }},
             {"the menu closed", nullptr, [menu](ProgramDriver& d) { d.ClickElement(menu(), 1); }, LevelPlays},
             SwapTaken()};
       },
       [](const Saved&) {}},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.missing);
    TempHome home;
    WriteFile(home.UserFile("Profiles.dat"),
              "<meta active=\"0\" />\n<profile name=\"Anna\" level=\"2\" InitStatus=\"0\" EnabledHints=\"0\" " +
                  std::string(row.player) + " />\n");
    SampleDataWithout data(bin, row.missing, {{"level/002.xml", row.level}});
    ProgramFolder folder(data.root());
    ProgramDriver d;
    driver = &d;
    match3 = Match3Player();

    std::vector<Step> steps = StartSteps([] { return MenuAnswers() && PlayerName() == "Anna"; });
    steps.push_back({"Play", nullptr, [](ProgramDriver& p) { p.ClickElement(Host()->menu.get(), CMainMenu::kPlay); },
                     row.reached});
    for (Step& s : row.then()) steps.push_back(s);
    steps.push_back({"a way on", nullptr, nullptr, WayOn});
    steps.push_back({"the window closed", nullptr, [](ProgramDriver& p) { p.Quit(); }, [] { return false; }});
    EXPECT_EQ(RunScript(d, steps), 0);
    EXPECT_TRUE(Logged(NotOpenedLine(row.missing)));
    // The pack is left out of the data on purpose.
    Report(d, {row.missing, "resource pack init failure"});
    driver = nullptr;
    row.saved(ReadSaved(home.UserFile("Profiles.dat")));
  }
}

}  // namespace
