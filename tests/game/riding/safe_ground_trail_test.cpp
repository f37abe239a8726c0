#include "game/riding/safe_ground_trail.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pose = SafeGroundTrail::Pose;

// One stretch of ridden ground: places from x0 to x1 every `step` metres at one slope.
struct Stretch {
  float x0, x1, slope;
};

// Rides the stretches in order at about 9 m/s (a place a metre and a little over a tenth
// of a second apart).
SafeGroundTrail ridden(const std::vector<Stretch>& stretches) {
  SafeGroundTrail trail;
  double time = 0.0;
  for (const Stretch& s : stretches) {
    for (float x = s.x0; x <= s.x1 + 1e-3f; x += 1.0f) {
      trail.add({{x, 0.0f}, s.slope, s.slope}, time);
      time += 0.11;
    }
  }
  return trail;
}

TEST(SafeGroundTrailTest, PutsTheBikeARunUpBackOnGroundItCanStartFrom) {
  struct Case {
    const char* what;
    std::vector<Stretch> ground;
    float entryX;
    float expectedX;
  };
  const Case cases[] = {
      // Fell from a kicker's lip into the pit after it: back on the flat, a run-up before.
      {"kicker", {{0, 100, 0}, {101, 110, 25}}, 115, 90},
      // A step climbed at speed 14 m before the fall (no place while the front was up):
      // not at its foot, but where 10 m of flat lie ahead.
      {"step", {{0, 60, 0}, {65, 90, 0}}, 86, 50},
      // A steep ramp just ahead of the place a run-up back: from before the ramp.
      {"ramp", {{0, 40, 0}, {41, 60, 30}, {61, 80, 0}}, 70, 30},
      // Nothing a run-up back starts gently: the newest place a run-up back.
      {"all steep", {{0, 60, 30}}, 60, 35},
      // Flat ground far back is not worth most of the level: looked for only so far.
      {"far back", {{0, 20, 0}, {21, 100, 30}}, 100, 75},
      // Nothing lies a run-up back: the oldest place.
      {"short", {{0, 10, 0}}, 12, 0},
  };
  for (const Case& c : cases) {
    const auto at = ridden(c.ground).startBefore(c.entryX);
    ASSERT_TRUE(at.has_value()) << c.what;
    EXPECT_FLOAT_EQ(at->position.x, c.expectedX) << c.what;
  }
}

TEST(SafeGroundTrailTest, KeepsTheNewestPlacesApartInTimeAndDistance) {
  SafeGroundTrail trail;
  EXPECT_FALSE(trail.newest().has_value());
  EXPECT_FALSE(trail.startBefore(10.0f).has_value());

  // Standing still, or two places in one tenth of a second: one place.
  trail.add({{5.0f, 0.0f}, 0.0f, 0.0f}, 0.0);
  trail.add({{7.0f, 0.0f}, 0.0f, 0.0f}, 0.05);
  trail.add({{5.1f, 0.0f}, 0.0f, 0.0f}, 1.0);
  EXPECT_FLOAT_EQ(trail.newest()->position.x, 5.0f);
  EXPECT_FLOAT_EQ(trail.startBefore(100.0f)->position.x, 5.0f);

  // A long ride keeps only the last places: the oldest left is a ring's length back.
  const SafeGroundTrail long_ride = ridden({{0, 499, 0}});
  EXPECT_FLOAT_EQ(long_ride.newest()->position.x, 499.0f);
  EXPECT_FLOAT_EQ(long_ride.startBefore(10.0f)->position.x, 500.0f - SafeGroundTrail::kCapacity);

  trail.clear();
  EXPECT_TRUE(trail.empty());
}

}  // namespace
