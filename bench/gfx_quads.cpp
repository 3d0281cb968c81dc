// Submitting quads through Gfx_DrawQuad: 10,000 quads per frame, on one
// texture or with the texture changing every 10 quads, on the OpenGL device
// (offscreen video driver unless SDL_VIDEODRIVER says otherwise) and on the
// recording device. Reports the time per quad and the draw calls per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_engine.h"
#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/recording_device.h"
#include "platform/headless/scripted_window.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_window.h"

namespace {

constexpr int kQuadsPerFrame = 10000;

bool StartEngine(IClock* clock, IWindow* window, IGraphicsDevice* device) {
  return StartBenchEngine(clock, window, device);
}

void StopEngine() { StopBenchEngine(); }

// Draws the frames; run = quads per texture run (0: one texture throughout).
template <typename CountDraws>
void RunFrames(benchmark::State& state, int run, CountDraws count_draws) {
  const HTEXTURE tex[2] = {quarn->Texture_Create(64, 64), quarn->Texture_Create(64, 64)};
  Quad q;
  for (int i = 0; i < 4; ++i) q.v[i] = Vertex{static_cast<float>(i & 1) * 8, static_cast<float>(i >> 1) * 8, 0.5f,
                                              0xFFFFFFFF, 0, 0};
  long frames = 0;
  long draws_before = count_draws();
  for (auto _ : state) {
    if (!quarn->Gfx_BeginScene()) {
      state.SkipWithError("no scene");
      break;
    }
    for (int i = 0; i < kQuadsPerFrame; ++i) {
      q.tex = tex[run ? (i / run) & 1 : 0];
      const float x = static_cast<float>((i * 13) % 1000);
      q.v[0].x = q.v[3].x = x;
      q.v[1].x = q.v[2].x = x + 8;
      quarn->Gfx_DrawQuad(&q);
    }
    quarn->Gfx_EndScene();
    ++frames;
  }
  const long draws = count_draws() - draws_before;
  state.SetItemsProcessed(frames * kQuadsPerFrame);
  // Seconds of CPU time per quad, printed with an SI prefix (n, u).
  state.counters["per_quad"] = benchmark::Counter(static_cast<double>(frames) * kQuadsPerFrame,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["draws_per_frame"] = frames ? static_cast<double>(draws) / static_cast<double>(frames) : 0;
}

void BM_QuadsRecording(benchmark::State& state) {
  FakeClock clock;
  ScriptedWindow window;
  RecordingDevice device;
  device.keep_vertices = false;
  if (!StartEngine(&clock, &window, &device)) {
    state.SkipWithError("engine did not start");
    return;
  }
  long total = 0;
  RunFrames(state, static_cast<int>(state.range(0)), [&] {
    total += static_cast<long>(device.draws.size());
    device.draws.clear();
    return total;
  });
  StopEngine();
}

void BM_QuadsGl(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlClock clock;
  SdlWindow window;
  GlDevice device;
  if (!StartEngine(&clock, &window, &device)) {
    state.SkipWithError("no OpenGL device");
    StopEngine();
    return;
  }
  RunFrames(state, static_cast<int>(state.range(0)), [&] { return device.draw_calls(); });
  StopEngine();
}

}  // namespace

BENCHMARK(BM_QuadsRecording)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuadsGl)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
