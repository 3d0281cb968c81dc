// The C library's rand, with its classic linear congruential contract made
// explicit so a run draws the same numbers on every platform:
//   state = state * 214013 + 2531011 (mod 2^32); result = bits 16..30 of state.
// The initial state is 1, as before any srand call. Code that would call
// rand()/srand() calls these instead. This is not the engine's generator
// (Quarn::Random_*): the two keep separate states. One state for the process;
// not meant to be shared between threads.
#pragma once

inline constexpr int QUARN_RAND_MAX = 32767;

int Quarn_Rand();
void Quarn_SRand(unsigned int seed);
