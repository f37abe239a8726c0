// Handling figures on the long flat ground: top speed on two wheels and in a feathered
// wheelie, and how fast holding rotate counter-clockwise lifts the front at any speed.
// BIKEGAME_PRINT_HANDLING=1 prints them.

#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/physics/rigidbody2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "tests/game/riding/riding_test_support.h"

namespace {

class HandlingFiguresTest : public FlatTrackTest {
 protected:
  static bool printing() { return std::getenv("BIKEGAME_PRINT_HANDLING") != nullptr; }

  struct Ride {
    float topSpeed = 0.0f;
    float distance = 0.0f;
    float meanPitch = 0.0f;
    bool crashed = false;
  };

  // From rest, accelerate for `seconds`; with a target pitch, feather rotate
  // counter-clockwise (pressed below it, let go above it, each for at least `minHold`).
  Ride ride(float seconds, float targetPitch = 0.0f, float minHold = 0.1f) {
    loadFlatTrack();
    GlobalValuesManager::isSpeedUp = true;
    const float startX = bike->BodyPosition().x;
    Ride r;
    bool pressing = false;
    float sinceChange = minHold;
    double pitchSum = 0.0;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      sinceChange += 1.0f / 60.0f;
      const bool want = targetPitch > 0.0f && bike->BikePitchAngle() < targetPitch;
      if (want != pressing && sinceChange >= minHold) {
        pressing = want;
        sinceChange = 0.0f;
      }
      GlobalValuesManager::IsRotatingCCW = pressing;
      frame();
      r.topSpeed = std::max(r.topSpeed, bike->Velocity());
      pitchSum += bike->BikePitchAngle();
      r.crashed = r.crashed || bike->BikePitchAngle() > 100.0f || GlobalValuesManager::isGameOver;
    }
    GlobalValuesManager::IsRotatingCCW = false;
    GlobalValuesManager::isSpeedUp = false;
    r.distance = bike->BodyPosition().x - startX;
    r.meanPitch = static_cast<float>(pitchSum / frames);
    return r;
  }

  // Rides up to `speed` on two wheels (kTopSpeed: for 8 s, at the speed limit), keeping
  // the throttle on.
  static constexpr float kTopSpeed = 1000.0f;
  void rideTo(float speed) {
    loadFlatTrack();
    GlobalValuesManager::isSpeedUp = true;
    if (speed >= kTopSpeed) {
      run(8.0f);
    } else {
      for (int i = 0; i < 20 * 60 && bike->Velocity() < speed; ++i) frame();
    }
  }

  // Rides up to `speed`, then holds rotate counter-clockwise (with the throttle): the
  // pitch reached after `holdSeconds`.
  float liftAt(float speed, float holdSeconds) {
    rideTo(speed);
    GlobalValuesManager::IsRotatingCCW = true;
    float steepest = 0.0f;
    for (int i = 0; i < static_cast<int>(holdSeconds * 60.0f); ++i) {
      frame();
      steepest = std::max(steepest, bike->BikePitchAngle());
    }
    GlobalValuesManager::IsRotatingCCW = false;
    GlobalValuesManager::isSpeedUp = false;
    return steepest;
  }
};

TEST_F(HandlingFiguresTest, AWheelieIsNoFasterThanRidingOnBothWheels) {
  const Ride flat = ride(10.0f);
  if (printing()) std::cout << "two wheels: top " << flat.topSpeed << " m/s, " << flat.distance << " m in 10 s\n";
  for (float pitch : {30.0f, 45.0f, 60.0f, 75.0f}) {
    SCOPED_TRACE(pitch);
    const Ride wheelie = ride(10.0f, pitch);
    if (printing())
      std::cout << "wheelie at " << pitch << " deg (mean " << wheelie.meanPitch << "): top " << wheelie.topSpeed
                << " m/s, " << wheelie.distance << " m in 10 s" << (wheelie.crashed ? ", crashed" : "") << "\n";
    if (wheelie.crashed) continue;
    EXPECT_LE(wheelie.topSpeed, flat.topSpeed * 1.05f);
    EXPECT_LE(wheelie.distance, flat.distance * 1.05f);
  }
}

TEST_F(HandlingFiguresTest, HoldingRotateCounterClockwiseRaisesAWheelieAtAnySpeed) {
  // Up to the speed limit and at it, where the governor holding the speed keeps the
  // motor's pull and so its turn on the body.
  for (float speed : {0.0f, 5.0f, 10.0f, 15.0f, 19.5f, kTopSpeed}) {
    SCOPED_TRACE(speed);
    const float pitch = liftAt(speed, 0.6f);
    if (printing()) std::cout << "at " << (speed >= kTopSpeed ? "top" : std::to_string(speed)) << " m/s: " << pitch
                              << " deg after 0.6 s of rotate counter-clockwise\n";
    EXPECT_GE(pitch, 25.0f);
  }
}

TEST_F(HandlingFiguresTest, TapsHoldAWheelie) {
  // A tap (0.2 s) whenever the nose has sunk below 40 degrees, at most one every 0.3 s.
  for (float speed : {8.0f, 15.0f, kTopSpeed}) {
    SCOPED_TRACE(speed);
    rideTo(speed);
    float sinceTap = 1.0f, up = 0.0f, longestUp = 0.0f;
    bool crashed = false;
    GlobalValuesManager::IsRotatingCCW = true;  // the first press lifts it
    run(0.5f);
    GlobalValuesManager::IsRotatingCCW = false;
    for (int i = 0; i < 4 * 60; ++i) {
      sinceTap += 1.0f / 60.0f;
      if (sinceTap >= 0.3f && bike->BikePitchAngle() < 40.0f) sinceTap = 0.0f;
      GlobalValuesManager::IsRotatingCCW = sinceTap < 0.2f;
      frame();
      up = bike->IsFrontTouchingGround() ? 0.0f : up + 1.0f / 60.0f;
      longestUp = std::max(longestUp, up);
      crashed = crashed || bike->BikePitchAngle() > 90.0f || GlobalValuesManager::isGameOver;
    }
    GlobalValuesManager::IsRotatingCCW = false;
    if (printing()) std::cout << "taps at " << speed << ": front up " << longestUp << " s of 4\n";
    EXPECT_GE(longestUp, 1.5f);
    EXPECT_FALSE(crashed);
  }
}

}  // namespace
