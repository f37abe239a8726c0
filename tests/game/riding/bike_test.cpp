/*
 * Checks the bike's tuning, input setters, flight counting, motor, brakes, suspension colliders,
 * averages and pausing. Most tests of the update stages avoid whole frames: they write the state
 * that a physics step would have left, such as sensor flags, velocities and envelope values, call
 * a single stage through BikeTestAccess, and read the fields, wheel joint or bodies it changed.
 * Nothing refreshes that state between calls, so what one case of a loop leaves behind is what the
 * next one starts from unless it is set again. A few tests use run instead and go through the full
 * frame loop.
 */
#include "game/riding/bike.h"

#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "game/riding/ground_touch_trigger.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class BikeTest : public TestTrackTest {
 protected:
  void SetUp() override {
    TestTrackTest::SetUp();
    run(1.0f);  // settle on the flat start
  }

  // Sets the three sensors as one physics step would have left them.
  void setSensors(bool front, bool back, bool outer) {
    // Tests that use this call an update stage directly instead of run, because real physics steps
    // would replace these values with the actual contacts.
    bike->FrontWheelGroundTouchTrigger->IsTouching = front;
    bike->BackWheelGroundTouchTrigger->IsTouching = back;
    bike->BackWheelOuterGroundTouchTrigger->IsTouching = outer;
  }
};

TEST_F(BikeTest, CreationLoadsTheTuningIntoTheBodies) {
  const BikeConfig& c = *bike->Config;
  EXPECT_FLOAT_EQ(bike->BikeBody->mass(), c.BikeBodyMass);
  EXPECT_FLOAT_EQ(bike->FrontWheelBody->mass(), c.BikeWheelMass);
  EXPECT_FLOAT_EQ(bike->BackWheelBody->gravityScale(), c.BikeGravityScale);
  EXPECT_FLOAT_EQ(bike->configMaxVelocity, c.BikeMaxVelocity);
  EXPECT_FLOAT_EQ(bike->configTorqueForce, c.BikeTorqueForce);
  // At one sample per 0.02 s, ten samples reach back 0.2 s.
  EXPECT_EQ(bike->velocities->Capacity(), 10);
  EXPECT_TRUE(bike->awoken);
  EXPECT_EQ(bike->frontWheelDefaultPos, Vec3(0.85f, -0.45f, 0.0f));
}

TEST_F(BikeTest, AccelerateAndBrakeSettersClearEachOther) {
  bike->IsBraking(true);
  bike->IsSpeedingUp(true);  // the controller's order: braking first, then accelerating
  EXPECT_TRUE(bike->IsSpeedingUp());
  EXPECT_FALSE(bike->IsBraking());

  // Backdating the input by at least five seconds tells a setter that refreshes the time
  // (difference near 0) from one that leaves it alone (difference above 4).
  bike->lastInputTime = -5.0f;
  bike->IsSpeedingUp(true);  // no change: only the input time moves
  EXPECT_TRUE(bike->IsSpeedingUp());
  EXPECT_NEAR(bike->LastInputActionTimeDelta(), 0.0f, 1e-3f);

  bike->IsBraking(true);
  EXPECT_FALSE(bike->IsSpeedingUp());
  bike->lastInputTime = -5.0f;
  bike->IsBraking(false);  // false never touches the input time
  EXPECT_GT(bike->LastInputActionTimeDelta(), 4.0f);
}

