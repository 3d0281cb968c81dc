// CParticleSystem: the sprite particle effect used everywhere (sparks, glows,
// fire, fog, trail emitters, bursts in dialogs).
//
// Its look is a shared PsParam (".psi" file); the system keeps up to 1500
// live particles in a fixed pool and never allocates after construction.
//
//   auto ps = std::make_unique<CParticleSystem>();
//   ps->Init(g_ResourceManager->GetPsParam("particles\\spark.psi"));
//   ps->FireAt(x, y);                      // start emitting
//   every frame:  ps->MoveTo(nx, ny, false); ps->Update(dt); ps->Render(1.0);
//   when done:    ps->Stop(false); keep updating until ps->IsFinished(); ps.reset();
//
// Particles live in absolute game space: moving the emitter spreads the new
// particles of a frame along the emitter's path and leaves the old ones where
// they are, unless MoveTo is asked to carry them along.
//
// What it does NOT do: it never loads or owns its parameters or texture, and
// draws nothing for parameters without a texture. All randomness comes from
// the engine's generator, so a seeded engine replays a system exactly.
#pragma once

#include <cstdint>

#include "framework/effects/particle_pool.h"

struct PsParam;
struct Quad;
class CTexture;

struct Particle {
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float gravity = 0;
  float radialAccel = 0;
  float tangentialAccel = 0;
  float spin = 0, spinDelta = 0;
  float size = 0, sizeDelta = 0;
  float r = 0, g = 0, b = 0, a = 0;
  float dr = 0, dg = 0, db = 0, da = 0;
  float age = 0;
  float life = 0;
  float angle = 0;
};

// Stop, IsFinished, the clock (age) and the pool come from ParticlePool.
class CParticleSystem : public ParticlePool<Particle, 1500> {
 public:
  static constexpr unsigned kMaxParticles = kCapacity;

  // Binds the parameters (null is allowed: nothing is emitted or drawn);
  // stopped, no particles. Always true.
  bool Init(PsParam* param);
  void Fire();
  void FireAt(float x, float y);
  void MoveTo(float x, float y, bool moveParticles);
  void Update(float dt);
  void Render(double alpha);

  PsParam* param = nullptr;
  double alphaFactor = 1.0;  // scales the alpha of particles emitted from now on
  float prevX = 0, prevY = 0;
  float curX = 0, curY = 0;

 private:
  void Emit(const PsParam& p);
};

// trunc(v) limited to 0..255 (NaN reads as 0): every colour channel of the
// effects is clamped this way before it is packed.
std::uint32_t EffectByte(double v);
// ARGB from an alpha byte and colour channels 0..1, each clamped as above.
std::uint32_t EffectColour(std::uint32_t alphaByte, float r, float g, float b);

// A quad over a whole texture region: the region's engine texture, its
// left/top coordinates at the top-left corner and so on clockwise, z 0.
void SetRegionCorners(Quad* quad, const CTexture& region);
