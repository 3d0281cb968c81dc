// CBeamParticleSystem: radial light rays around a centre, behind keys,
// trunks, found objects and "Psb" dialog elements.
//
// Each beam is a textured quad that starts some radius out from the centre
// and reaches outwards along its own angle, turning, stretching, widening and
// fading over its life. Beams keep no position of their own: they are drawn
// around the current centre, so moving the centre moves every beam at once.
//
//   auto* b = new CBeamParticleSystem();
//   b->Init(g_ResourceManager->GetBpsParam("particles\\rays.psb"));
//   b->FireAt(x, y);
//   every frame:  b->centreX = x; b->centreY = y; b->Update(dt); b->Render(1.0);
//
// What it does NOT do: it never loads or owns its parameters or texture, and
// draws nothing for parameters without a texture. Randomness comes from the
// engine's generator.
#pragma once

#include "framework/effects/particle_pool.h"

struct BpsParam;

struct BeamParticle {
  float rotSpeed = 0;
  float rotAccel = 0;
  float angle = 0;
  float radius = 0;  // inner end's distance from the centre
  float width = 0;
  float endWidth = 0;
  float widthDelta = 0;
  float endWidthDelta = 0;
  float length = 0;
  float lengthDelta = 0;
  float r = 0, g = 0, b = 0, a = 0;
  float dr = 0, dg = 0, db = 0, da = 0;  // end colour minus the spawn colour
  float startAlpha = 0;
  float age = 0;
  float appearTime = 0;
  float remainTime = 0;
  float life = 0;
};

// Stop, IsFinished, the clock (age) and the pool come from ParticlePool.
class CBeamParticleSystem : public ParticlePool<BeamParticle, 1500> {
 public:
  static constexpr unsigned kMaxBeams = kCapacity;

  // Binds the parameters; the centre goes to the file's default. Always true.
  bool Init(BpsParam* param);
  void Fire();
  void FireAt(float x, float y);
  void Update(float dt);
  void Render(double alpha);

  BpsParam* param = nullptr;
  float centreX = 0, centreY = 0;  // owners move the system by setting these

 private:
  void Spawn(const BpsParam& p);
};
