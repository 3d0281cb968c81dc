// The mixer's cost per output block (what SDL's audio thread pays for every
// 1024 frames): the looping music buffer plus a handful of effects at other
// rates and volumes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/headless/offline_audio_device.h"

static void BM_MixBlock(benchmark::State& state) {
  OfflineAudioDevice dev;
  dev.Open();
  AudioBuffer music = dev.CreateBuffer({2, 44100, 264600, AudioBufferKind::Streaming});
  dev.SetVolume(music, -1266);
  dev.Play(music, true);
  for (int i = 0; i < state.range(0); ++i) {
    AudioBuffer fx = dev.CreateBuffer({1 + i % 2, i % 2 ? 44100 : 22050, 88200, AudioBufferKind::Static});
    dev.SetVolume(fx, -33 * i);
    dev.Play(fx, true);
  }
  std::vector<std::int16_t> out(2 * 1024);
  for (auto _ : state) {
    dev.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(4)->Arg(16);
