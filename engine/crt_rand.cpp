// The classic C library generator, the same on every platform.
#include "engine/crt_rand.h"

#include <cstdint>

#include "engine/lcg.h"

namespace {
std::uint32_t g_crt_state = 1;
}

int Quarn_Rand() {
  return LcgRandBits(LcgAdvance(g_crt_state));
}

void Quarn_SRand(unsigned int seed) { g_crt_state = seed; }
