#pragma once

// The engine's random source: one seedable generator for the whole game, so tests and
// headless runs repeat exactly under a fixed seed.

#include <cstdint>

class Random {
 public:
  static void seed(std::uint32_t value);
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();
};
