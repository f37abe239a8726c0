/*
 * Draws integers and floats from one shared Mersenne Twister, built on first use with a fixed
 * seed. Each draw shifts those that follow, until seed() restarts the sequence.
 */
#include "engine/core/random.h"

#include <random>

namespace {
std::mt19937& generator() {
  static std::mt19937 g(0x5eed1234u);
  return g;
}
}  // namespace

void Random::seed(std::uint32_t value) { generator().seed(value); }

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both bounds, hence the minus one: range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
  return d(generator());
}

float Random::value() { return range(0.0f, 1.0f); }
