#pragma once

// A colour ramp over t in [0, 1]: colour keys and alpha keys, each sorted by time and
// blended linearly; before the first key and after the last the end key holds. No
// colour keys means white, no alpha keys means opaque. At most 8 keys of each kind
// (extra keys are dropped when set).
//
// Scene data: {"colorKeys": [{"color": "#RRGGBB", "time": 0}, ...],
//              "alphaKeys": [{"alpha": 1, "time": 0}, ...]}
// A colour key may also be [r, g, b, time] and an alpha key [alpha, time]. Times
// outside 0..1 are clamped.

#include <array>
#include <span>

#include "engine/core/math.h"

struct GradientColorKey {
  Color color;  // alpha ignored
  float time = 0.0f;
  constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
  constexpr bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
 public:
  static constexpr int kMaxKeys = 8;

  Gradient() = default;
  Gradient(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);

  void setKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);
  std::span<const GradientColorKey> colorKeys() const {
    return {colorKeys_.data(), static_cast<std::size_t>(colorCount_)};
  }
  std::span<const GradientAlphaKey> alphaKeys() const {
    return {alphaKeys_.data(), static_cast<std::size_t>(alphaCount_)};
  }
  // Sets the alpha of every alpha key (an opaque gradient gets one key of `alpha`).
  void setAllAlpha(float alpha);

  Color evaluate(float t) const;

  bool operator==(const Gradient& o) const;

 private:
  std::array<GradientColorKey, kMaxKeys> colorKeys_{};
  std::array<GradientAlphaKey, kMaxKeys> alphaKeys_{};
  int colorCount_ = 0;
  int alphaCount_ = 0;
};
