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
//   bench_gfx_frames board FRAMES [DUMP]     a full 19 x 16 board of the
//       sample data's pictures (tile background, alternating tiles and a
//       random figure in every 32-pixel cell, as the board draws them:
//       layer by layer over the cells) under the dim quad, with 1,500
//       particles of a board effect on top; the texture packs the preload
//       list names are read first, as the game reads them. With DUMP, the quads of one
//       frame are also written there, with the pixels of their textures,
//       for bench_sdl_quads_replay to draw the same quads.
//
// Runs under SDL's offscreen video driver unless SDL_VIDEODRIVER says
// otherwise. Prints one line of medians (see frame_timer.h).
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "bench/frames/frame_timer.h"
#include "bench/frames/quad_dump.h"
#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "framework/effects/particle_system.h"
#include "framework/effects/ps_param.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_window.h"

namespace {

constexpr int kWarmUpFrames = 20;

struct Engine {
  SdlClock clock;
  SdlWindow window;
  GlDevice gl;
  QuadRecorder device{&gl};
  bool ok = false;

  Engine() {
    gl.set_finish_before_present(true);
    ok = StartBenchEngine(&clock, &window, &device);
    if (!ok) std::fprintf(stderr, "engine did not start: %s\n", quarn->System_GetErrorMessage());
  }
  ~Engine() { StopBenchEngine(); }
};

// Runs warm-up and timed frames of `draw` between a scene's begin and end.
template <typename Draw>
bool TimeFrames(int frames, FrameTimer& timer, Draw draw, int warm_up = kWarmUpFrames) {
  for (int f = 0; f < frames + warm_up; ++f) {
    const bool timed = f >= warm_up;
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

// Reads the texture packs the preload list names, as the loading screen
// does; returns how many were read.
int LoadTexturePacks(CResourceManager& cache) {
  char* text = CResourceManager::LoadText("reslist.xml");
  if (!text) return 0;
  TiXmlDocument doc;
  doc.Parse(text);
  std::free(text);
  int n = 0;
  for (const TiXmlElement* e = doc.FirstChildElement("texpack"); e; e = e->NextSiblingElement("texpack"))
    if (const char* subdef = e->Attribute("subdef")) n += cache.LoadTexPack(subdef) ? 1 : 0;
  return n;
}

// The board's cell grid on the 1024 x 768 screen.
constexpr int kColumns = 19, kRows = 16, kCell = 32, kLeft = 208, kTop = 128;
constexpr int kParticles = 1500;

int Board(int frames, const char* dump) {
  Engine e;
  if (!e.ok) return 1;
  CResourceManager cache;
  g_ResourceManager = &cache;
  // The texture packs first, as the loading screen reads them.
  const int packs = LoadTexturePacks(cache);
  const char* figures[6] = {"FIG_gem_red", "FIG_gem_orange", "FIG_gem_yellow",
                            "FIG_gem_green", "FIG_gem_blue", "FIG_gem_purple"};
  CTexture* back = cache.GetTexture("graph\\m3\\border\\tiles_back.png");
  CTexture* tiles[2] = {cache.GetTexture("graph\\m3\\border\\tile1.png"),
                        cache.GetTexture("graph\\m3\\border\\tile2.png")};
  CTexture* items[kColumns * kRows] = {};
  std::srand(7);
  for (CTexture*& item : items) {
    const std::string name = std::string("graph\\m3\\") + figures[std::rand() % 6] + ".png";
    item = cache.GetTexture(name.c_str());
  }
  PsParam* effect = cache.GetPsParam("particles\\bonus_explosion1-1.psi");
  bool found = back && tiles[0] && tiles[1] && effect && effect->texture;
  for (CTexture* item : items) found = found && item;
  if (!found) {
    std::fprintf(stderr, "the sample data's board pictures are missing (run from the program's folder)\n");
    g_ResourceManager = nullptr;
    return 1;
  }
  // Endless emission, so that the system stays at its 1,500 particles.
  PsParam sparks = *effect;
  sparks.nEmission = 3000;
  sparks.Lifetime = -1;
  sparks.ParticleLifeMin = 1.0f;
  sparks.ParticleLifeMax = 2.0f;
  CParticleSystem ps;
  ps.Init(&sparks);
  ps.FireAt(512, 384);
  quarn->Random_Seed(1);
  for (int i = 0; i < 256 && ps.count < kParticles; ++i) ps.Update(1.0f / 64);

  auto cells = [](auto each) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) each(c, r, kLeft + c * kCell, kTop + r * kCell);
  };
  auto draw = [&] {
    Quad dim;
    dim.tex = 0;
    dim.blend = BLEND_ALPHABLEND;
    const float xs[4] = {0, 1024, 1024, 0}, ys[4] = {0, 0, 768, 768};
    for (int i = 0; i < 4; ++i) dim.v[i] = Vertex{xs[i], ys[i], 0.5f, 0x66000000u, 0, 0};
    quarn->Gfx_DrawQuad(&dim);
    cells([&](int, int, int x, int y) { back->Render(x - 1, y - 1, 1.0, 0.25); });
    cells([&](int c, int r, int x, int y) { tiles[(c + r) % 2]->Render(x, y, 1.0, 0.25); });
    cells([&](int c, int r, int x, int y) { items[r * kColumns + c]->Render(x, y, 1.0, 0.5); });
    ps.Update(1.0f / 64);
    ps.Render(1.0);
  };
  FrameTimer timer;
  bool ok = TimeFrames(frames, timer, draw);
  if (ok && dump) {
    FrameTimer once;
    e.device.recording = true;
    ok = TimeFrames(1, once, draw, 0);
    e.device.recording = false;
    if (!e.device.Write(dump)) {
      std::fprintf(stderr, "cannot write %s\n", dump);
      ok = false;
    }
  }
  g_ResourceManager = nullptr;
  if (!ok) return 1;
  char what[64];
  std::snprintf(what, sizeof(what), "board particles=%d texture_packs=%d", ps.count, packs);
  timer.Print(what);
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: bench_gfx_frames sprites N FRAMES SIZE | empty FRAMES | board FRAMES [DUMP]\n");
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
  if (mode == "board") {
    const int frames = arg(2, 200);
    if (frames <= 0) return Usage();
    return Board(frames, argc > 3 ? argv[3] : nullptr);
  }
  return Usage();
}
