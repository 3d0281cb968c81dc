// The beam particle system: rays spawned around the centre, updated and drawn.
#include "framework/effects/beam_particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/quarn.h"
#include "framework/effects/bps_param.h"
#include "framework/effects/particle_system.h"
#include "framework/texture.h"

// Emits beams around a centre, ages them and draws each one as a textured quad. Init keeps a
// pointer to the parameter set, which must stay alive while the system uses it; Fire then starts
// the clock, and Update ages the beams before emitting new ones. A beam stores only its angle,
// radius and sizes. Render works out its position from the shared centre, so moving the centre
// also moves beams already alive.
bool CBeamParticleSystem::Init(BpsParam* p) {
  param = p;
  centreX = p ? p->Tx : 0;
  centreY = p ? p->Ty : 0;
  ResetPool();
  return true;
}

void CBeamParticleSystem::Fire() {
  if (!param) return;
  centreX = param->Tx;
  centreY = param->Ty;
  StartClock(param->Lifetime);
}

void CBeamParticleSystem::FireAt(float x, float y) {
  Fire();
  // This has to follow Fire, which puts the centre back to the parameter set's Tx and Ty.
  centreX = x;
  centreY = y;
}

void CBeamParticleSystem::Update(float dt) {
  if (!param) return;
  const BpsParam& p = *param;
  AgeRecords(dt, [&](BeamParticle& q) {
    const float t = q.age / q.life;
    q.r = p.ColorStartR + q.dr * t;
    q.g = p.ColorStartG + q.dg * t;
    q.b = p.ColorStartB + q.db * t;
    // Both phases are guarded: a zero appearing interval shows the beam at
    // its start alpha at once, and a beam that only appears never divides by
    // its empty remainder.
    if (q.age <= q.appearTime)
      q.a = q.appearTime > 0 ? (q.age / q.appearTime) * q.startAlpha : q.startAlpha;
    else
      q.a = q.remainTime > 0 ? q.startAlpha + ((q.age - q.appearTime) / q.remainTime) * q.da : q.startAlpha + q.da;
    q.width += q.widthDelta * dt;
    q.endWidth += q.endWidthDelta * dt;
    q.length += q.lengthDelta * dt;
    // The speed changes before the angle, so this step already turns at the new speed.
    q.rotSpeed += q.rotAccel * dt;
    q.angle += q.rotSpeed * dt;
  });
  EmitRecords(p.Lifetime, p.nEmission, dt, [&] { Spawn(p); });
}

void CBeamParticleSystem::Spawn(const BpsParam& p) {
  BeamParticle* q = pool.Alloc();
  // When the pool has no record to give, the beam is dropped and no random values are drawn for
  // it.
  if (!q) return;
  auto rf = [](float lo, float hi) { return quarn->Random_Float(lo, hi); };
  q->age = 0;
  q->life = rf(p.ParticleLifeMin, p.ParticleLifeMax);
  // AppearingInterval is a fraction of the life: 0.25 of a life of 2 gives 0.5 to appear and 1.5
  // remaining.
  q->appearTime = p.AppearingInterval * q->life;
  q->remainTime = q->life - q->appearTime;
  // A zero life dies at the next update; its rates stay 0, never infinite.
  const float inv = q->life > 0 ? 1.0f / q->life : 0.0f;

  // Each draw takes the next value of the shared generator, so reordering these lines changes the
  // beams a given seed produces.
  q->radius = rf(p.SpawnRadiusMin, p.SpawnRadiusMax);
  q->width = rf(p.BeamWidthMin, p.BeamWidthMax);
  q->endWidth = rf(p.BeamEndWidenMin, p.BeamEndWidenMax) * q->width;
  q->length = rf(p.BeamLengthMin, p.BeamLengthMax);
  // A rate that reaches the drawn scale at the end of life: length 100, scale 3 and life 2 give (3
  // - 1) * 100 / 2 = 100 per unit of time, ending at 300.
  q->lengthDelta = (rf(p.BeamLScaleMin, p.BeamLScaleMax) - 1) * q->length * inv;
  const float s = rf(p.BeamWScaleMin, p.BeamWScaleMax);
  // One scale serves both ends, so the beam keeps its taper as it widens or narrows.
  q->widthDelta = (s - 1) * q->width * inv;
  q->endWidthDelta = (s - 1) * q->endWidth * inv;

  // Centres the spread on Direction: Direction 2 with Spread 1 gives angles from 1.5 to 2.5.
  q->angle = rf(0, p.Spread) + p.Direction - p.Spread / 2;
  q->rotSpeed = rf(p.StartRotVelMin, p.StartRotVelMax);
  q->rotAccel = rf(p.RotAccelMin, p.RotAccelMax);

  q->r = rf(p.ColorStartR, p.ColorStartR + (p.ColorEndR - p.ColorStartR) * p.ColorVar);
  q->g = rf(p.ColorStartG, p.ColorStartG + (p.ColorEndG - p.ColorStartG) * p.ColorVar);
  q->b = rf(p.ColorStartB, p.ColorStartB + (p.ColorEndB - p.ColorStartB) * p.ColorVar);
  q->a = rf(p.ColorStartA, p.ColorStartA + (p.ColorEndA - p.ColorStartA) * p.AlphaVar);
  q->startAlpha = q->a;
  q->dr = p.ColorEndR - q->r;
  q->dg = p.ColorEndG - q->g;
  q->db = p.ColorEndB - q->b;
  q->da = p.ColorEndA - q->a;
  // startAlpha and da must be taken from the drawn alpha before it is zeroed for the fade-in.
  if (q->appearTime > 0) q->a = 0;
  ++count;
}

void CBeamParticleSystem::Render(double alpha) {
  if (!param || !param->texture) return;
  const CTexture& tex = *param->texture;
  Quad quad;
  SetRegionCorners(&quad, tex);
  quad.blend = param->BlendMode & 3;
  for (auto i = pool.First(); i != pool.End(); i = pool.Next(i)) {
    const BeamParticle& q = pool[i];
    const float ca = std::cos(q.angle);
    const float sa = std::sin(q.angle);
    // The sine is subtracted, so an angle of pi/2 points towards smaller y.
    const float sx = centreX + q.radius * ca, sy = centreY - q.radius * sa;
    const float ex = centreX + (q.radius + q.length) * ca, ey = centreY - (q.radius + q.length) * sa;
    const float h0 = q.width / 2, h1 = q.endWidth / 2;
    // A unit vector at right angles to the beam. At angle 0 it is (0, -1), so a width of 10 puts
    // the near corners at sy - 5 and sy + 5.
    const float qx = -sa, qy = -ca;
    // The corners run near, far, far, near around the outline; swapping two of them would cross
    // the quad's edges.
    const float xs[4] = {sx + h0 * qx, ex + h1 * qx, ex - h1 * qx, sx - h0 * qx};
    const float ys[4] = {sy + h0 * qy, ey + h1 * qy, ey - h1 * qy, sy - h0 * qy};
    const std::uint32_t col = EffectColour(EffectByte(q.a * alpha * 255), q.r, q.g, q.b);
    for (int c = 0; c < 4; ++c) {
      quad.v[c].x = xs[c];
      quad.v[c].y = ys[c];
      quad.v[c].col = col;
    }
    quarn->Gfx_DrawQuad(&quad);
  }
}