TEST_F(BikeTest, RotationSettersPickOneDirectionAndRestartTheAirEnvelope) {
  bike->IsRotatingCW(true);
  EXPECT_EQ(bike->rotationDirection, -1);
  EXPECT_TRUE(bike->rotationInAirASR.On);
  // Moves the envelope well away from zero, so that the restart by the opposite direction can be
  // seen.
  bike->rotationInAirASR.Update(0.2f);
  EXPECT_GT(bike->rotationInAirASR.Value(), 0.5f);

  bike->IsRotatingCCW(true);  // a fresh attack from zero
  EXPECT_FALSE(bike->IsRotatingCW());
  EXPECT_EQ(bike->rotationDirection, 1);
  EXPECT_FLOAT_EQ(bike->rotationInAirASR.Value(), 0.0f);

  // Releasing the active direction ends the envelope's On state as well, which StopAllInput below
  // does not do.
  bike->IsRotatingCCW(false);
  EXPECT_EQ(bike->rotationDirection, 0);
  EXPECT_FALSE(bike->rotationInAirASR.On);

  bike->IsRotatingCW(true);
  bike->StopAllInput();  // flags only: direction and envelope keep their state
  EXPECT_FALSE(bike->IsRotatingCW());
  EXPECT_EQ(bike->rotationDirection, -1);
}

TEST_F(BikeTest, NormalisedRotationTorque) {
  struct Case {
    const char* name;
    bool front, back, outer;
    int direction;
    float envelope;
    float previous;
    float expected;
  };
  // On the ground the direction counts in full and the envelope is ignored, except that clockwise
  // gives nothing while the front wheel touches and the back one does not. In the air the envelope
  // is scaled by 0.8: 0.5 gives 0.4 and 0.25 gives 0.2.
  const Case cases[] = {
      {"ground, clockwise", true, true, false, -1, 0.0f, 0.0f, -1.0f},
      {"ground, clockwise over the front wheel", true, false, true, -1, 0.0f, 0.0f, 0.0f},
      {"ground, counter-clockwise over the front wheel", true, false, false, 1, 0.0f, 0.0f, 1.0f},
      {"air, counter-clockwise", false, false, false, 1, 0.5f, 0.0f, 0.4f},
      {"air, released after clockwise", false, false, false, 0, 0.5f, -0.3f, -0.4f},
      {"air, released after counter-clockwise", false, false, false, 0, 0.25f, 0.3f, 0.2f},
  };
  for (const Case& c : cases) {
    setSensors(c.front, c.back, c.outer);
    // Written directly, because the rotation setters would restart the envelope that the next line
    // sets.
    bike->rotationDirection = c.direction;
    bike->rotationInAirASR.SetPhaseAndValue(InputASR::Phases::Attack, c.envelope);
    // After a release the direction is 0, so the sign comes from the previous torque: with -0.3
    // before and an envelope of 0.5, the result is -0.4.
    bike->nextNormalizedInputTorque = c.previous;
    BikeTestAccess::updateNextTorque(*bike);
    EXPECT_NEAR(bike->nextNormalizedInputTorque, c.expected, 1e-5f) << c.name;
  }
}

TEST_F(BikeTest, BackwardFlipComparesWithTheTakeOffAngle) {
  Log::Capture log;
  setSensors(false, false, false);
  GlobalValuesManager::IsRotatingCCW = true;
  // The take-off angle is the mark to pass. With 355 recorded, 354 is still short of a full turn,
  // while 356 has gone past it and counts as one.
  bike->bikeRotationAngle = 355.0f;
  BikeTestAccess::updateFlight(*bike, 0.02f);  // take-off frame: angle recorded, no test
  EXPECT_TRUE(bike->hasCount);
  EXPECT_FLOAT_EQ(bike->forwardfkRotation, 355.0f);
  bike->bikeRotationAngle = 354.0f;
  BikeTestAccess::updateFlight(*bike, 0.02f);
  EXPECT_EQ(log.count("向后翻滚一周"), 0);
  bike->bikeRotationAngle = 356.0f;
  BikeTestAccess::updateFlight(*bike, 0.02f);
  // A second frame beyond the mark must not log again; hasRotateOneRound blocks it until landing.
  BikeTestAccess::updateFlight(*bike, 0.02f);
  EXPECT_EQ(log.count("向后翻滚一周"), 1);
  EXPECT_TRUE(bike->hasRotateOneRound);

  setSensors(true, true, true);  // landing ends the flight
  BikeTestAccess::updateFlight(*bike, 0.02f);
  EXPECT_FALSE(bike->hasCount);
  EXPECT_FALSE(bike->hasRotateOneRound);
  EXPECT_FLOAT_EQ(bike->flightDuration, 0.0f);
  // Landing moves the flight time over before clearing it: four airborne calls of 0.02 s make 0.08
  // s.
  EXPECT_NEAR(bike->lastFlightDuration, 0.08f, 1e-5f);
}

