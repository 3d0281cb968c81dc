// The one random recurrence of the program: the classic linear congruential
// step state * 214013 + 2531011 (mod 2^32). Every generator keeps a state of
// its own and advances it here: the engine's Random_* functions, the C
// library's rand contract (Quarn_Rand) and the music playlist on its thread.
//
//   std::uint32_t s = 1;
//   std::uint32_t next = LcgAdvance(s);   // s is now the new state
//   int r = LcgRandBits(next);            // rand()'s bits 16..30, 0..32767
//
// What it does NOT do: it holds no state and takes no lock; a state shared
// between threads is the owner's business.
#pragma once

#include <cstdint>

// Advances the state one step and returns the new state.
inline std::uint32_t LcgAdvance(std::uint32_t& state) {
  state = state * 214013u + 2531011u;
  return state;
}

// The C library's rand() value of a state: bits 16..30.
inline int LcgRandBits(std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFFu); }
