// TestTrack driven through the global control flags, as the on-screen buttons do.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class RidingScenarioTest : public TestTrackTest {
 protected:
  void SetUp() override {
    TestTrackTest::SetUp();
    run(1.0f);
  }

  // Moves the whole rig (bike and rider) and lets the physics take it over.
  void placeRig(Vec2 position, float bikeAngle = 0.0f) {
    controller->transform()->setPosition({position.x, position.y, 0.0f});
    bike->transform()->setRotation(bikeAngle);
    Physics2D::syncTransforms();
    for (Rigidbody2D* body : {bike->BikeBody.get(), bike->FrontWheelBody.get(), bike->BackWheelBody.get()}) {
      body->setVelocity({});
      body->setAngularVelocity(0.0f);
    }
    character->StopMovement();
  }

  // High in the air, holding one rotation key from a fresh TestTrack: the degrees turned
  // in `seconds` (counter-clockwise positive, whole turns counted) and the time the first
  // full turn took (a negative value when none was made). `directTurn` false switches
  // the direct air rotation off.
  struct AirTurn {
    float degrees = 0.0f;
    float fullTurnSeconds = -1.0f;
  };
  AirTurn airTurn(float seconds, bool counterClockwise, bool directTurn = true) {
    SetUp();
    if (!directTurn) {
      auto config = bike->Config->ShallowCopy();  // the shared record stays as loaded
      config->BikeMoveRotation = 0.0f;
      bike->Config = config;
    }
    placeRig({0.0f, 60.0f}, 1.0f);
    run(0.1f);
    bool& key = counterClockwise ? GlobalValuesManager::IsRotatingCCW : GlobalValuesManager::IsRotatingCW;
    key = true;
    AirTurn turn;
    float last = bike->BodyAngle();
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 1; i <= frames; ++i) {
      run(1.0f / 60.0f);
      turn.degrees += mathf::deltaAngle(last, bike->BodyAngle());
      last = bike->BodyAngle();
      if (turn.fullTurnSeconds < 0.0f && std::fabs(turn.degrees) >= 360.0f) turn.fullTurnSeconds = i / 60.0f;
    }
    key = false;
    return turn;
  }
};

TEST_F(RidingScenarioTest, HoldingAccelerateDrivesForwardNeverAboveTheSpeedLimit) {
  GlobalValuesManager::isSpeedUp = true;
  const float limit = bike->configMaxVelocity;
  float fastest = 0.0f;
  while (bike->BodyPosition().x < 26.0f && Time::time() < 10.0) {
    run(1.0f / 60.0f);
    fastest = std::max(fastest, bike->Velocity());
  }
  EXPECT_GT(bike->BodyPosition().x, 26.0f);
  EXPECT_LT(Time::time(), 5.0);
  EXPECT_GT(fastest, 0.9f * limit);
  EXPECT_LE(fastest, limit + 0.5f);  // the motor stops at the limit; momentum carries a step past
  EXPECT_TRUE(character->IsConnectedToBike());
}