TEST_F(BikeTest, ForwardFlipCountsOnTheTakeOffFrameToo) {
  Log::Capture log;
  setSensors(false, false, false);
  GlobalValuesManager::IsRotatingCW = true;
  // The angle stays at 175 through both frames, so unlike the backward flip this one needs no
  // movement past a recorded angle. Two calls giving one line shows that it is not logged per
  // frame.
  bike->bikeRotationAngle = 175.0f;
  BikeTestAccess::updateFlight(*bike, 0.02f);
  BikeTestAccess::updateFlight(*bike, 0.02f);
  EXPECT_EQ(log.count("向前翻滚一周"), 1);
}

TEST_F(BikeTest, AirborneSoundOncePerFlightAndNotWhileRotating) {
  struct Case {
    bool rotateHeld;
    int expected;
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    Log::Capture log;
    // A grounded call ends any earlier flight, so the duration checked below starts from zero in
    // both cases.
    setSensors(true, true, true);
    BikeTestAccess::updateFlight(*bike, 0.02f);
    bike->hasLoud = false;
    setSensors(false, false, false);
    GlobalValuesManager::IsRotatingCW = c.rotateHeld;
    bike->bikeRotationAngle = 10.0f;
    // The sound falls due within this time, and the frames that remain would reveal a repeat.
    for (int i = 0; i < 72; ++i) BikeTestAccess::updateFlight(*bike, 1.0f / 60.0f);  // 1.2 s
    EXPECT_EQ(log.count("空中音效"), c.expected) << "rotate held: " << c.rotateHeld;
    EXPECT_NEAR(bike->flightDuration, 1.2f, 1e-3f);
  }
}

TEST_F(BikeTest, ResultScreenMakesTheBikeCountAsGrounded) {
  Log::Capture log;
  GlobalValuesManager::isOverPanelShow = true;
  setSensors(false, false, false);
  GlobalValuesManager::IsRotatingCW = true;
  bike->bikeRotationAngle = 175.0f;
  // The angle and button are those that log a forward flip in flight, and 1.5 s is longer than the
  // airborne sound needs. The silence therefore comes from the bike counting as grounded.
  for (int i = 0; i < 90; ++i) BikeTestAccess::updateFlight(*bike, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bike->flightDuration, 0.0f);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BikeTest, SlopeIsTheSignedWorldAngle) {
  struct Case {
    float rotation;
    float slope;
  };
  // Angles above 180 come back as negative ones: 190 - 360 = -170 and 300 - 360 = -60. Exactly 180
  // stays positive.
  for (const Case c : {Case{190.0f, -170.0f}, Case{180.0f, 180.0f}, Case{30.0f, 30.0f}, Case{300.0f, -60.0f}}) {
    bike->transform()->setRotation(c.rotation);
    EXPECT_NEAR(bike->SlopeInDegrees(), c.slope, 1e-3f) << c.rotation;
    // This variant keeps the sign too: a rotation of 300 gives -60 here as well.
    EXPECT_NEAR(bike->SlopeInDegreesAbsolute(), c.slope, 1e-3f) << c.rotation;
  }
}

TEST_F(BikeTest, StandstillTimerRunsBelowATenthAndResetsWhenMoving) {
  // The second of settling in SetUp already counts as standing still.
  EXPECT_NEAR(bike->StandstillTime(), 1.0f, 0.05f);
  GlobalValuesManager::isSpeedUp = true;
  run(1.0f);
  EXPECT_FLOAT_EQ(bike->StandstillTime(), 0.0f);
}

