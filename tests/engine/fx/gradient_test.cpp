/*
 * Checks how gradients blend between keys and how the min/max wrappers turn random draws into a
 * colour or a number. The caller passes those draws to evaluate(), so fixed inputs give exact
 * results here.
 */
#include "engine/fx/gradient.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/fx/min_max.h"

TEST(Gradient, BlendsBetweenSortedKeysAndHoldsTheEnds) {
  // Colour keys are given out of order on purpose. Alpha stays 1 until 0.25 and falls to 0 at
  // 0.75, so it is 0.5 halfway.
  const std::array<GradientColorKey, 2> colors{{{Color{0, 0, 1, 1}, 1.0f}, {Color{1, 0, 0, 1}, 0.0f}}};
  const std::array<GradientAlphaKey, 2> alphas{{{1.0f, 0.25f}, {0.0f, 0.75f}}};
  const Gradient g(colors, alphas);
  EXPECT_EQ(g.colorKeys()[0].time, 0.0f);  // sorted
  const Color mid = g.evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_FLOAT_EQ(g.evaluate(0.1f).a, 1.0f);
  EXPECT_FLOAT_EQ(g.evaluate(2.0f).a, 0.0f);
  EXPECT_EQ(Gradient().evaluate(0.3f), Color::white());
}

TEST(MinMaxGradient, SetAlphaReachesWhateverTheModeDrawsFrom) {
  const std::array<GradientColorKey, 1> colors{{{Color{1, 1, 0, 1}, 0.0f}}};
  const std::array<GradientAlphaKey, 2> alphas{{{1.0f, 0.0f}, {0.5f, 1.0f}}};
  for (MinMaxGradientMode mode :
       {MinMaxGradientMode::Color, MinMaxGradientMode::TwoColors, MinMaxGradientMode::RandomColor,
        MinMaxGradientMode::Gradient, MinMaxGradientMode::TwoGradients}) {
    MinMaxGradient g;
    g.mode = mode;
    // Alpha runs from 1 to 0.5 here, so getting 60/256 at 0, 0.5 and 1 shows that setAlpha
    // replaced it along the whole gradient.
    g.gradient = g.gradientMin = g.gradientMax = Gradient(colors, alphas);
    g.setAlpha(60.0f / 256.0f);
    for (float r : {0.0f, 0.5f, 1.0f}) {
      EXPECT_FLOAT_EQ(g.evaluate(r, r, r, r).a, 60.0f / 256.0f) << static_cast<int>(mode);
    }
  }
}

TEST(MinMaxGradient, RandomModesStayBetweenTheirColours) {
  MinMaxGradient g;
  g.colorMin = {0.2f, 0.0f, 0.0f, 1.0f};
  g.colorMax = {0.4f, 1.0f, 0.0f, 1.0f};
  g.mode = MinMaxGradientMode::TwoColors;
  const Color two = g.evaluate(0.5f, 0.0f, 0.0f, 0.0f);
  // One draw moves all channels together: red is 0.2 + 0.5 * 0.2 = 0.3, and green is 0.5 although
  // the second argument is 0.
  EXPECT_FLOAT_EQ(two.r, 0.3f);
  EXPECT_FLOAT_EQ(two.g, 0.5f);
  g.mode = MinMaxGradientMode::RandomColor;
  const Color each = g.evaluate(1.0f, 0.0f, 0.0f, 0.0f);  // channels picked apart
  // Here the first draw picks red and the second picks green, so red reaches its maximum while
  // green stays at its minimum.
  EXPECT_FLOAT_EQ(each.r, 0.4f);
  EXPECT_FLOAT_EQ(each.g, 0.0f);
  EXPECT_FLOAT_EQ(MinMaxCurve::between(2.0f, 4.0f).evaluate(0.5f), 3.0f);
  EXPECT_FLOAT_EQ(MinMaxCurve::of(7.0f).evaluate(0.9f), 7.0f);
}
