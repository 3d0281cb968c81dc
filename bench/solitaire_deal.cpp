// A solitaire deal, run once per game: a full layout of forty cards in
// overlapping rows (the trial clears it in a few passes), and the worst
// case, a layout whose blocking can never be cleared, where the trial gives
// up after its 10000 passes of 20 picks.
#include <benchmark/benchmark.h>

#include "game/solitaire/solitaire_table.h"
#include "tests/support/fake_quarn.h"

namespace {

SolitaireLayout Rows(int cards) {
  SolitaireLayout l;
  for (int i = 0; i < cards; ++i) {
    SolitaireCardDef d;
    d.number = i + 1;
    d.x = (i % 10) * 60;
    d.y = (i / 10) * 40;
    // Each card lies on the two of the row before it that it overlaps.
    if (i >= 10) {
      d.blockedWith.push_back(i + 1 - 10);
      if (i % 10 != 9) d.blockedWith.push_back(i + 2 - 10);
    }
    l.tableCards.push_back(d);
  }
  // The blocked-with lists name the cards lying on a card: turn them round.
  SolitaireLayout covered = l;
  for (auto& c : covered.tableCards) c.blockedWith.clear();
  for (const auto& c : l.tableCards)
    for (int n : c.blockedWith) covered.tableCards[n - 1].blockedWith.push_back(c.number);
  return covered;
}

void BM_DealRows(benchmark::State& state) {
  FakeQuarnScope fq;
  const SolitaireLayout layout = Rows(40);
  CSolitaireTable t;
  for (auto _ : state) benchmark::DoNotOptimize(t.Deal(layout, false).trialComplete);
}
BENCHMARK(BM_DealRows);

void BM_DealUnclearable(benchmark::State& state) {
  FakeQuarnScope fq;
  SolitaireLayout layout = Rows(40);
  layout.tableCards[0].blockedWith.push_back(40);
  layout.tableCards[39].blockedWith.push_back(1);
  CSolitaireTable t;
  for (auto _ : state) benchmark::DoNotOptimize(t.Deal(layout, false).trialComplete);
}
BENCHMARK(BM_DealUnclearable)->Unit(benchmark::kMillisecond);

}  // namespace
