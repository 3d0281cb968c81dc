// CParticleSystem: the sprite particle effect used everywhere (sparks, glows,
// fire, fog, trail emitters, bursts in dialogs).
//
// Its look is a shared PsParam (".psi" file); the system keeps up to 1500
// live particles in a fixed pool and never allocates after construction.
//
//   auto* ps = new CParticleSystem();
//   ps->Init(g_ResourceManager->GetPsParam("particles\\spark.psi"));
//   ps->FireAt(x, y);                      // start emitting
//   every frame:  ps->MoveTo(nx, ny, false); ps->Update(dt); ps->Render(1.0);
//   when done:    ps->Stop(false); keep updating until ps->IsFinished(); delete ps;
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

#include "framework/indexed_pool.h"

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

class CParticleSystem {
 public:
  static constexpr unsigned kMaxParticles = 1500;
  static constexpr float kStopped = -2.0f;
  static constexpr float kEndless = -1.0f;

  CParticleSystem();
  ~CParticleSystem();
  CParticleSystem(const CParticleSystem&) = delete;
  CParticleSystem& operator=(const CParticleSystem&) = delete;

  // Binds the parameters (null is allowed: nothing is emitted or drawn);
  // stopped, no particles. Always true.
  bool Init(PsParam* param);
  void Fire();
  void FireAt(float x, float y);
  void MoveTo(float x, float y, bool moveParticles);
  void Stop(bool killParticles);
  bool IsFinished() const { return age == kStopped && count == 0; }
  void Update(float dt);
  void Render(double alpha);

  PsParam* param = nullptr;
  double alphaFactor = 1.0;  // scales the alpha of particles emitted from now on
  float age = kStopped;      // kStopped, kEndless, or seconds since Fire
  float emissionRemainder = 0;
  float prevX = 0, prevY = 0;
  float curX = 0, curY = 0;
  int count = 0;
  IndexedPool<Particle> pool;

 private:
  void Emit(const PsParam& p);
};

// trunc(v) limited to 0..255 (NaN reads as 0): every colour channel of the
// effects is clamped this way before it is packed.
std::uint32_t EffectByte(double v);

// The emitter clock shared with the beam particles. EmitterCount: how many
// records a running emitter (age kEndless or >= 0) starts this frame, the
// fraction carried in *remainder; an emitter with a lifetime emits only for
// what is left of it. AdvanceEmitterAge: a timed emitter stops itself
// (kStopped) once its lifetime has passed.
int EmitterCount(float age, float lifetime, int perSecond, float dt, float* remainder);
void AdvanceEmitterAge(float* age, float lifetime, float dt);

// A quad over a whole texture region: the region's engine texture, its
// left/top coordinates at the top-left corner and so on clockwise, z 0.
void SetRegionCorners(Quad* quad, const CTexture& region);