TEST_F(BikeTest, AboveTheSpeedLimitTheMotorPullsOnlyForAWheelieOnTheGround) {
  // The motor is cut, except while the rider leans back on the ground: then it pulls on
  // under the governor.
  struct Case {
    const char* name;
    bool front, back;
    float lean;  // the normalised rotation input
    bool pulls;
  };
  for (const Case c : {Case{"both wheels down", true, true, 0.0f, false},
                       Case{"both wheels down, leaning forward", true, true, -1.0f, false},
                       Case{"both wheels down, leaning back", true, true, 1.0f, true},
                       Case{"back wheel down, leaning back", false, true, 1.0f, true},
                       Case{"in the air, leaning back", false, false, 1.0f, false}}) {
    SCOPED_TRACE(c.name);
    setSensors(c.front, c.back, false);
    bike->isSpeedingUp = true;
    // With an increment of 200, one pulling update gives 1000 + 200 = 1200. When the motor is cut,
    // twice the increment comes off: 1000 - 400 = 600.
    bike->motorSpeed = 1000.0f;
    bike->nextNormalizedInputTorque = c.lean;
    bike->BikeBody->setVelocity({bike->configMaxVelocity + 5.0f, 0.0f});
    // The motor speed catches up with a faster wheel, so a spinning wheel could hide the change
    // tested here.
    bike->BackWheelBody->setAngularVelocity(0.0f);
    BikeTestAccess::updateSpeed(*bike);
    // This stays false even in the pulling cases: the wheelie is an exception made beside the
    // limit and does not lift it.
    EXPECT_FALSE(bike->MayAccelerate());
    EXPECT_EQ(bike->governed, c.pulls);
    if (c.pulls) {
      EXPECT_FLOAT_EQ(bike->nextMotorSpeedIncrement, bike->configMotorSpeedIncrement);
      EXPECT_FLOAT_EQ(bike->motorSpeed, 1200.0f);
      EXPECT_TRUE(bike->BackWheelJoint->useMotor());
    } else {
      EXPECT_FLOAT_EQ(bike->nextMotorSpeedIncrement, -2.0f * bike->configMotorSpeedIncrement);
      EXPECT_FLOAT_EQ(bike->motorSpeed, 600.0f);
      EXPECT_FALSE(bike->BackWheelJoint->useMotor());
    }
  }
}

TEST_F(BikeTest, RollingBackwardsFastStillLetsTheMotorDrive) {
  setSensors(true, true, false);
  bike->isSpeedingUp = true;
  // The speed is beyond the limit in size but points backwards, so the limit must not cut the
  // drive that would stop the roll.
  bike->BikeBody->setVelocity({-(bike->configMaxVelocity + 5.0f), 0.0f});
  bike->BackWheelBody->setAngularVelocity(0.0f);
  BikeTestAccess::updateSpeed(*bike);
  EXPECT_TRUE(bike->lookingDirectionIsOppositeToVelocity);
  EXPECT_FLOAT_EQ(bike->nextMotorSpeedIncrement, bike->configMotorSpeedIncrement);
  EXPECT_TRUE(bike->BackWheelJoint->useMotor());
  // Motor speed is kept positive for forward drive, while a wheel rolling towards +x turns
  // clockwise, which is negative. The sign therefore flips on the way to the joint.
  EXPECT_FLOAT_EQ(bike->BackWheelJoint->motor().motorSpeed, -bike->motorSpeed);
}

TEST_F(BikeTest, ABikeRearedPastTheVerticalKeepsTheSpeedLimit) {
  // Facing up and back, it faces against its motion, but its back wheel turns forward.
  setSensors(true, true, false);
  bike->isSpeedingUp = true;
  bike->motorSpeed = 1000.0f;
  // At 110 degrees the bike's forward direction has a negative x part (cos 110 is about -0.34),
  // while it still moves towards +x.
  bike->transform()->setRotation(110.0f);
  bike->BikeBody->setVelocity({bike->configMaxVelocity + 5.0f, 0.0f});
  // The negative sign makes the wheel turn forward. This is what separates the case from real
  // backward rolling, where the limit does not apply, so the facing direction alone cannot decide
  // it.
  bike->BackWheelBody->setAngularVelocity(-(bike->configMaxVelocity + 5.0f) / 0.4f);
  BikeTestAccess::updateSpeed(*bike);
  EXPECT_TRUE(bike->lookingDirectionIsOppositeToVelocity);
  EXPECT_FALSE(bike->MayAccelerate());
  EXPECT_FLOAT_EQ(bike->nextMotorSpeedIncrement, -2.0f * bike->configMotorSpeedIncrement);
  EXPECT_FALSE(bike->BackWheelJoint->useMotor());
}

