// Whole frames through the engine on the OpenGL device, each ended by a wait
// for the GPU, timed frame by frame (median of the timed frames after 20
// warm-up frames). The work mirrors the SDL_Renderer yardstick's:
//
//   bench_gfx_frames sprites N FRAMES SIZE   N alpha-blended SIZE x SIZE
//       sprites from one 64 x 64 texture per frame, at the yardstick's
//       positions (the C library's rand seeded with 12345) and with its
//       texture pattern: Gfx_BeginScene, Gfx_Clear, Gfx_DrawQuad each,
//       Gfx_EndScene.
//   bench_gfx_frames empty FRAMES            a clear and a present.
//
// Runs under SDL's offscreen video driver unless SDL_VIDEODRIVER says
// otherwise. Prints one line of medians (see frame_timer.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/frames/frame_timer.h"
#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_window.h"

namespace {

constexpr int kWarmUpFrames = 20;

struct Engine {
  SdlClock clock;
  SdlWindow window;
  GlDevice device;
  bool ok = false;

  Engine() {
    device.set_finish_before_present(true);
    Quarn_SetPlatform(PlatformRefs{&clock, &window, &device});
    quarn = Quarn_Create(QUARN_VERSION);
    quarn->System_SetStateBool(QUARN_SPLASH, false);
    quarn->System_SetStateBool(QUARN_WINDOWED, true);
    quarn->System_SetStateBool(QUARN_ENGINESOUND, false);
    quarn->System_SetStateInt(QUARN_SCREENWIDTH, 1024);
    quarn->System_SetStateInt(QUARN_SCREENHEIGHT, 768);
    ok = quarn->System_Initiate();
    if (!ok) std::fprintf(stderr, "engine did not start: %s\n", quarn->System_GetErrorMessage());
  }
  ~Engine() {
    quarn->System_Finish();
    quarn->System_Release();
    quarn = nullptr;
    Quarn_SetPlatform(PlatformRefs{});
  }
};

// Runs warm-up and timed frames of `draw` between a scene's begin and end.
template <typename Draw>
bool TimeFrames(int frames, FrameTimer& timer, Draw draw) {
  for (int f = 0; f < frames + kWarmUpFrames; ++f) {
    const bool timed = f >= kWarmUpFrames;
    if (timed) timer.Start();
    if (!quarn->Gfx_BeginScene()) {
      std::fprintf(stderr, "no scene: %s\n", quarn->System_GetErrorMessage());
      return false;
    }
    quarn->Gfx_Clear(0xFF000000);
    draw();
    quarn->Gfx_EndScene();
    if (timed) timer.Stop();
  }
  return true;
}

int Sprites(int n, int frames, float size) {
  Engine e;
  if (!e.ok) return 1;
  const HTEXTURE tex = quarn->Texture_Create(64, 64);
  std::uint32_t* px = quarn->Texture_Lock(tex, false);
  if (!px) return 1;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) px[y * 64 + x] = ((x ^ y) & 8) ? 0xC0FF8040u : 0x8040A0FFu;
  quarn->Texture_Unlock(tex);
  std::vector<float> pos(2 * static_cast<size_t>(n));
  std::srand(12345);
  for (int i = 0; i < n; ++i) {
    pos[2 * i] = static_cast<float>(std::rand() % 992);
    pos[2 * i + 1] = static_cast<float>(std::rand() % 736);
  }
  Quad q;
  q.tex = tex;
  q.blend = BLEND_ALPHABLEND;
  FrameTimer timer;
  const bool ok = TimeFrames(frames, timer, [&] {
    for (int i = 0; i < n; ++i) {
      const float x = pos[2 * i], y = pos[2 * i + 1];
      q.v[0] = Vertex{x, y, 0, 0xFFFFFFFF, 0, 0};
      q.v[1] = Vertex{x + size, y, 0, 0xFFFFFFFF, 1, 0};
      q.v[2] = Vertex{x + size, y + size, 0, 0xFFFFFFFF, 1, 1};
      q.v[3] = Vertex{x, y + size, 0, 0xFFFFFFFF, 0, 1};
      quarn->Gfx_DrawQuad(&q);
    }
  });
  if (!ok) return 1;
  char what[96];
  std::snprintf(what, sizeof(what), "sprites size=%g sprites=%d", size, n);
  timer.Print(what);
  return 0;
}

int Empty(int frames) {
  Engine e;
  if (!e.ok) return 1;
  FrameTimer timer;
  if (!TimeFrames(frames, timer, [] {})) return 1;
  timer.Print("empty");
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: bench_gfx_frames sprites N FRAMES SIZE | empty FRAMES\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string mode = argc > 1 ? argv[1] : "";
  auto arg = [&](int i, int def) { return argc > i ? std::atoi(argv[i]) : def; };
  if (mode == "sprites") {
    const int n = arg(2, 10000), frames = arg(3, 200);
    const float size = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 32.0f;
    if (n < 0 || frames <= 0 || size <= 0) return Usage();
    return Sprites(n, frames, size);
  }
  if (mode == "empty") {
    const int frames = arg(2, 200);
    if (frames <= 0) return Usage();
    return Empty(frames);
  }
  return Usage();
}
