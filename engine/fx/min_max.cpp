/*
 * Turns random numbers from the caller into a start colour by mode, and overwrites alpha in just
 * the fields that mode reads, leaving the others as they were.
 */
#include "engine/fx/min_max.h"

Color MinMaxGradient::evaluate(float r1, float r2, float r3, float r4) const {
  switch (mode) {
    case MinMaxGradientMode::Color: return color;
    case MinMaxGradientMode::TwoColors: return Color::lerp(colorMin, colorMax, r1);
    case MinMaxGradientMode::RandomColor:
      return {mathf::lerp(colorMin.r, colorMax.r, r1), mathf::lerp(colorMin.g, colorMax.g, r2),
              mathf::lerp(colorMin.b, colorMax.b, r3), mathf::lerp(colorMin.a, colorMax.a, r4)};
    case MinMaxGradientMode::Gradient: return gradient.evaluate(r1);
    // Both gradients are read at the same time r1, so r2 only shifts the mix between them.
    case MinMaxGradientMode::TwoGradients: return Color::lerp(gradientMin.evaluate(r1), gradientMax.evaluate(r1), r2);
  }
  // Reached only if mode holds a value outside the enumerators.
  return color;
}

void MinMaxGradient::setAlpha(float alpha) {
  switch (mode) {
    case MinMaxGradientMode::Color: color.a = alpha; break;
    case MinMaxGradientMode::TwoColors:
    case MinMaxGradientMode::RandomColor:
      colorMin.a = alpha;
      colorMax.a = alpha;
      break;
    case MinMaxGradientMode::Gradient: gradient.setAllAlpha(alpha); break;
    case MinMaxGradientMode::TwoGradients:
      gradientMin.setAllAlpha(alpha);
      gradientMax.setAllAlpha(alpha);
      break;
  }
}
