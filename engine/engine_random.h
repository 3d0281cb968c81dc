// The engine's one random generator as plain functions. Quarn_Impl's
// Random_* operations are these; the tests' fake engine calls them too, so
// a test draws exactly the numbers the game would, and pins how many draws
// an operation makes with Quarn_RandomDraws and Quarn_RandomState
// (engine/quarn_wiring.h).
//
//   EngineRandomSetState(99);                 // as Random_Seed(99)
//   int r = EngineRandomInt(0, 255);          // what quarn->Random_Int gives
//   Quarn_RandomState() == EngineRandomStateAfter(99, 1)
//
// What it does NOT do: no seeding from a clock (Quarn_Impl::Random_Seed
// does that) and no lock: the state is the main thread's.
#pragma once

#include <cstdint>

// Sets the state as a seed does (the draw counter starts again at 0).
void EngineRandomSetState(std::uint32_t state);
// The state `draws` draws after `state` (each Int or Float draw is one step).
std::uint32_t EngineRandomStateAfter(std::uint32_t state, int draws);
int EngineRandomInt(int min, int max);
float EngineRandomFloat(float min, float max);
