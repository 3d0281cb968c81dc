// The level lab's frame: the board's update plus the lab's own work around
// it (the input of the frame, the at-rest test, the bot's look at every
// possible move when the board is at rest), on a full 19 x 16 board. The
// lab promises at least 20,000 such frames per second of wall time; the
// "frames_per_second" counter is the figure to compare.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "tools/m3lab/lab_bot.h"
#include "tools/m3lab/lab_engine.h"
#include "tools/m3lab/lab_run.h"

namespace {

// A program folder with one level: every cell of the board, rolled figures
// of five kinds, and two shape coins (which only a drop fills) in the bottom
// corners so the level never ends.
std::string FullBoardFolder() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("m3lab_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "level");
  std::ofstream(dir / "level" / "levels.xml") << "<Levels><Level number=\"1\"/></Levels>";
  std::string xml = "<Level num=\"1\">";
  for (const char* n : {"a", "b", "c", "d", "e"}) xml += std::string("<Item fname=\"") + n + "\"/>";
  for (int y = 0; y < 16; ++y) {
    xml += "<Line num=\"" + std::to_string(y) + "\">";
    for (int x = 0; x < 19; ++x) {
      const bool coin = y == 15 && (x == 0 || x == 18);
      xml += "<Cell num=\"" + std::to_string(x) + (coin ? "\" Coin=\"4\"/>" : "\" AnyItem=\"1\"/>");
    }
    xml += "</Line>";
  }
  std::ofstream(dir / "level" / "001.xml") << xml << "</Level>";
  return dir.string();
}

struct Lab {
  Lab() : folder(FullBoardFolder()) {
    std::string error;
    options.dataDir = folder;
    options.bot = LabBot::Greedy;
    opened = engine.Open(folder, &error) && (run = std::make_unique<LabRun>(options))->Start(&error);
    if (!opened) std::fprintf(stderr, "m3lab bench: %s\n", error.c_str());
  }
  ~Lab() {
    run.reset();  // the board goes before its files and the engine
    std::filesystem::remove_all(folder);
  }
  std::string folder;
  LabOptions options;
  LabEngine engine;
  std::unique_ptr<LabRun> run;
  bool opened = false;
};

}  // namespace

// The greedy bot playing: cascades, refills, bonuses; a move whenever the
// board comes to rest.
static void BM_LabFramesGreedy(benchmark::State& state) {
  Lab lab;
  if (!lab.opened) {
    state.SkipWithError("the lab did not start");
    return;
  }
  LabRun& run = *lab.run;
  LabPicker picker(LabBot::Greedy, 1);
  const std::int64_t first = run.Frames();
  for (auto _ : state) {
    if (run.AtRest()) {
      std::vector<LabMove> moves = LabPossibleMoves(run.Board());
      int i = picker.Pick(moves);
      if (i >= 0) {
        const LabMove& m = moves[static_cast<size_t>(i)];
        run.Input(LabInput::Down, m.x1, m.y1);
        run.Input(LabInput::Up, m.x1, m.y1);
        run.Step();
        run.Input(LabInput::Down, m.x2, m.y2);
        run.Input(LabInput::Up, m.x2, m.y2);
      }
    }
    run.Step();
  }
  const double frames = static_cast<double>(run.Frames() - first);
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["moves"] = run.Board().moves;
}
BENCHMARK(BM_LabFramesGreedy)->MinTime(2.0);

// A board left alone: the frames between moves.
static void BM_LabFramesAtRest(benchmark::State& state) {
  Lab lab;
  if (!lab.opened) {
    state.SkipWithError("the lab did not start");
    return;
  }
  LabRun& run = *lab.run;
  run.Settle();
  const std::int64_t first = run.Frames();
  for (auto _ : state) {
    run.Step();
    benchmark::DoNotOptimize(run.AtRest());
  }
  const double frames = static_cast<double>(run.Frames() - first);
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LabFramesAtRest)->MinTime(1.0);