TEST_F(BikeTest, MotorCatchesUpWithAFasterWheel) {
  setSensors(true, true, false);
  bike->isSpeedingUp = true;
  bike->motorSpeed = 1000.0f;
  bike->BikeBody->setVelocity({5.0f, 0.0f});
  // The wheel turns forward at 3000, faster than the motor's 1000. The motor first takes over the
  // wheel's speed and then adds its increment: 3000 + 200 = 3200. Without catching up it would be
  // 1200.
  bike->BackWheelBody->setAngularVelocity(-3000.0f);
  BikeTestAccess::updateSpeed(*bike);
  EXPECT_FLOAT_EQ(bike->motorSpeed, 3200.0f);
  EXPECT_TRUE(bike->BackWheelJoint->useMotor());
  EXPECT_FLOAT_EQ(bike->BackWheelJoint->motor().motorSpeed, -3200.0f);
  EXPECT_FLOAT_EQ(bike->BackWheelJoint->motor().maxMotorTorque, bike->configMaxMotorTorque);
}

TEST_F(BikeTest, NoDriveInTheAir) {
  setSensors(false, false, false);
  bike->isSpeedingUp = true;
  // Starting above zero shows that speed built up earlier is lost in the air although the throttle
  // is still held, and that it ends at zero, not below.
  bike->motorSpeed = 100.0f;
  BikeTestAccess::updateSpeed(*bike);
  EXPECT_FLOAT_EQ(bike->motorSpeed, 0.0f);
  EXPECT_FALSE(bike->BackWheelJoint->useMotor());
}

TEST_F(BikeTest, RollOverProtectionStopsASteepWheelie) {
  struct Case {
    float tilt;
    int direction;
    bool stopped;
  };
  // The protection steps in between 15 and 40 degrees of tilt, and only without counter-clockwise
  // input: a rider who asks for the wheelie keeps it.
  const Case cases[] = {{40.0f, 0, true}, {40.0f, 1, false}, {15.0f, 0, false}};
  for (const Case& c : cases) {
    Transform* root = controller->transform();
    root->setRotation(c.tilt);
    root->setPosition({0.0f, 1.0f, 0.0f});
    // The transform was moved by hand, so the physics bodies have to take over the new pose before
    // the update works with them.
    Physics2D::syncTransforms();
    setSensors(false, true, true);
    bike->nextNormalizedInputTorque = static_cast<float>(c.direction);
    // A backward spin for the protection to remove. Comparing with exactly zero works because a
    // stop sets the angular velocity to zero instead of damping it.
    bike->BikeBody->setAngularVelocity(90.0f);
    BikeTestAccess::updateRotation(*bike);
    EXPECT_EQ(bike->BikeBody->angularVelocity() == 0.0f, c.stopped) << "tilt " << c.tilt << " dir " << c.direction;
  }
}

TEST_F(BikeTest, AngularDragFollowsGroundAndInput) {
  const BikeConfig& config = *bike->Config;
  // The air drag applies only when there is neither ground contact nor rotation input. The later
  // steps bring in one of the two at a time, and each alone restores the normal drag.
  setSensors(false, false, false);
  bike->nextNormalizedInputTorque = 0.0f;
  BikeTestAccess::updateRotation(*bike);
  EXPECT_FLOAT_EQ(bike->BikeBody->angularDrag(), config.BikeAngularDragInAir);
  bike->nextNormalizedInputTorque = 0.5f;
  BikeTestAccess::updateRotation(*bike);
  EXPECT_FLOAT_EQ(bike->BikeBody->angularDrag(), config.BikeAngularDrag);
  setSensors(true, true, false);
  bike->nextNormalizedInputTorque = 0.0f;
  BikeTestAccess::updateRotation(*bike);
  EXPECT_FLOAT_EQ(bike->BikeBody->angularDrag(), config.BikeAngularDrag);
}

