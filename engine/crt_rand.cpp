#include "engine/crt_rand.h"

#include <cstdint>

namespace {
std::uint32_t g_crt_state = 1;
}

int Quarn_Rand() {
  g_crt_state = g_crt_state * 214013u + 2531011u;
  return static_cast<int>((g_crt_state >> 16) & 0x7FFFu);
}

void Quarn_SRand(unsigned int seed) { g_crt_state = seed; }
