// The engine's random generator: one linear congruential state for the whole
// process (not per engine object); every draw anywhere advances it, so a run
// is repeatable only as a whole. A counter of the values handed out since the
// last seed lets tools that replay a run check that it drew the same numbers.
#include <chrono>
#include <cstdint>
#include <utility>

#include "engine/engine_random.h"
#include "engine/lcg.h"
#include "engine/quarn_impl.h"
#include "engine/quarn_wiring.h"
#include "platform/clock.h"

namespace {

std::uint32_t g_random_state = 0;
std::uint64_t g_random_draws = 0;

std::uint32_t Advance() {
  ++g_random_draws;
  return LcgAdvance(g_random_state);
}

}  // namespace

std::uint32_t Quarn_RandomState() { return g_random_state; }
std::uint64_t Quarn_RandomDraws() { return g_random_draws; }

void EngineRandomSetState(std::uint32_t state) {
  g_random_draws = 0;
  g_random_state = state;
}

std::uint32_t EngineRandomStateAfter(std::uint32_t state, int draws) {
  for (int i = 0; i < draws; ++i) LcgAdvance(state);
  return state;
}

int EngineRandomInt(int min, int max) {
  if (min > max) std::swap(min, max);
  const std::uint32_t s = Advance();
  const std::uint32_t r = (s >> 15) ^ s;
  // The span in unsigned arithmetic: max - min + 1 cannot overflow here, and
  // over the full int range it wraps to 0, where every value is allowed.
  const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u;
  const std::uint32_t offset = span == 0 ? r : r % span;
  return static_cast<int>(static_cast<std::uint32_t>(min) + offset);
}

float EngineRandomFloat(float min, float max) {
  if (min > max) std::swap(min, max);
  const std::uint32_t s = Advance();
  // Single precision throughout; 65535 * this factor is exactly 1.
  constexpr float kInv65535 = 1.0f / 65535.0f;
  const float unit = static_cast<float>(s >> 16) * kInv65535;
  return unit * (max - min) + min;
}

void Quarn_Impl::Random_Seed(int seed) {
  if (seed != 0) {
    EngineRandomSetState(static_cast<std::uint32_t>(seed));
  } else if (platform.clock) {
    EngineRandomSetState(platform.clock->Milliseconds());
  } else {
    EngineRandomSetState(static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
  }
}

int Quarn_Impl::Random_Int(int min, int max) { return EngineRandomInt(min, max); }

float Quarn_Impl::Random_Float(float min, float max) { return EngineRandomFloat(min, max); }