TEST_F(RidingScenarioTest, BrakingBringsTheBikeToRest) {
  GlobalValuesManager::isSpeedUp = true;
  run(1.2f);
  ASSERT_GT(bike->Velocity(), 8.0f);
  GlobalValuesManager::isSpeedUp = false;
  GlobalValuesManager::IsBraking = true;
  run(3.0f);
  EXPECT_LT(bike->Velocity(), 0.3f);
  const float x = bike->BodyPosition().x;
  run(1.0f);
  EXPECT_NEAR(bike->BodyPosition().x, x, 0.1f);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(RidingScenarioTest, ClimbsTheTwentyFiveDegreeRampFromRest) {
  placeRig({24.0f, 0.95f});
  run(0.5f);
  GlobalValuesManager::isSpeedUp = true;
  while (bike->BodyPosition().x < 41.0f && Time::time() < 10.0) run(1.0f / 60.0f);
  EXPECT_LT(Time::time(), 6.0);
  EXPECT_GT(bike->BodyPosition().y, 4.5f);  // on top of the ramp
  EXPECT_TRUE(character->IsConnectedToBike());
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(RidingScenarioTest, AccelerationHoldsAWheelieWithoutFlippingOver) {
  GlobalValuesManager::isSpeedUp = true;
  float steepest = 0.0f;
  for (int i = 0; i < 90; ++i) {
    run(1.0f / 60.0f);
    steepest = std::max(steepest, bike->BikePitchAngle());
  }
  EXPECT_GT(steepest, 10.0f);
  EXPECT_LT(steepest, 50.0f);  // roll-over protection holds it
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(RidingScenarioTest, AFullFlipInTheAirTakesAboutASecondOfHolding) {
  Log::Capture log;
  const AirTurn backward = airTurn(2.0f, true);
  EXPECT_GE(backward.fullTurnSeconds, 0.8f);
  EXPECT_LE(backward.fullTurnSeconds, 1.5f);
  EXPECT_EQ(log.count("向后翻滚一周"), 1);

  const AirTurn forward = airTurn(2.0f, false);
  EXPECT_LT(forward.degrees, 0.0f);
  EXPECT_GE(forward.fullTurnSeconds, 0.8f);
  EXPECT_LE(forward.fullTurnSeconds, 1.5f);

  // Most of the turn is the direct rotation, on top of what the torque alone turns.
  const float withDirectTurn = airTurn(1.0f, true).degrees;
  const float directRate = bike->Config->BikeMoveRotation;
  const float torqueOnly = airTurn(1.0f, true, false).degrees;
  EXPECT_GT(torqueOnly, 20.0f);
  EXPECT_NEAR(withDirectTurn - torqueOnly, directRate, 0.25f * directRate);
}

TEST_F(RidingScenarioTest, LandingOnTheHeadRaisesGameOverOnceAndThrowsTheRiderOff) {
  Log::Capture log;
  placeRig({0.0f, 4.5f}, 180.0f);
  int gameOverFrames = 0;
  for (int i = 0; i < 150; ++i) {
    run(1.0f / 60.0f);
    if (GlobalValuesManager::isGameOver) {
      // The level controller answers on its next frame: screen up, flag handled.
      ++gameOverFrames;
      GlobalValuesManager::isGameOver = false;
      GlobalValuesManager::isOverPanelShow = true;
    }
  }
  EXPECT_EQ(gameOverFrames, 1);
  EXPECT_EQ(log.count("撞到头了"), 1);
  EXPECT_FALSE(character->IsConnectedToBike());
  EXPECT_FLOAT_EQ(character->TorsoBody->mass(), Character::kLooseTorsoMass);
}

TEST_F(RidingScenarioTest, ContinueAfterACrashRidesOn) {
  placeRig({0.0f, 4.5f}, 180.0f);
  run(2.0f);
  ASSERT_TRUE(GlobalValuesManager::isGameOver);
  GlobalValuesManager::isOverPanelShow = true;
  controller->ContinueGame();
  GlobalValuesManager::isGameOver = false;
  GlobalValuesManager::isOverPanelShow = false;
  run(1.0f);
  EXPECT_TRUE(character->IsConnectedToBike());
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
  const float x = bike->BodyPosition().x;
  GlobalValuesManager::isSpeedUp = true;
  run(1.5f);
  EXPECT_GT(bike->BodyPosition().x, x + 5.0f);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

// Handling on the long flat ground: what rotate counter-clockwise does from rest, at
// speed and in a wheelie, and landings from a drop.
class HandlingTest : public FlatTrackTest {
 protected:
  // From a fresh rest: accelerate for `seconds`, then keep accelerating.
  void rideUp(float seconds) {
    loadFlatTrack();
    GlobalValuesManager::isSpeedUp = true;
    run(seconds);
  }

  // Seconds of holding rotate counter-clockwise until the bike has turned past vertical
  // (or the head struck), at most `limit`; `limit` when it never does.
  float secondsToLoopOver(float limit) {
    GlobalValuesManager::IsRotatingCCW = true;
    float turned = 0.0f;
    float last = bike->BodyAngle();
    float seconds = 0.0f;
    while (seconds < limit && turned <= 90.0f && !GlobalValuesManager::isGameOver) {
      frame();
      seconds += 1.0f / 60.0f;
      turned += mathf::deltaAngle(last, bike->BodyAngle());
      last = bike->BodyAngle();
    }
    GlobalValuesManager::IsRotatingCCW = false;
    return seconds;
  }

  // A player feathering the key: presses while the bike is below `targetPitch` and lets go
  // above it, never pressing or letting go for less than `minHold` seconds. Returns the
  // longest stretch with the front wheel in the air within `seconds`; `crashed` is set if
  // the bike went past vertical or the head struck.
  float featherWheelie(float targetPitch, float minHold, float seconds, bool& crashed) {
    bool pressing = false;
    float sinceChange = minHold;
    float up = 0.0f;
    float longestUp = 0.0f;
    crashed = false;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      sinceChange += 1.0f / 60.0f;
      const bool want = bike->BikePitchAngle() < targetPitch;
      if (want != pressing && sinceChange >= minHold) {
        pressing = want;
        sinceChange = 0.0f;
      }
      GlobalValuesManager::IsRotatingCCW = pressing;
      frame();
      up = bike->IsFrontTouchingGround() ? 0.0f : up + 1.0f / 60.0f;
      longestUp = std::max(longestUp, up);
      crashed = crashed || bike->BikePitchAngle() > 90.0f || GlobalValuesManager::isGameOver;
    }
    GlobalValuesManager::IsRotatingCCW = false;
    return longestUp;
  }

  // The whole rig `height` above its resting place, moving at `velocity`, turned `angle`.
  void dropRig(float height, Vec2 velocity, float angle) {
    const Vec3 at = controller->transform()->position();
    controller->transform()->setPosition({at.x, at.y + height, 0.0f});
    bike->transform()->setRotation(angle);
    Physics2D::syncTransforms();
    for (Rigidbody2D* body :
         {bike->BikeBody.get(), bike->FrontWheelBody.get(), bike->BackWheelBody.get(), character->HeadBody.get(),
          character->TorsoBody.get(), character->UpperArmBody.get(), character->LowerArmBody.get(),
          character->UpperLegBody.get(), character->LowerLegBody.get()}) {
      body->setVelocity(velocity);
      body->setAngularVelocity(0.0f);
    }
  }
};

TEST_F(HandlingTest, HoldingRotateCounterClockwiseFromRestDoesNotThrowTheBikeOver) {
  GlobalValuesManager::IsRotatingCCW = true;
  float steepest = 0.0f;
  for (int i = 0; i < 5 * 60; ++i) {
    frame();
    steepest = std::max(steepest, bike->BikePitchAngle());
  }
  EXPECT_LT(steepest, 45.0f);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);

  GlobalValuesManager::IsRotatingCCW = false;
  run(3.0f);
  EXPECT_NEAR(bike->BikePitchAngle(), 0.0f, 5.0f);
  EXPECT_TRUE(bike->IsFrontTouchingGround());
  EXPECT_TRUE(bike->IsBackTouchingGround());
  EXPECT_TRUE(character->IsConnectedToBike());
}

TEST_F(HandlingTest, AWheelieAtSpeedHoldsForThreeSecondsOfFeathering) {
  for (float rideSeconds : {0.8f, 1.2f, 1.6f}) {
    SCOPED_TRACE(rideSeconds);
    rideUp(rideSeconds);
    ASSERT_GT(bike->Velocity(), 7.0f);
    bool crashed = false;
    EXPECT_GE(featherWheelie(45.0f, 0.25f, 3.5f, crashed), 3.0f);
    EXPECT_FALSE(crashed);
    EXPECT_TRUE(character->IsConnectedToBike());
  }
}

TEST_F(HandlingTest, HoldingRotateCounterClockwiseAtSpeedLoopsTheBikeOverAfterAboutASecond) {
  // 8 s: at the speed limit, where the governor keeps the motor's pull.
  for (float rideSeconds : {1.0f, 1.3f, 8.0f}) {
    SCOPED_TRACE(rideSeconds);
    rideUp(rideSeconds);
    ASSERT_GT(bike->Velocity(), 8.0f);
    const float seconds = secondsToLoopOver(3.0f);
    if (std::getenv("BIKEGAME_PRINT_HANDLING") != nullptr) std::cout << "loop over after " << seconds << " s\n";
    EXPECT_GE(seconds, 0.8f);
    EXPECT_LE(seconds, 2.0f);
  }
}

TEST_F(HandlingTest, AShortPressAtSpeedLiftsTheFrontAndLettingGoBringsItBack) {
  // Shorter than the loop-over time: the wheelie that follows must not carry on over,
  // also when the back wheel skips off the ground as the roll-over protection stops it.
  for (float rideSeconds : {0.6f, 0.8f, 1.0f, 1.2f}) {
    for (float pressSeconds : {0.4f, 0.6f}) {
      SCOPED_TRACE(testing::Message() << rideSeconds << " s of riding, " << pressSeconds << " s of pressing");
      rideUp(rideSeconds);
      float steepest = 0.0f;
      for (int i = 0; i < 3 * 60; ++i) {
        GlobalValuesManager::IsRotatingCCW = i < static_cast<int>(pressSeconds * 60.0f);
        frame();
        steepest = std::max(steepest, bike->BikePitchAngle());
        ASSERT_GT(bike->BikePitchAngle(), -60.0f);
      }
      EXPECT_GT(steepest, 20.0f);
      EXPECT_LT(steepest, 85.0f);
      EXPECT_FALSE(GlobalValuesManager::isGameOver);
    }
  }
}

TEST_F(HandlingTest, LandingOnBothWheelsFromThreeMetresKeepsTheRiderOn) {
  for (float speed : {0.0f, 5.0f, 10.0f, 15.0f, 20.0f}) {
    for (float angle : {-8.0f, 0.0f, 8.0f}) {
      SCOPED_TRACE(testing::Message() << speed << " m/s, " << angle << " degrees");
      loadFlatTrack();
      dropRig(3.0f, {speed, 0.0f}, angle);
      for (int i = 0; i < 150; ++i) {
        frame();
        if (!character->IsConnectedToBike()) break;
      }
      EXPECT_TRUE(character->IsConnectedToBike());
      EXPECT_FALSE(GlobalValuesManager::isGameOver);
      EXPECT_TRUE(bike->IsFrontTouchingGround());
      EXPECT_TRUE(bike->IsBackTouchingGround());
      EXPECT_NEAR(bike->BikePitchAngle(), 0.0f, 5.0f);
    }
  }
}
}  // namespace
