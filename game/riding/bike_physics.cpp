// The bike's physics step: everything it does to its rigid bodies.

#include <cmath>
#include <span>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "game/riding/bike.h"
#include "game/riding/ground_touch_trigger.h"

namespace {
constexpr float kSampleIntervalSeconds = 0.02f;
constexpr float kDownForceSpeedLimit = 40.0f;
constexpr float kGovernedWheelRadius = 0.4f;  // the back wheel's, turning the motor's torque into its pull
constexpr float kSteepClimbMinDegrees = 30.0f;
constexpr float kSteepClimbMaxDegrees = 90.0f;
constexpr float kRollOverRayLength = 3.0f;
constexpr float kRollOverStopDegrees = 30.0f;
constexpr float kRollOverPushBackDegrees = 100.0f;
constexpr float kRollOverTorque = -5000.0f;
constexpr float kRollOverDownForce = 1000.0f;
constexpr float kMinAppliedTorque = 0.001f;
constexpr float kBrakePushMaxEnvelope = 0.15f;
constexpr float kBackLockMaxEnvelope = 0.3f;
constexpr float kBrakePushMinSpeed = 3.0f;
constexpr float kSlowBackwardMinSpeed = -5.0f;
constexpr float kSlowForwardMaxSpeed = 0.7f;
constexpr float kRollBackSettleSeconds = 0.1f;
constexpr float kRollBackMinSpeed = 0.1f;
constexpr float kRollBackMaxFlightSeconds = 0.1f;
constexpr float kRememberedVelocityMinSpeed = 0.2f;
constexpr float kSuspensionMaxedDistance = 0.33f;

bool touches(const Ref<GroundTouchTrigger>& sensor) { return sensor && sensor->IsTouching; }

// Writes only on a change, so the per-step calls do not set the body's constraint again
// needlessly.
void setLocked(Rigidbody2D* wheel, bool locked) {
  if (wheel != nullptr && wheel->freezeRotation() != locked) wheel->setFreezeRotation(locked);
}

void setCollidersEnabled(const std::vector<Ref<Collider2D>>& colliders, bool enabled) {
  for (const Ref<Collider2D>& c : colliders) {
    if (c && c->enabled() != enabled) c->setEnabled(enabled);
  }
}

// Angle between two vectors in degrees, 0 to 180. Near-zero lengths give 0 instead of a division
// by zero, and the clamp keeps rounding from pushing the cosine outside the range acos accepts.
float unsignedAngle(Vec2 a, Vec2 b) {
  const float lengths = a.magnitude() * b.magnitude();
  if (lengths < 1e-10f) return 0.0f;
  return std::acos(std::clamp(Vec2::dot(a, b) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}
}  // namespace

// The order matters: updateSpeed reads the rotation half set by updateRotationInfo, and
// updateBraking must follow updateSpeed because it overrides the motor speed and increment chosen
// there. updateRollBack runs last, so braking works with the roll-back time of earlier steps.
void Bike::fixedUpdate() {
  if (paused) return;
  updateRotationInfo();
  updateCenterOfMass();
  sampleAverages();
  updateSpeed();
  updateRotation();
  updateBraking();
  updateSuspensionColliders();
  updateRollBack();
}

void Bike::updateRotationInfo() {
  const float z = transform()->rotation();
  if (z <= 90.0f) {
    bikeRotationQuadrant = 1;
    bikeRotationHalf = 1;
  } else if (z <= 180.0f) {
    bikeRotationQuadrant = 2;
    bikeRotationHalf = 1;
  } else if (z < 270.0f) {
    bikeRotationQuadrant = 3;
    bikeRotationHalf = 2;
  } else {
    bikeRotationQuadrant = 4;
    bikeRotationHalf = 2;
  }
  bikeRotationAngle = z;
  // Turns the 0 to 360 rotation into a signed pitch: 350 degrees becomes -10, with an absolute
  // value of 10.
  bikePitchAngle = z < 180.0f ? z : z - 360.0f;
  bikePitchAngleAbs = z < 180.0f ? z : 360.0f - z;
}

void Bike::updateCenterOfMass() {
  if (!BikeBody) return;
  const Vec2 target = IsTouchingGround() ? centerOfMassPos : centerOfMassInAirPos;
  // The squared tolerance of 1e-10 is a distance of 1e-5, so the body is written only when the
  // target really switches between ground and air.
  if ((BikeBody->centerOfMass() - target).sqrMagnitude() >= 1e-10f) BikeBody->setCenterOfMass(target);
}

void Bike::sampleAverages() {
  tmpAverageDeltaCountdown -= Time::fixedDeltaTime();
  if (tmpAverageDeltaCountdown > 0.0f) return;
  // Restarts from the full interval without carrying the overrun: with a 0.015 s step, a sample is
  // taken every second step, 0.03 s apart.
  tmpAverageDeltaCountdown = kSampleIntervalSeconds;
  if (velocities) {
    if (velocities->Count() >= AVERAGE_QUEUE_MAX) velocities->Dequeue();
    velocities->Enqueue(VelocityVector(), false);
  }
  if (forwardVectors) {
    if (forwardVectors->Count() >= AVERAGE_QUEUE_MAX) forwardVectors->Dequeue();
    forwardVectors->Enqueue(ForwardVector(), false);
  }
}

bool Bike::MayAccelerate() const {
  // A bike reared past the vertical also faces against its motion, but its back wheel
  // still turns forward: that is no roll backwards, and the speed limit holds.
  const bool rollsBackwards =
      lookingDirectionIsOppositeToVelocity && BackWheelBody && BackWheelBody->angularVelocity() >= 0.0f;
  return rollsBackwards || Velocity() < configMaxVelocity;
}

void Bike::updateSpeed() {
  if (!BackWheelJoint || !BackWheelBody) return;
  const Vec2 f = transform()->transformDirection({1.0f, 0.0f, 0.0f}).xy();
  const Vec2 v = VelocityVector();
  lookingDirectionIsOppositeToVelocity = (v + f).magnitude() < v.magnitude();
  const float speed = v.magnitude();
  const bool canAccelerate = MayAccelerate();
  const bool drive = IsTouchingGround() && isSpeedingUp;
  // At the speed limit the motor is cut, except while the rider leans back on the ground
  // with the throttle held: then it keeps pulling and a governor holds the speed instead,
  // so the bike keeps the motor's reaction (the nose-up push a rider leans against) and a
  // wheelie rises at top speed as it does just below it.
  governed = drive && !canAccelerate && speed > 0.0f && BikeBody && nextNormalizedInputTorque > 0.0f;
  const bool motorPulls = canAccelerate || governed;
  nextMotorSpeedIncrement = drive && motorPulls ? configMotorSpeedIncrement : -2.0f * configMotorSpeedIncrement;

  // Never let the motor hold back a wheel that already spins forward faster.
  const float wheelSpin = BackWheelBody->angularVelocity();
  if ((speed < configMaxVelocity || governed) && wheelSpin < -motorSpeed) motorSpeed = -wheelSpin;
  motorSpeed = std::clamp(motorSpeed + nextMotorSpeedIncrement, 0.0f, configMaxMotorSpeed);

  bool useMotor = false;
  JointMotor2D motor = BackWheelJoint->motor();
  if (motorPulls && nextMotorSpeedIncrement > 0.0f && BackWheelBody->angularVelocity() > -motorSpeed) {
    useMotor = true;
    motor.motorSpeed = -motorSpeed;
    motor.maxMotorTorque = configMaxMotorTorque;
    if (touches(BackWheelGroundTouchTrigger) && nextNormalizedInputTorque != 0.0f && bikeRotationHalf == 1 &&
        speed < kDownForceSpeedLimit) {
      const Vec2 down = transform()->transformDirection({0.0f, -1.0f, 0.0f}).xy().normalized();
      const Vec2 at = BackWheel ? BackWheel->transform()->position().xy() : BackWheelBody->position();
      // It presses the wheel onto the ground; the part of it along the motion (a reared
      // bike's down axis points forward) would drive the bike on, and is left out.
      Vec2 force = down * Config->BikeBackWheelDownForceOnSlopes;
      if (speed > 0.0f) force = force - v * (Vec2::dot(force, v) / (speed * speed));
      BackWheelBody->addForceAtPosition(force, at);
      const float slope = SlopeInDegrees();
      if (slope > kSteepClimbMinDegrees && slope < kSteepClimbMaxDegrees) {
        motor.maxMotorTorque = configMaxMotorTorqueOnSlopes;
      }
    }
    BackWheelJoint->setMotor(motor);
  }
  BackWheelJoint->setUseMotor(useMotor);
  if (governed && useMotor && IsBackTouchingGround()) {
    // Takes back what the motor's pull pushed the bike by in the last step (its torque over
    // the wheel's radius: less on ice, where the wheel slips) and what the bike is over the
    // limit, but never more than the motor's full pull: the speed stays at the limit, and
    // gravity still speeds the bike up downhill as it would with the motor cut. It pulls
    // at the back axle, where the wheel's pull reaches the bike.
    const float fullPull = motor.maxMotorTorque / kGovernedWheelRadius;
    const float lastPull = std::fabs(BackWheelJoint->getMotorTorque(Time::fixedDeltaTime())) / kGovernedWheelRadius;
    const float mass = BikeBody->mass() + BackWheelBody->mass() + (FrontWheelBody ? FrontWheelBody->mass() : 0.0f);
    const float over = (speed - configMaxVelocity) * mass / Time::fixedDeltaTime();
    const float push = std::min(fullPull, lastPull + std::max(over, 0.0f));
    BikeBody->addForceAtPosition(v * (-push / speed), BackWheelBody->position());
  }
}

void Bike::updateRotation() {
  if (!BikeBody) return;
  const float torque =
      nextNormalizedInputTorque * configTorqueForce * (governed ? Config->BikeTorqueMultiplierAtSpeedLimit : 1.0f);
  const bool grounded = IsTouchingGround();
  BikeBody->setAngularDrag(torque == 0.0f && !grounded ? Config->BikeAngularDragInAir : Config->BikeAngularDrag);

  if (RollOverProtection && torque <= 0.0f && !Crashed && !IsFrontTouchingGround() && IsBackTouchingGround() &&
      FrontWheelBody && BackWheelBody) {
    const Vec2 front = FrontWheelBody->position();
    const int hits = Physics2D::raycast(front, {0.0f, -1.0f}, std::span<RaycastHit2D>(tmpRotationRayCastHits),
                                        kRollOverRayLength, GroundLayers);
    if (hits > 0) {
      const Vec2 back = BackWheelBody->position();
      const float angle = unsignedAngle(front - back, tmpRotationRayCastHits[0].point - back);
      if (angle > kRollOverStopDegrees) {
        BikeBody->setAngularVelocity(0.0f);
        if (angle > kRollOverPushBackDegrees) BikeBody->addTorque(kRollOverTorque);
        const Vec2 down = transform()->transformDirection({0.0f, -1.0f, 0.0f}).xy();
        BikeBody->addForceAtPosition(down * kRollOverDownForce, front);
        // Reared up, the bike's down axis points forward: on its own this force drove the
        // bike on past its speed limit (a held wheelie ran at 1.6 times the top speed on
        // both wheels). The same push back through the centre of mass cancels that and
        // leaves the turn that brings the front down as it was.
        BikeBody->addForce({-down.x * kRollOverDownForce, 0.0f});
      }
    }
  }

  if (torque != 0.0f) {
    if (std::fabs(torque) > kMinAppliedTorque) BikeBody->addTorque(torque);
    if (!grounded && !Crashed && Config->BikeMoveRotation > 0.0f) {
      const float direction = torque > 0.0f ? 1.0f : -1.0f;
      BikeBody->moveRotation(BikeBody->rotation() + direction * Config->BikeMoveRotation * Time::fixedDeltaTime());
    }
  }
}

void Bike::updateBraking() {
  const float s = VelocityVectorLocal().x;
  const float t1 = realtimeSinceMade();
  const float t2 = realtimeSinceMade();
  const bool slowBackward = s > kSlowBackwardMinSpeed && s < 0.0f && t1 - lastRollBackTime > kRollBackSettleSeconds;
  const bool slowForwardOnGround = s > 0.0f && s < kSlowForwardMaxSpeed && IsTouchingGround();
  const bool rolledBackAfterInput = (t1 - lastRollBackTime) < (t2 - lastInputTime);

  if (isBraking) {
    if (!brakeForceASR) return;
    nextMotorSpeedIncrement = 0.0f;
    if (BackWheelJoint) {
      JointMotor2D motor = BackWheelJoint->motor();
      motor.motorSpeed = 0.0f;
      BackWheelJoint->setMotor(motor);
    }
    const float b = brakeForceASR->Value();
    if (b <= kBrakePushMaxEnvelope) {
      const bool fast = BikeBody && BikeBody->getVector(BikeBody->velocity()).x > kBrakePushMinSpeed;
      if (touches(BackWheelGroundTouchTrigger) && fast) {
        BikeBody->addRelativeForce({-Config->BrakeForce, 0.0f});
      } else {
        setLocked(BackWheelBody.get(), true);
      }
    } else if (b <= kBackLockMaxEnvelope) {
      setLocked(BackWheelBody.get(), true);
    } else {
      setLocked(FrontWheelBody.get(), true);
      setLocked(BackWheelBody.get(), true);
    }
    return;
  }
  const bool autoBrake = slowForwardOnGround || (slowBackward && rolledBackAfterInput);
  const bool lock = autoBrake && !isSpeedingUp && AutoBrakeAtLowSpeed;
  setLocked(FrontWheelBody.get(), lock);
  setLocked(BackWheelBody.get(), lock);
}

void Bike::updateSuspensionColliders() {
  if (!SuspensionImpactHelp || !FrontWheel) return;
  frontWheelVectorToDefault = frontWheelDefaultPos - FrontWheel->transform()->localPosition();
  const bool maxed = frontWheelVectorToDefault.magnitude() > kSuspensionMaxedDistance;
  // Exactly one collider set is enabled at a time, swapped once the front wheel is more than 0.33
  // from its default position.
  setCollidersEnabled(BikeBodyDefaultColliders, !maxed);
  setCollidersEnabled(BikeBodySuspensionMaxedColliders, maxed);
}

void Bike::updateRollBack() {
  const Vec2 local = VelocityVectorLocal();
  const float s = local.x;
  if (s < 0.0f && tmpLastVelocityVectorLocal.x >= 0.0f && std::fabs(s) > kRollBackMinSpeed &&
      flightDuration < kRollBackMaxFlightSeconds) {
    lastRollBackTime = realtimeSinceMade();
  }
  if (std::fabs(s) > kRememberedVelocityMinSpeed) tmpLastVelocityVectorLocal = local;
}
