// Fuzzes the effect parameter readers: any bytes as a ".psi", ".psb",
// "cpsparam" and ".lfx" file. Parameters that load are then used as the
// game uses them: a particle system and a beam system run and drawn for two
// seconds, a lightning bolt for a quarter of one. Nothing may crash, hang, leak or allocate
// without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/effects/beam_particle_system.h"
#include "framework/effects/bps_param.h"
#include "framework/effects/cps_param.h"
#include "framework/effects/lightning.h"
#include "framework/effects/lightning_params.h"
#include "framework/effects/particle_system.h"
#include "framework/effects/ps_param.h"
#include "tests/fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::World world;
  const std::string text = fuzz::Text(data, size);
  for (const char* name : {"particles\\fuzz.psi", "particles\\fuzz.psb", "particles\\fuzz.cps", "particles\\fuzz.lfx"})
    world.fq->files[name] = text;

  PsParam ps;
  if (ps.Load("particles\\fuzz.psi")) {
    CParticleSystem system;
    system.Init(&ps);
    system.FireAt(512, 384);
    for (int frame = 0; frame < 128; ++frame) {
      if (frame == 40) system.MoveTo(100, 700, frame % 2 == 0);
      if (frame == 100) system.Stop(false);
      system.Update(1.0f / 64);
      system.Render(1.0);
      world.fq->quads.clear();
    }
  }
  BpsParam bps;
  if (bps.Load("particles\\fuzz.psb")) {
    CBeamParticleSystem beams;
    beams.Init(&bps);
    beams.FireAt(512, 384);
    for (int frame = 0; frame < 128; ++frame) {
      beams.Update(1.0f / 64);
      beams.Render(1.0);
      world.fq->quads.clear();
    }
  }
  CpsParam cps;
  cps.Load("particles\\fuzz.cps");
  CLightningParams params;
  if (params.Load("particles\\fuzz.lfx")) {
    CLightning bolt;
    bolt.params = params;
    // The city's aurora span; a bolt is heavy work for the sanitizers, so
    // a quarter of a second of it.
    bolt.Start(350, 470, 685, 470, 0);
    for (int frame = 0; frame < 16; ++frame) {
      bolt.Update(1.0 / 64);
      bolt.Render(1.0);
      world.fq->quads.clear();
    }
  }
  return 0;
}
