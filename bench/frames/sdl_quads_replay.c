/* The yardstick for the busy board: draws the quads of one engine frame,
 * as written by `bench_gfx_frames board FRAMES DUMP` (format in
 * quad_dump.h), through SDL2's own renderer (OpenGL driver, batching on),
 * the way an SDL game would: one SDL_RenderGeometry call per run of quads
 * with one texture and blend mode, into a 1024 x 768 window. Textures are
 * filtered linearly, as the engine filters them, so both draw the same
 * pixels; SDL_RENDER_SCALE_QUALITY in the environment still wins (nearest
 * shows what SDL's own default costs);
 * the engine's colour-add and vertex-colour modes have no SDL blend and are
 * drawn as modulated. Prints the median wall and process-CPU milliseconds
 * per frame, in the same words as the sprite yardstick.
 * usage: bench_sdl_quads_replay DUMP [frames] [finish] */
#include <SDL.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct {
  uint32_t handle;
  SDL_Texture* tex;
} Tex;
typedef struct {
  SDL_Texture* tex;
  int blend;
  int quads;
  SDL_Vertex* v;
} Run;

static double now(clockid_t c) {
  struct timespec t;
  clock_gettime(c, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
static int cmp(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}
static int u32(FILE* f, uint32_t* x) { return fread(x, 4, 1, f) == 1; }

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: bench_sdl_quads_replay DUMP [frames] [finish]\n");
    return 2;
  }
  int frames = argc > 2 ? atoi(argv[2]) : 200;
  int finish = argc > 3 && !strcmp(argv[3], "finish");
  if (frames <= 0) return 2;
  FILE* f = fopen(argv[1], "rb");
  char magic[4];
  uint32_t version = 0, ntex = 0, nruns = 0;
  if (!f || fread(magic, 1, 4, f) != 4 || memcmp(magic, "QDMP", 4) || !u32(f, &version) || version != 1 ||
      !u32(f, &ntex) || ntex > 4096) {
    fprintf(stderr, "%s: not a quad dump\n", argv[1]);
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("replay", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : NULL;
  if (!r) {
    fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  Tex* texs = calloc(ntex ? ntex : 1, sizeof(Tex));
  for (uint32_t i = 0; i < ntex; ++i) {
    uint32_t h = 0, tw = 0, th = 0;
    if (!u32(f, &h) || !u32(f, &tw) || !u32(f, &th) || tw == 0 || th == 0 || tw > 16384 || th > 16384) {
      fprintf(stderr, "%s: damaged texture %u\n", argv[1], i);
      return 1;
    }
    uint32_t* px = malloc((size_t)tw * th * 4);
    if (!px || fread(px, 4, (size_t)tw * th, f) != (size_t)tw * th) {
      fprintf(stderr, "%s: short texture %u\n", argv[1], i);
      return 1;
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, (int)tw, (int)th);
    if (!t || SDL_UpdateTexture(t, NULL, px, (int)tw * 4) != 0) {
      fprintf(stderr, "%s\n", SDL_GetError());
      return 1;
    }
    free(px);
    texs[i].handle = h;
    texs[i].tex = t;
  }
  if (!u32(f, &nruns) || nruns > 1000000) {
    fprintf(stderr, "%s: damaged run list\n", argv[1]);
    return 1;
  }
  Run* runs = calloc(nruns ? nruns : 1, sizeof(Run));
  int most = 0;
  for (uint32_t i = 0; i < nruns; ++i) {
    uint32_t h = 0, flags = 0, quads = 0;
    if (!u32(f, &h) || !u32(f, &flags) || !u32(f, &quads) || quads > 1000000) {
      fprintf(stderr, "%s: damaged run %u\n", argv[1], i);
      return 1;
    }
    for (uint32_t k = 0; k < ntex; ++k)
      if (h && texs[k].handle == h) runs[i].tex = texs[k].tex;
    runs[i].blend = flags & 1;
    runs[i].quads = (int)quads;
    runs[i].v = malloc(sizeof(SDL_Vertex) * 4 * (quads ? quads : 1));
    for (uint32_t q = 0; q < 4 * quads; ++q) {
      float x, y, u, v;
      uint32_t c;
      if (fread(&x, 4, 1, f) != 1 || fread(&y, 4, 1, f) != 1 || !u32(f, &c) || fread(&u, 4, 1, f) != 1 ||
          fread(&v, 4, 1, f) != 1) {
        fprintf(stderr, "%s: short run %u\n", argv[1], i);
        return 1;
      }
      SDL_Color col = {(Uint8)(c >> 16), (Uint8)(c >> 8), (Uint8)c, (Uint8)(c >> 24)};
      runs[i].v[q] = (SDL_Vertex){{x, y}, col, {u, v}};
    }
    if ((int)quads > most) most = (int)quads;
  }
  fclose(f);
  int* idx = malloc(sizeof(int) * 6 * (most ? most : 1));
  for (int i = 0; i < most; i++) {
    int b = 4 * i;
    int* q = idx + 6 * i;
    q[0] = b; q[1] = b + 1; q[2] = b + 2; q[3] = b + 2; q[4] = b + 3; q[5] = b;
  }
  void (*gl_finish)(void) = finish ? (void (*)(void))SDL_GL_GetProcAddress("glFinish") : NULL;
  double* wall = malloc(sizeof(double) * frames), *cpu = malloc(sizeof(double) * frames);
  long quads_per_frame = 0;
  for (uint32_t i = 0; i < nruns; ++i) quads_per_frame += runs[i].quads;
  int warm = 20;
  for (int fr = 0; fr < frames + warm; fr++) {
    double w0 = now(CLOCK_MONOTONIC), c0 = now(CLOCK_PROCESS_CPUTIME_ID);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (uint32_t i = 0; i < nruns; ++i) {
      SDL_BlendMode mode = runs[i].blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
      if (runs[i].tex) SDL_SetTextureBlendMode(runs[i].tex, mode);
      else SDL_SetRenderDrawBlendMode(r, mode);
      SDL_RenderGeometry(r, runs[i].tex, runs[i].v, 4 * runs[i].quads, idx, 6 * runs[i].quads);
    }
    if (gl_finish) {
      SDL_RenderFlush(r);
      gl_finish();
    }
    SDL_RenderPresent(r);
    if (fr >= warm) {
      wall[fr - warm] = now(CLOCK_MONOTONIC) - w0;
      cpu[fr - warm] = now(CLOCK_PROCESS_CPUTIME_ID) - c0;
    }
  }
  qsort(wall, frames, sizeof(double), cmp);
  qsort(cpu, frames, sizeof(double), cmp);
  printf("sdl_renderer replay%s quads=%ld runs=%u frames=%d wall_ms_median=%.3f cpu_ms_median=%.3f\n",
         finish ? "+finish" : "", quads_per_frame, nruns, frames, wall[frames / 2], cpu[frames / 2]);
  SDL_Quit();
  return 0;
}
