// Reading every asset of a 50 MB data set through Quarn::Resource_Load: from
// the pack (mapped, unscrambled while copying) against the same files loose on
// disk. Both run with a warm page cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/pack_writer.h"
#include "engine/quarn.h"
#include "engine/quarn_impl.h"
#include "engine/resource_pack.h"

namespace fs = std::filesystem;

namespace {

struct DataSet {
  fs::path root;
  std::vector<std::string> names;  // as the game asks: backslashes
  std::uint64_t bytes = 0;
  CResourcePack pack;
  Quarn_Impl* engine = nullptr;

  DataSet() {
    root = fs::temp_directory_path() / ("bench_pack_" + std::to_string(getpid()));
    fs::create_directories(root);
    std::vector<PackSource> sources;
    // 400 files from 4 KiB to 252 KiB, about 50 MB in all.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
      const std::string folder = i % 4 == 0 ? "graph" : i % 4 == 1 ? "sound" : i % 4 == 2 ? "particles" : "level";
      const std::string file = "f" + std::to_string(i) + ".bin";
      fs::create_directories(root / folder);
      // The 1 + keeps every file non-empty, which the read of the last byte in LoadAll relies on.
      // For i = 63, 63 % 62 is 1, giving 8192 bytes.
      std::string data(4096 * (1 + i % 62), '\0');
      // The seed runs on from file to file, so contents differ between files but repeat from run
      // to run. The top byte is taken because the low bits of such a generator repeat after short
      // cycles.
      for (char& c : data) c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
      // The temporary stream closes at the end of this statement, so the bytes are written out
      // before WritePack reads the file.
      std::ofstream(root / folder / file, std::ios::binary) << data;
      names.push_back(folder + "\\" + file);
      sources.push_back({names.back(), (root / folder / file).string()});
      bytes += data.size();
    }
    std::string error;
    if (!WritePack(sources, (root / "data.bin").string(), &error)) std::abort();
    engine = static_cast<Quarn_Impl*>(Quarn_Create(QUARN_VERSION));
    quarn = engine;
    // Set before the pack is opened, since Open is given no path.
    engine->app_path = root.string() + "/";
    if (!pack.Open()) std::abort();
  }
  ~DataSet() {
    engine->System_Release();
    fs::remove_all(root);
  }
};

// Built on first use and shared by both benchmarks, so the files are written once per process and
// outside the timed loops.
DataSet& Data() {
  static DataSet d;
  return d;
}

void LoadAll(benchmark::State& state, bool from_pack) {
  DataSet& d = Data();
  // This pointer is the only difference between the two benchmarks: the names and the
  // Resource_Load calls are the same, and null leaves just the loose files.
  g_ResourcePack = from_pack ? &d.pack : nullptr;
  for (auto _ : state) {
    for (const std::string& name : d.names) {
      std::uint32_t size = 0;
      void* p = quarn->Resource_Load(name.c_str(), &size);
      if (!p) {
        state.SkipWithError("load failed");
        return;
      }
      benchmark::DoNotOptimize(static_cast<char*>(p)[size - 1]);
      quarn->Resource_Free(p);
    }
  }
  // One iteration loads the whole set, hence iterations times the total size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.bytes));
  state.counters["files"] = static_cast<double>(d.names.size());
  g_ResourcePack = nullptr;
}

void BM_LoadAllFromPack(benchmark::State& state) { LoadAll(state, true); }
void BM_LoadAllLooseFromDisk(benchmark::State& state) { LoadAll(state, false); }

BENCHMARK(BM_LoadAllFromPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllLooseFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
