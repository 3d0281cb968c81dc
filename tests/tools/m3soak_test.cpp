// The soak program: levels played in turn in one process until the moves
// asked for are made, with the memory reported on the way and its growth
// after the first round of levels summed up.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/m3lab_support.h"

namespace {

struct SoakResult {
  int status = -1;
  std::string out, err;
};

SoakResult RunSoak(const std::string& args) {
  const std::filesystem::path dir = ScratchFolder("m3soak_run_");
  const std::string cmd = Quote(BuiltBin("m3soak")) + " " + args + " >" + Quote((dir / "out").string()) + " 2>" +
                          Quote((dir / "err").string());
  const int status = std::system(cmd.c_str());
  SoakResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
  std::filesystem::remove_all(dir);
  return r;
}

TEST(M3Soak, PlaysLevelsInTurnUntilTheMovesAreMadeAndReportsTheMemory) {
  LabData data("m3soak_data_");
  // Two boards with a shape coin that nothing fills: no level is ever won.
  data.Level({"??????", "??????", "??%???", "??????", "??????", "??????"}, {}, 4);
  data.Level({"?????", "?????", "?%???", "?????", "?????"}, {}, 3);
  const SoakResult r = RunSoak("--data " + data.Arg() + " --moves 120 --level-moves 20 --report-every 40");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<long long> moves;
  int levelsBefore = 0;
  bool growth = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("heap growth since the first round: ", 0) == 0) {
      growth = true;
      continue;
    }
    std::istringstream w(line);
    std::string k1, k2, k3, k4;
    long long m = -1, rss = -1, heap = -1;
    int levels = -1;
    w >> k1 >> m >> k2 >> levels >> k3 >> rss >> k4 >> heap;
    ASSERT_TRUE(w && k1 == "moves" && k2 == "levels" && k3 == "rss_kb" && k4 == "heap_kb") << line;
    EXPECT_GT(rss, 0);
    EXPECT_GT(heap, 0);
    EXPECT_GE(levels, levelsBefore);
    if (!moves.empty()) {
      EXPECT_GT(m, moves.back());
    }
    levelsBefore = levels;
    moves.push_back(m);
  }
  // The first round of two levels, the reports every 40 moves, the end.
  ASSERT_GE(moves.size(), 3u) << r.out;
  EXPECT_EQ(moves.back(), 120);
  EXPECT_GE(levelsBefore, 6) << "at most twenty moves a level";
  EXPECT_TRUE(growth) << r.out;
}

TEST(M3Soak, RefusesWhatItCannotRun) {
  for (const char* args : {"--moves 0", "--moves x", "--level-moves", "--frobnicate 1", "--data /no/such/folder"})
    EXPECT_EQ(RunSoak(args).status, 2) << args;
}

}  // namespace
