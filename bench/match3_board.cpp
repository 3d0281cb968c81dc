// The board rules that walk the whole 19 x 16 grid: the line search, the
// possible-move count (run every time the board comes to rest, and up to
// 10000 times while a start position or a reshuffle is rolled) and a full
// frame of the board.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/resource_manager.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "tests/support/fake_quarn.h"

namespace {

struct FullBoard {
  FullBoard() {
    g_ResourceManager = &cache;
    std::string xml = "<Level>";
    for (const char* n : {"a", "b", "c", "d", "e"}) {
      fq->AddTexture(std::string("graph\\m3\\") + n + ".png", 64, 64);
      xml += std::string("<Item fname=\"") + n + "\"/>";
    }
    for (int y = 0; y < kM3Rows; ++y) {
      xml += "<Line num=\"" + std::to_string(y) + "\">";
      for (int x = 0; x < kM3Columns; ++x) xml += "<Cell num=\"" + std::to_string(x) + "\" AnyItem=\"1\"/>";
      xml += "</Line>";
    }
    xml += "</Level>";
    fq->AddFile("level\\levels.xml", "<Levels><Level number=\"1\"/></Levels>");
    fq->AddFile("level\\001.xml", xml);
    board.Start(nullptr);
    board.InitLevel(1);
  }
  ~FullBoard() { g_ResourceManager = nullptr; }
  FakeQuarnScope fq;
  CResourceManager cache;
  CM3 board;
};

}  // namespace

static void BM_FindMatches(benchmark::State& state) {
  FullBoard b;
  M3Snapshot snap;
  b.board.SnapshotItems(snap);
  for (auto _ : state) benchmark::DoNotOptimize(b.board.FindMatches(snap, nullptr));
}
BENCHMARK(BM_FindMatches);

static void BM_CountPossibleMoves(benchmark::State& state) {
  FullBoard b;
  for (auto _ : state) benchmark::DoNotOptimize(b.board.CountPossibleMoves());
}
BENCHMARK(BM_CountPossibleMoves);

static void BM_BoardFrame(benchmark::State& state) {
  FullBoard b;
  for (auto _ : state) b.board.Update(1.0 / 64);
}
BENCHMARK(BM_BoardFrame);
