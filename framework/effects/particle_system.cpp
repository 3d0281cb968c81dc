// The sprite particle system: emission, motion and drawing.
#include "framework/effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/quarn.h"
#include "engine/vector2.h"
#include "framework/effects/ps_param.h"
#include "framework/texture.h"

std::uint32_t EffectByte(double v) {
  // Testing for "not above zero" also catches NaN, which must not reach the cast: converting NaN
  // or an out-of-range double to an integer is undefined.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint32_t>(v);
}

std::uint32_t EffectColour(std::uint32_t alphaByte, float r, float g, float b) {
  // alphaByte must already be 0..255, as Render makes it. EffectColour(255, 1, 0.5, 0) packs 255,
  // 255, 127 and 0 into 0xFFFF7F00.
  return (alphaByte << 24) | (EffectByte(r * 255.0f) << 16) | (EffectByte(g * 255.0f) << 8) | EffectByte(b * 255.0f);
}

void SetRegionCorners(Quad* quad, const CTexture& t) {
  quad->tex = t.tex;
  const float u[4] = {t.u0, t.u1, t.u1, t.u0};
  const float v[4] = {t.v0, t.v0, t.v1, t.v1};
  // Positions, colour and blend are left to the caller, whose corners must run in the same order:
  // top left, top right, bottom right, bottom left.
  for (int c = 0; c < 4; ++c) {
    quad->v[c].tx = u[c];
    quad->v[c].ty = v[c];
    quad->v[c].z = 0;
  }
}

bool CParticleSystem::Init(PsParam* p) {
  param = p;
  prevX = prevY = curX = curY = 0;
  ResetPool();
  return true;
}

void CParticleSystem::Fire() {
  if (!param) return;
  // Only the clock restarts; live particles and the emission remainder of an earlier run stay.
  StartClock(param->Lifetime);
}

void CParticleSystem::FireAt(float x, float y) {
  // Both ends of the path meet at the new point, so the first particles are not strewn from the
  // emitter's former place.
  prevX = curX = x;
  prevY = curY = y;
  Fire();
}

void CParticleSystem::MoveTo(float x, float y, bool moveParticles) {
  if (moveParticles) {
    const float dx = x - curX;
    const float dy = y - curY;
    for (auto i = pool.First(); i != pool.End(); i = pool.Next(i)) {
      pool[i].x += dx;
      pool[i].y += dy;
    }
    // The path's start shifts by the same amount, so a path still waiting for Update keeps its
    // shape.
    prevX += dx;
    prevY += dy;
    curX = x;
    curY = y;
    return;
  }
  // A stopped emitter leaves no path, so a later Fire begins at the new point. A running one
  // remembers just its latest move: after two calls before an Update, the first leg gets no
  // particles.
  if (age == kStopped) {
    prevX = x;
    prevY = y;
  } else {
    prevX = curX;
    prevY = curY;
  }
  curX = x;
  curY = y;
}

void CParticleSystem::Update(float dt) {
  if (!param) return;
  const PsParam& p = *param;
  const float k = static_cast<float>(alphaFactor);
  const float fi = p.FadeIn;
  const float fo = p.FadeOut;

  // Ageing runs before emission, so a new particle is first aged and moved in the next Update.
  AgeRecords(dt, [&](Particle& q) {
    float nx = q.x - curX;
    float ny = q.y - curY;
    const float d2 = nx * nx + ny * ny;
    if (d2 > 0) {
      const float inv = FastInvSqrt(d2);
      nx *= inv;
      ny *= inv;
    } else {
      nx = ny = 0;
    }
    // (nx, ny) points from the emitter to the particle, so positive radial acceleration pushes
    // outward and positive tangential acceleration turns clockwise on screen. A particle exactly
    // on the emitter gets neither.
    const float ax = nx * q.radialAccel - ny * q.tangentialAccel;
    const float ay = ny * q.radialAccel + nx * q.tangentialAccel;
    q.vx += ax * dt;
    q.vy += ay * dt;
    q.vy += q.gravity * dt;
    q.x += q.vx * dt;
    q.y += q.vy * dt;
    q.spin += q.spinDelta * dt;
    q.size += q.sizeDelta * dt;
    q.r += q.dr * dt;
    q.g += q.dg * dt;
    q.b += q.db * dt;
    q.a += q.da * dt;
    if (fi > 0 && q.age < fi) {
      q.a = p.ColorStartA * k * q.age / fi;
    } else if (fo > 0 && q.age > q.life - fo) {
      // With life 2, fo 0.5 and age 1.75 the ramp stands at half of ColorEndA. The minimum lets
      // the ramp lower the alpha but not raise it.
      q.a = std::min(q.a, p.ColorEndA * k * (q.life - q.age) / fo);
    } else if (fo > 0 || fi > 0) {
      // A life no longer than both fades together leaves no middle phase;
      // the one instant that lands here is its start.
      const float span = q.life - fi - fo;
      // With life 2 and both fades 0.5, span is 1, and age 1 gives t = 0.5, halfway between the
      // start and end alpha.
      const float t = span > 0 ? (q.age - fi) / span : 0.0f;
      q.a = ((1 - t) * p.ColorStartA + t * p.ColorEndA) * k;
    }
  });

  // New particles spread along the path from prevX, prevY, so the path is
  // closed only once they are out.
  EmitRecords(p.Lifetime, p.nEmission, dt, [&] { Emit(p); });
  // Without this, a frame with no MoveTo would strew its particles along the old path again.
  prevX = curX;
  prevY = curY;
}

