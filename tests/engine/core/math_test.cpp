/*
 * Checks that angles in degrees wrap into [0, 360) and that the difference between two angles is
 * signed and takes the shorter way round.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace {

TEST(MathTest, NormalizeDegreesLandsInOneTurn) {
  const std::pair<float, float> cases[] = {
      {0.0f, 0.0f},      {359.5f, 359.5f}, {360.0f, 0.0f},    {361.0f, 1.0f},     {719.0f, 359.0f},
      {720.0f, 0.0f},    {-1.0f, 359.0f},  {-360.0f, 0.0f},   {-361.0f, 359.0f},  {-1e-8f, 0.0f},
      {1080.5f, 0.5f},   {-725.0f, 355.0f},
  };
  for (const auto& [in, out] : cases) {
    const float r = mathf::normalizeDegrees(in);
    EXPECT_NEAR(r, out, 1e-3f) << in;
    EXPECT_GE(r, 0.0f) << in;
    // Guards the -1e-8f case: adding 360 rounds to exactly 360.0f, outside the range.
    EXPECT_LT(r, 360.0f) << in;
  }
}

TEST(MathTest, DeltaAngleTakesTheShortWay) {
  EXPECT_FLOAT_EQ(mathf::deltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(mathf::deltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(mathf::deltaAngle(0.0f, 180.0f), 180.0f);
}

}  // namespace
