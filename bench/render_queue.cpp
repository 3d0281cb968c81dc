// The render queue in a frame of the game screen: widgets added in rising or
// equal depth (one comparison each), a few dialogs placed below the hint
// bubbles, and one drawing pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "gui/render_queue.h"

namespace {

struct Counter : CRenderable {
  void RenderItem(int z, void*) override { sum += z; }
  long long sum = 0;
};

void BM_AddInDepthOrder(benchmark::State& state) {
  Counter owner;
  std::vector<int> objects(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    CRenderQueue q;
    for (size_t i = 0; i < objects.size(); ++i) q.Add(&owner, 100 + static_cast<int>(i / 16), &objects[i]);
    benchmark::DoNotOptimize(q.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddInDepthOrder)->Arg(64)->Arg(1024);

void BM_AddBelowTheTop(benchmark::State& state) {
  Counter owner;
  std::vector<int> objects(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    CRenderQueue q;
    for (int i = 0; i < 8; ++i) q.Add(&owner, 1000, &objects[0]);  // hint bubbles on top
    for (size_t i = 0; i < objects.size(); ++i) q.Add(&owner, 100, &objects[i]);
    benchmark::DoNotOptimize(q.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddBelowTheTop)->Arg(64)->Arg(1024);

void BM_RenderAll(benchmark::State& state) {
  Counter owner;
  std::vector<int> objects(static_cast<size_t>(state.range(0)));
  CRenderQueue q;
  for (size_t i = 0; i < objects.size(); ++i) q.Add(&owner, static_cast<int>(i % 7) * 10, &objects[i]);
  for (auto _ : state) q.RenderAll();
  benchmark::DoNotOptimize(owner.sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderAll)->Arg(64)->Arg(1024);

}  // namespace
