// ParticlePool<Record, Capacity>: the emitter clock and record pool that the
// sprite and beam particle systems share.
//
// It holds up to Capacity live records, knows whether the emitter is stopped,
// endless or running for a lifetime, and turns each frame's time into a
// number of new records (the fraction carried to the next frame). The system
// built on it says what a record is, how one is born and how it moves:
//
//   class CSparks : public ParticlePool<Spark, 500> {
//     void Update(float dt) {
//       AgeRecords(dt, [&](Spark& s) { s.x += s.vx * dt; });
//       EmitRecords(lifetime, perSecond, dt, [&] { Spawn(); });
//     }
//   };
//
// What it does NOT do: it reads no parameters, draws nothing and uses no
// randomness of its own.
#pragma once

#include <algorithm>

#include "framework/effects/indexed_pool.h"

template <class Record, unsigned Capacity>
class ParticlePool {
 public:
  static constexpr unsigned kCapacity = Capacity;
  static constexpr float kStopped = -2.0f;
  static constexpr float kEndless = -1.0f;

  ParticlePool(const ParticlePool&) = delete;
  ParticlePool& operator=(const ParticlePool&) = delete;

  void Stop(bool killParticles) {
    age = kStopped;
    if (killParticles) {
      count = 0;
      pool.Init(Capacity);
    }
  }
  bool IsFinished() const { return age == kStopped && count == 0; }

  float age = kStopped;  // kStopped, kEndless, or seconds since Fire
  float emissionRemainder = 0;
  int count = 0;
  IndexedPool<Record> pool;

 protected:
  ParticlePool() { pool.Init(Capacity); }
  ~ParticlePool() { Stop(true); }

  // Stopped, no records, nothing carried over.
  void ResetPool() {
    emissionRemainder = 0;
    count = 0;
    pool.Init(Capacity);
    age = kStopped;
  }

  // Starts the clock: a lifetime of -1 emits until stopped.
  void StartClock(float lifetime) { age = lifetime == -1.0f ? kEndless : 0.0f; }

  // Ages every live record by dt and frees the ones whose life is over; each
  // survivor, in pool order, goes to step.
  template <class Step>
  void AgeRecords(float dt, Step step) {
    for (auto i = pool.First(); i != pool.End();) {
      const auto next = pool.Next(i);
      Record& q = pool[i];
      q.age += dt;
      if (q.age >= q.life) {
        pool.Free(i);
        --count;
      } else {
        step(q);
      }
      i = next;
    }
  }

  // This frame's new records, one spawn() each while there is room (spawn
  // counts the record it makes), then the clock moves on: a running emitter
  // with a lifetime emits only for what is left of it and stops itself once
  // the lifetime has passed.
  template <class Spawn>
  void EmitRecords(float lifetime, int perSecond, float dt, Spawn spawn) {
    if (age != kStopped) {
      const float dtE = age == kEndless ? dt : std::min(dt, lifetime - age);
      const float carry = static_cast<float>(perSecond) * dtE + emissionRemainder;
      const int n = static_cast<int>(carry);
      emissionRemainder = carry - static_cast<float>(n);
      for (int e = 0; e < n; ++e) {
        if (count >= static_cast<int>(Capacity) || pool.Full()) break;
        spawn();
      }
    }
    if (age < 0) return;
    age += dt;
    if (age >= lifetime) age = kStopped;
  }
};
