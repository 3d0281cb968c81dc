// One particle system held at its 1500-particle cap: the cost of a frame's
// update and drawing, through a headless engine on the recording device.
#include <benchmark/benchmark.h>

#include "engine/quarn.h"
#include "engine/quarn_wiring.h"
#include "framework/effects/particle_system.h"
#include "framework/effects/ps_param.h"
#include "framework/texture.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/recording_device.h"
#include "platform/headless/scripted_window.h"

namespace {

// The library may call this several times while it settles the iteration count, so each call
// builds its own engine and takes it down again.
void BM_ParticleSystemAtCap(benchmark::State& state) {
  FakeClock clock;
  ScriptedWindow window;
  RecordingDevice device;
  Quarn_SetPlatform(PlatformRefs{&clock, &window, &device});
  quarn = Quarn_Create(QUARN_VERSION);
  quarn->System_SetStateBool(QUARN_SPLASH, false);
  quarn->System_SetStateBool(QUARN_WINDOWED, true);
  quarn->System_SetStateBool(QUARN_ENGINESOUND, false);
  if (!quarn->System_Initiate()) {
    state.SkipWithError(quarn->System_GetErrorMessage());
    return;
  }
  quarn->Random_Seed(1);
  {
    // The inner block ends the lives of the particle system and then the texture while the engine
    // still exists, ahead of System_Finish and System_Release.
    CTexture tex(quarn->Texture_Create(32, 32));
    PsParam p;
    p.texture = &tex;
    p.BlendMode = BLEND_ALPHABLEND;
    p.ParticleHotX = p.ParticleHotY = 16;
    p.ParticleWidth = p.ParticleHeight = 32;
    p.nEmission = 3000;
    p.Lifetime = -1;
    p.ParticleLifeMin = 1.0f;
    p.ParticleLifeMax = 2.0f;
    p.Spread = 6.28f;
    p.SpeedMin = 20;
    p.SpeedMax = 120;
    p.GravityMin = p.GravityMax = 40;
    p.RadialAccelMin = -10;
    p.RadialAccelMax = 10;
    p.SizeStart = 1;
    p.SizeEnd = 0.2f;
    p.SpinEnd = 3;
    p.ColorStartR = p.ColorStartG = p.ColorStartB = p.ColorStartA = 1;
    p.ColorEndA = 0;
    p.FadeIn = 0.1f;
    CParticleSystem ps;
    ps.Init(&p);
    ps.FireAt(512, 384);
    // Fills the system before timing starts: at most 128 steps of 1/64 s, so 2 s, the longest
    // particle life, and fewer once 1500 are alive.
    for (int i = 0; i < 128 && ps.count < 1500; ++i) ps.Update(1.0f / 64);
    for (auto _ : state) {
      quarn->Gfx_BeginScene(0);
      ps.Update(1.0f / 64);
      ps.Render(1.0);
      quarn->Gfx_EndScene();
      // Emptied on every pass so that recorded clears cannot pile up over the iterations.
      device.clears.clear();
    }
    // A figure under 1500 means the run did not end at the cap.
    state.counters["particles"] = ps.count;
  }
  quarn->System_Finish();
  quarn->System_Release();
  quarn = nullptr;
  // The clock, window and device are locals, so the references to them are dropped before they
  // die.
  Quarn_SetPlatform(PlatformRefs{});
}
BENCHMARK(BM_ParticleSystemAtCap);

}  // namespace