void CParticleSystem::Emit(const PsParam& p) {
  Particle* q = pool.Alloc();
  if (!q) return;
  const float k = static_cast<float>(alphaFactor);
  const float pi = std::numbers::pi_v<float>;
  q->age = 0;
  // The order of the random draws is part of the result: adding, dropping or swapping one changes
  // what a seeded run replays.
  q->life = quarn->Random_Float(p.ParticleLifeMin, p.ParticleLifeMax);
  const float r = quarn->Random_Float(0, 1);
  q->x = prevX + (curX - prevX) * r;
  q->y = prevY + (curY - prevY) * r;
  q->x += quarn->Random_Float(-p.OriginXAmplitude, p.OriginXAmplitude);
  q->y += quarn->Random_Float(-p.OriginYAmplitude, p.OriginYAmplitude);

  // Direction 0 with no spread gives -pi/2, which is dx 0, dy -1: up the screen. Spread is centred
  // on Direction.
  float theta = quarn->Random_Float(0, p.Spread) + p.Direction - pi / 2 - p.Spread / 2;
  if (p.bRelative) theta += Vector2{prevX - curX, prevY - curY}.Angle(nullptr) + pi / 2;
  const float dx = std::cos(theta);
  const float dy = std::sin(theta);
  const float dist = quarn->Random_Float(p.InitialDistMin, p.InitialDistMax);
  q->x += dx * dist;
  q->y += dy * dist;
  const float speed = quarn->Random_Float(p.SpeedMin, p.SpeedMax);
  q->vx = dx * speed;
  q->vy = dy * speed;

  q->gravity = quarn->Random_Float(p.GravityMin, p.GravityMax);
  q->radialAccel = quarn->Random_Float(p.RadialAccelMin, p.RadialAccelMax);
  q->tangentialAccel = quarn->Random_Float(p.TangentialAccelMin, p.TangentialAccelMax);

  // A zero life dies at the next update; its rates are left 0 rather than
  // infinite so nothing non-finite is ever drawn.
  const float inv = q->life > 0 ? 1.0f / q->life : 0.0f;
  // SizeStart 1, SizeEnd 3 and SizeVar 0.5 draw a size from 1 to 2. The rate is taken from the
  // drawn value, so whatever the draw, size reaches SizeEnd as life ends; spin and colour work
  // alike.
  q->size = quarn->Random_Float(p.SizeStart, p.SizeStart + (p.SizeEnd - p.SizeStart) * p.SizeVar);
  q->sizeDelta = (p.SizeEnd - q->size) * inv;
  q->spin = quarn->Random_Float(p.SpinStart, p.SpinStart + (p.SpinEnd - p.SpinStart) * p.SpinVar);
  q->angle = p.bRandomAngle ? quarn->Random_Float(-pi, pi) : 0.0f;
  q->spinDelta = (p.SpinEnd - q->spin) * inv;

  q->r = quarn->Random_Float(p.ColorStartR, p.ColorStartR + (p.ColorEndR - p.ColorStartR) * p.ColorVar);
  q->g = quarn->Random_Float(p.ColorStartG, p.ColorStartG + (p.ColorEndG - p.ColorStartG) * p.ColorVar);
  q->b = quarn->Random_Float(p.ColorStartB, p.ColorStartB + (p.ColorEndB - p.ColorStartB) * p.ColorVar);
  q->a = quarn->Random_Float(p.ColorStartA, p.ColorStartA + (p.ColorEndA - p.ColorStartA) * p.AlphaVar) * k;
  if (p.FadeOut > 0 || p.FadeIn > 0) q->a = 0;
  q->dr = (p.ColorEndR - q->r) * inv;
  q->dg = (p.ColorEndG - q->g) * inv;
  q->db = (p.ColorEndB - q->b) * inv;
  q->da = (p.ColorEndA * k - q->a) * inv;
  // Balances the decrement in AgeRecords; IsFinished and the capacity check in EmitRecords rely on
  // it.
  ++count;
}

void CParticleSystem::Render(double alpha) {
  if (alpha == 0 || !param || !param->texture) return;
  const PsParam& p = *param;
  const CTexture& tex = *p.texture;
  Quad quad;
  SetRegionCorners(&quad, tex);
  quad.blend = p.BlendMode & 3;
  const bool white = p.ColorStartR < 0;
  for (auto i = pool.First(); i != pool.End(); i = pool.Next(i)) {
    const Particle& q = pool[i];
    const std::uint32_t a = EffectByte(q.a * alpha * 255);
    std::uint32_t col;
    if (white)
      col = (a << 24) | 0xFFFFFFu;
    else
      col = EffectColour(a, q.r, q.g, q.b);
    // Corners are measured from the hot spot, which stays on the particle's position: width 32,
    // hot spot 16 and size 0.5 give x from -8 to 8.
    const float x0 = -static_cast<float>(p.ParticleHotX) * q.size;
    const float x1 = static_cast<float>(p.ParticleWidth - p.ParticleHotX) * q.size;
    const float y0 = -static_cast<float>(p.ParticleHotY) * q.size;
    const float y1 = static_cast<float>(p.ParticleHeight - p.ParticleHotY) * q.size;
    const float cx[4] = {x0, x1, x1, x0};
    const float cy[4] = {y0, y0, y1, y1};
    const float rot = q.angle + q.spin;
    const float cs = rot != 0 ? std::cos(rot) : 1.0f;
    const float sn = rot != 0 ? std::sin(rot) : 0.0f;
    for (int c = 0; c < 4; ++c) {
      if (rot != 0) {
        quad.v[c].x = q.x + cx[c] * cs - cy[c] * sn;
        quad.v[c].y = q.y + cx[c] * sn + cy[c] * cs;
      } else {
        quad.v[c].x = q.x + cx[c];
        quad.v[c].y = q.y + cy[c];
      }
      quad.v[c].col = col;
    }
    quarn->Gfx_DrawQuad(&quad);
  }
}