TEST_F(BikeTest, BrakingPhasesLockTheWheelsInTurn) {
  struct Case {
    const char* name;
    float envelope;
    float forwardSpeed;
    bool backLocked;
    bool frontLocked;
  };
  // The brake works in stages along the envelope: the back wheel locks somewhere between 0.1 and
  // 0.2, the front wheel between 0.2 and 0.5. At low speed (2 instead of 5) the back wheel locks
  // in the first stage already.
  const Case cases[] = {
      {"early, fast: backward push only", 0.1f, 5.0f, false, false},
      {"early, slow: back wheel locks", 0.1f, 2.0f, true, false},
      {"middle: back wheel locks", 0.2f, 5.0f, true, false},
      {"late: both lock", 0.5f, 5.0f, true, true},
  };
  for (const Case& c : cases) {
    // Both wheels are released before each case; otherwise the back wheel locked by the second
    // case would let the third one pass without doing anything.
    bike->FrontWheelBody->setFreezeRotation(false);
    bike->BackWheelBody->setFreezeRotation(false);
    setSensors(true, true, false);
    bike->isBraking = true;
    // A new envelope for each case keeps phase and value from carrying over, and setting them
    // directly reaches the stage without letting time pass.
    bike->brakeForceASR.emplace(0.0f, 1.0f, 0.5f, 0.0f, false);
    bike->brakeForceASR->SetPhaseAndValue(InputASR::Phases::Attack, c.envelope);
    bike->BikeBody->setVelocity({c.forwardSpeed, 0.0f});
    // A drive increment left over from the speed stage must be dropped, so that the motor does not
    // work against the brake.
    bike->nextMotorSpeedIncrement = 200.0f;
    BikeTestAccess::updateBraking(*bike);
    EXPECT_EQ(bike->BackWheelBody->freezeRotation(), c.backLocked) << c.name;
    EXPECT_EQ(bike->FrontWheelBody->freezeRotation(), c.frontLocked) << c.name;
    EXPECT_FLOAT_EQ(bike->nextMotorSpeedIncrement, 0.0f) << c.name;
    EXPECT_FLOAT_EQ(bike->BackWheelJoint->motor().motorSpeed, 0.0f) << c.name;
  }
}

TEST_F(BikeTest, AutoBrakeAtLowSpeed) {
  struct Case {
    const char* name;
    float forwardSpeed;
    bool speedingUp;
    bool autoBrake;
    bool locked;
  };
  const Case cases[] = {
      {"creeping forward", 0.5f, false, true, true},
      {"creeping forward, accelerating", 0.5f, true, true, false},
      {"creeping forward, switch off", 0.5f, false, false, false},
      {"rolling", 3.0f, false, true, false},
  };
  for (const Case& c : cases) {
    // The wheels are not released between cases, unlike in the test above. The second case thus
    // also checks that the stage itself unlocks what the first one locked.
    setSensors(true, true, false);
    bike->isBraking = false;
    bike->isSpeedingUp = c.speedingUp;
    bike->AutoBrakeAtLowSpeed = c.autoBrake;
    bike->BikeBody->setVelocity({c.forwardSpeed, 0.0f});
    BikeTestAccess::updateBraking(*bike);
    EXPECT_EQ(bike->BackWheelBody->freezeRotation(), c.locked) << c.name;
    EXPECT_EQ(bike->FrontWheelBody->freezeRotation(), c.locked) << c.name;
  }
}

