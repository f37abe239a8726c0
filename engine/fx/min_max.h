#pragma once

// Particle settings that are either one value or picked at random per use.
//
// MinMaxCurve scene data: a number (Constant), or {"min": a, "max": b} (TwoConstants),
// or {"constant": c}.
// MinMaxGradient scene data: a colour (Color), or
//   {"mode": "TwoColors" | "RandomColor", "min": colour, "max": colour},
//   {"mode": "Gradient", "gradient": gradient},
//   {"mode": "TwoGradients", "min": gradient, "max": gradient}.

#include <algorithm>

#include "engine/core/math.h"
#include "engine/fx/gradient.h"

enum class MinMaxCurveMode { Constant = 0, TwoConstants = 1 };

struct MinMaxCurve {
  MinMaxCurveMode mode = MinMaxCurveMode::Constant;
  float constant = 0.0f;
  float constantMin = 0.0f;
  float constantMax = 0.0f;

  static constexpr MinMaxCurve of(float value) { return {MinMaxCurveMode::Constant, value, value, value}; }
  static constexpr MinMaxCurve between(float lo, float hi) { return {MinMaxCurveMode::TwoConstants, hi, lo, hi}; }

  // The value for `random` in [0, 1]: the constant, or min + (max - min) * random.
  float evaluate(float random) const {
    return mode == MinMaxCurveMode::Constant ? constant : constantMin + (constantMax - constantMin) * random;
  }
  float maxValue() const { return mode == MinMaxCurveMode::Constant ? constant : std::max(constantMin, constantMax); }
  constexpr bool operator==(const MinMaxCurve&) const = default;
};

// Start colours:
//   Color: `color`;
//   TwoColors: one blend between colorMin and colorMax (one random for all channels);
//   RandomColor: every channel picked on its own between colorMin and colorMax;
//   Gradient: `gradient` at a random time;
//   TwoGradients: a random blend (r2) of gradientMin and gradientMax at one random
//   time (r1).
enum class MinMaxGradientMode { Color = 0, TwoColors = 1, RandomColor = 2, Gradient = 3, TwoGradients = 4 };

struct MinMaxGradient {
  MinMaxGradientMode mode = MinMaxGradientMode::Color;
  Color color;
  Color colorMin;
  Color colorMax;
  Gradient gradient;
  Gradient gradientMin;
  Gradient gradientMax;

  static MinMaxGradient of(Color c) {
    MinMaxGradient g;
    g.color = c;
    return g;
  }

  // A colour for the given randoms in [0, 1] (r1 drives the blend or time; r2..r4 the
  // extra channels of RandomColor).
  Color evaluate(float r1, float r2, float r3, float r4) const;
  // Sets the alpha of whatever this mode draws from: the colour, both colours, or
  // every alpha key of the gradient(s).
  void setAlpha(float alpha);
  bool operator==(const MinMaxGradient&) const = default;
};
