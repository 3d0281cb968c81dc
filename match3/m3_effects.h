// Small helpers shared by the board and its items: pictures and particle
// descriptions taken from the resource cache, particle systems made, advanced
// and removed, and the few numbers every effect needs.
//
//   std::unique_ptr<CParticleSystem> ps = M3FirePs("particles\\x.psi", cx, cy);  // fired at a point
//   M3UpdatePs(ps, dt, true);   // advances it; deletes it once it has finished
//
// Without a resource manager (some tests) pictures and descriptions are null
// and a particle system made from a null description stays empty.
//
// What it does NOT do: it keeps no list of the systems it makes; their owner
// updates, draws and deletes them.
#pragma once

#include <algorithm>
#include <memory>

#include "framework/effects/particle_system.h"
#include "framework/resource_manager.h"

class CM3Cell;

inline constexpr double kPi = 3.14159265358979323846;

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A picture of the cache by name; null when there is no cache or no picture.
inline CTexture* M3Picture(const char* name) {
  return g_ResourceManager ? g_ResourceManager->GetTexture(name) : nullptr;
}

// A particle description of the cache by name; null as M3Picture.
inline PsParam* M3PsParam(const char* name) {
  return g_ResourceManager ? g_ResourceManager->GetPsParam(name) : nullptr;
}

// A particle system of the named description, not yet fired.
std::unique_ptr<CParticleSystem> M3NewPs(const char* name);
// The same, fired at (x, y).
std::unique_ptr<CParticleSystem> M3FirePs(const char* name, double x, double y);
// The same, fired at the centre of a cell.
std::unique_ptr<CParticleSystem> M3FirePsAtCell(const char* name, const CM3Cell& cell);

// Advances a system by dt; with `reap`, deletes it once it has finished.
void M3UpdatePs(std::unique_ptr<CParticleSystem>& ps, double dt, bool reap);