TEST_F(BikeTest, RollingBackAfterTheLastInputLocksTheWheels) {
  setSensors(true, true, false);
  bike->isBraking = false;
  bike->isSpeedingUp = false;
  // What counts is which came last. The roll-back 1 s ago is later than the input 2 s ago, so the
  // wheels lock; with input only 0.5 s ago the order is reversed and they are freed.
  bike->lastInputTime = static_cast<float>(Time::realtimeSinceStartup()) - 2.0f;
  bike->lastRollBackTime = static_cast<float>(Time::realtimeSinceStartup()) - 1.0f;
  bike->BikeBody->setVelocity({-1.0f, 0.0f});
  BikeTestAccess::updateBraking(*bike);
  EXPECT_TRUE(bike->BackWheelBody->freezeRotation());

  bike->lastInputTime = static_cast<float>(Time::realtimeSinceStartup()) - 0.5f;  // input after the roll-back
  BikeTestAccess::updateBraking(*bike);
  EXPECT_FALSE(bike->BackWheelBody->freezeRotation());
}

TEST_F(BikeTest, CompressedFrontSuspensionSwapsTheBodyColliders) {
  Transform* front = bike->FrontWheel->transform();
  const Vec3 rest = bike->frontWheelDefaultPos;
  struct Case {
    float compression;
    bool maxed;
  };
  // The switch lies between 0.3 and 0.34 of upward wheel travel. Compressed and relaxed cases
  // alternate, so each one has to swap the colliders again and cannot pass on the state left by
  // the one before.
  for (const Case c : {Case{0.34f, true}, Case{0.3f, false}, Case{0.5f, true}, Case{0.0f, false}}) {
    front->setLocalPosition(rest + Vec3(0.0f, c.compression, 0.0f));
    BikeTestAccess::updateSuspensionColliders(*bike);
    for (const auto& collider : bike->BikeBodySuspensionMaxedColliders) EXPECT_EQ(collider->enabled(), c.maxed);
    // Exactly one of the two sets is on at a time, so the body never has both shapes or none.
    for (const auto& collider : bike->BikeBodyDefaultColliders) EXPECT_EQ(collider->enabled(), !c.maxed);
  }
}

TEST_F(BikeTest, AveragesFallBackToTheCurrentValues) {
  // Drops the samples collected while settling, so that the average has nothing to work with at
  // first.
  bike->ClearAverageMemories();
  bike->BikeBody->setVelocity({3.0f, 1.0f});
  EXPECT_EQ(bike->GetVelocityVectorAverage(0.2f), Vec2(3.0f, 1.0f));  // nothing sampled yet
  // The window is turned into a number of samples at 0.02 s each, with halves going to the even
  // number, which is why 1.5 and 2.5 both give 2. The mean of 1 and 3 is 2, which differs from the
  // current velocity of 3, so the source of each result can be told.
  bike->velocities->Enqueue(1.0f, 0.0f, false);
  bike->velocities->Enqueue(3.0f, 0.0f, false);
  EXPECT_EQ(bike->GetVelocityVectorAverage(0.03f), Vec2(2.0f, 0.0f));  // 1.5 rounds to 2
  EXPECT_EQ(bike->GetVelocityVectorAverage(0.05f), Vec2(2.0f, 0.0f));  // 2.5 rounds to 2
  // 0.01 s is half a sample and rounds to 0, too few for a mean, so the current velocity is
  // returned although samples exist.
  EXPECT_EQ(bike->GetVelocityVectorAverage(0.01f), Vec2(3.0f, 1.0f));  // n below 2
}

TEST_F(BikeTest, PausedBikeDoesNothing) {
  bike->SetPaused(true);
  EXPECT_TRUE(bike->IsWaitingToRace());
  EXPECT_FALSE(bike->ReactsToInput());
  // Read after pausing: the timer must stand still as well, even though the bike is not moving,
  // and the held throttle must not build up motor speed.
  const float standstill = bike->StandstillTime();
  GlobalValuesManager::isSpeedUp = true;
  run(0.5f);
  EXPECT_FLOAT_EQ(bike->StandstillTime(), standstill);
  EXPECT_FLOAT_EQ(bike->motorSpeed, 0.0f);
}
}  // namespace
