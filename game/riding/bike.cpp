/*
 * Handles the bike's per-frame work: it turns input flags into torque and brake envelopes, keeps
 * the air, ground and standstill timers, and answers questions about pose and speed. awake() has
 * to come first, since it replaces a missing config, makes the sample queues and starts the clock.
 * Input arrives through the setters, which keep opposite actions exclusive; update() then advances
 * the envelopes before it derives the torque from them.
 */
#include "game/riding/bike.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "game/audio/music_manager.h"
#include "game/riding/ground_touch_trigger.h"
#include "game/state/global_values_manager.h"

namespace {
constexpr float kAirSoundAfterSeconds = 1.0f;
constexpr float kStandstillSpeed = 0.1f;
constexpr float kAirTorqueScale = 0.8f;

bool touches(const Ref<GroundTouchTrigger>& sensor) { return sensor && sensor->IsTouching; }

void playLoudSound(int soundId) {
  if (MusicManager* music = MusicManager::instance.get()) music->PlayLoudSound(soundId, false);
}

// Counter-clockwise angle in degrees from `from` to `to`, in [-180, 180].
float signedAngle(Vec2 from, Vec2 to) {
  const float cross = from.x * to.y - from.y * to.x;
  return std::atan2(cross, Vec2::dot(from, to)) * kRadToDeg;
}
}  // namespace

void Bike::awake() {
  madeAtRealtime_ = Time::realtimeSinceStartup();
  hasLoud = false;
  loadConfiguration();
  if (CenterOfMass && BikeBody) {
    const Vec3 scale = BikeBody->transform()->localScale();
    const Vec3 p = CenterOfMass->transform()->localPosition();
    // A local position leaves out the parent's scale, so the marker offset is multiplied by the
    // body's: x 0.5 on a body scaled by 2 becomes 1.0.
    centerOfMassPos = {p.x * scale.x, p.y * scale.y};
    if (CenterOfMassInAir) {
      const Vec3 q = CenterOfMassInAir->transform()->localPosition();
      centerOfMassInAirPos = {q.x * scale.x, q.y * scale.y};
    }
    BikeBody->setCenterOfMass(centerOfMassPos);
  }
  if (FrontWheel) frontWheelDefaultPos = FrontWheel->transform()->localPosition();
  if (BackWheel) backWheelDefaultPos = BackWheel->transform()->localPosition();
  // The queues take their size here, so numOfEntriesMax must be set before awake(). The default 10
  // entries, AVERAGE_DELTA_TIME apart, span 0.2 s.
  velocities = std::make_unique<Vector2AverageQueue>(numOfEntriesMax);
  forwardVectors = std::make_unique<Vector2AverageQueue>(numOfEntriesMax);
  awakeParticles();
  awoken = true;
}

void Bike::loadConfiguration() {
  if (!Config) {
    Log::error("Bike: no BikeConfig assigned; the bike keeps its bodies' settings");
    // A default config stands in and its values are applied below; update() also reads Config
    // without a null check and relies on this.
    Config = std::make_shared<BikeConfig>();
  }
  const BikeConfig& c = *Config;
  if (BikeBody) {
    BikeBody->setGravityScale(c.BikeGravityScale);
    BikeBody->setAngularDrag(c.BikeAngularDrag);
    BikeBody->setMass(c.BikeBodyMass);
  }
  for (Rigidbody2D* wheel : {FrontWheelBody.get(), BackWheelBody.get()}) {
    if (wheel == nullptr) continue;
    wheel->setMass(c.BikeWheelMass);
    wheel->setGravityScale(c.BikeGravityScale);
  }
  configMaxMotorTorque = c.BikeMaxMotorTorque;
  configMaxMotorTorqueOnSlopes = c.BikeMaxMotorTorqueOnSlopes;
  configMaxMotorSpeed = c.BikeMaxMotorSpeed;
  configMotorSpeedIncrement = c.BikeMotorSpeedIncrement;
  configMaxVelocity = c.BikeMaxVelocity;
  configTorqueForce = c.BikeTorqueForce;
}

// The time stamp comes before the unchanged test, so a held input refreshes it on every call.
// Turning this on ends braking; turning it off leaves braking alone.
void Bike::IsSpeedingUp(bool value) {
  if (value) lastInputTime = realtimeSinceMade();
  if (value == isSpeedingUp) return;
  isSpeedingUp = value;
  if (value) isBraking = false;
}

void Bike::IsBraking(bool value) {
  if (value) lastInputTime = realtimeSinceMade();
  if (value == isBraking) return;
  isBraking = value;
  if (value) isSpeedingUp = false;
}

void Bike::IsRotatingCW(bool value) {
  if (value) lastInputTime = realtimeSinceMade();
  // A repeated value must stop here: Reset() on each frame of a held key would keep the air torque
  // from building up, and a false for an idle direction would zero the rotationDirection the
  // opposite one has set.
  if (value == isRotatingCW) return;
  isRotatingCW = value;
  if (value) {
    isRotatingCCW = false;
    rotationDirection = -1;
    rotationInAirASR.Reset();
    rotationInAirASR.On = true;
  } else {
    rotationDirection = 0;
    rotationInAirASR.On = false;
  }
}

void Bike::IsRotatingCCW(bool value) {
  if (value) lastInputTime = realtimeSinceMade();
  if (value == isRotatingCCW) return;
  isRotatingCCW = value;
  if (value) {
    isRotatingCW = false;
    rotationDirection = 1;
    rotationInAirASR.Reset();
    rotationInAirASR.On = true;
  } else {
    rotationDirection = 0;
    rotationInAirASR.On = false;
  }
}

float Bike::realtimeSinceMade() const { return static_cast<float>(Time::realtimeSinceStartup() - madeAtRealtime_); }

float Bike::LastInputActionTimeDelta() const { return realtimeSinceMade() - lastInputTime; }

float Bike::LastRollBackTimeDelta() const { return realtimeSinceMade() - lastRollBackTime; }

float Bike::Velocity() const { return VelocityVector().magnitude(); }

Vec2 Bike::VelocityVector() const { return BikeBody ? BikeBody->velocity() : Vec2{}; }

Vec2 Bike::VelocityVectorLocal() const { return transform()->inverseTransformDirection(Vec3(VelocityVector())).xy(); }

Vec2 Bike::ForwardVector() const { return transform()->transformVector({1.0f, 0.0f, 0.0f}).xy(); }

Vec2 Bike::UpwardVector() const { return transform()->transformVector({0.0f, 1.0f, 0.0f}).xy(); }

float Bike::SlopeInDegrees() const {
  const float z = transform()->rotation();
  // 350 becomes -10, while 180 stays 180.
  return z > 180.0f ? z - 360.0f : z;
}

bool Bike::IsTouchingGround() const {
  return touches(FrontWheelGroundTouchTrigger) || touches(BackWheelGroundTouchTrigger) ||
         touches(BackWheelOuterGroundTouchTrigger);
}

bool Bike::IsFrontTouchingGround() const { return touches(FrontWheelGroundTouchTrigger); }

bool Bike::IsBackTouchingGround() const {
  return touches(BackWheelOuterGroundTouchTrigger) || touches(BackWheelGroundTouchTrigger);
}

Vec2 Bike::BodyPosition() const { return BikeBody ? BikeBody->position() : transform()->position().xy(); }

float Bike::BodyAngle() const { return transform()->rotation(); }

void Bike::SetPaused(bool value) {
  paused = value;
  setParticlesPaused(value);
}

void Bike::StopAllInput() {
  isSpeedingUp = false;
  isBraking = false;
  isRotatingCW = false;
  isRotatingCCW = false;
}

void Bike::ClearAverageMemories() {
  if (velocities) velocities->Clear();
  if (forwardVectors) forwardVectors->Clear();
  tmpAverageDeltaCountdown = 0.0f;
}

Vec2 Bike::GetVelocityVectorAverage(float timeframeInSec) const {
  // Turns the time span into a number of samples: 0.1 s gives 5. Below two samples, or with an
  // empty queue, the current velocity is returned. UpdateAverage() rewrites the average stored in
  // the queue, even though this method is const.
  const int n = static_cast<int>(std::nearbyint(timeframeInSec / AVERAGE_DELTA_TIME));
  if (n >= 2 && velocities && velocities->Count() > 0) {
    velocities->UpdateAverage(n);
    return velocities->Average();
  }
  return VelocityVector();
}

Vec2 Bike::GetForwardVectorAverage(float timeframeInSec) const {
  const int n = static_cast<int>(std::nearbyint(timeframeInSec / AVERAGE_DELTA_TIME));
  if (n >= 2 && forwardVectors && forwardVectors->Count() > 0) {
    forwardVectors->UpdateAverage(n);
    return forwardVectors->Average();
  }
  return ForwardVector();
}

float Bike::GetDistanceTo(Vec3 position) const { return Vec2::distance(BodyPosition(), position.xy()); }

Vec3 Bike::GetDistanceVectorTo(Vec3 position) const {
  const Vec2 body = BodyPosition();
  return position - Vec3(body.x, body.y, transform()->position().z);
}

void Bike::updateNextTorque() {
  if (IsTouchingGround()) {
    // Leaning forward with only the front wheel down gets no torque, as it would tip the bike over
    // that wheel. The outer back sensor is not asked here, although it counts as ground contact.
    const bool overFrontWheel =
        rotationDirection < 0 && touches(FrontWheelGroundTouchTrigger) && !touches(BackWheelGroundTouchTrigger);
    nextNormalizedInputTorque = overFrontWheel ? 0.0f : static_cast<float>(rotationDirection);
  } else if (rotationDirection != 0) {
    // In the air the torque follows the envelope: direction 1 with Value() at 0.5 gives 1 * 0.5 *
    // 0.8 = 0.4.
    nextNormalizedInputTorque = static_cast<float>(rotationDirection) * rotationInAirASR.Value() * kAirTorqueScale;
  } else {
    // Fade out in the direction the torque had.
    const float sign = nextNormalizedInputTorque < 0.0f ? -1.0f : 1.0f;
    nextNormalizedInputTorque = sign * rotationInAirASR.Value() * kAirTorqueScale;
  }
}

void Bike::update() {
  if (paused) return;
  const float dt = Time::deltaTime();
  rotationInAirASR.Update(dt);
  updateNextTorque();
  // Made here rather than as a member default because its duration comes from Config.
  if (!brakeForceASR) brakeForceASR.emplace(0.0f, 1.0f, Config->BrakeForceAttackDuration, 0.0f, false);
  brakeForceASR->On = isBraking;
  brakeForceASR->Update(dt);

  updateFlight(dt);

  if (IsTouchingGround()) {
    hasLoud = false;
    lastGroundTime = realtimeSinceMade();
    groundDuration += dt;
    lastGroundDuration = groundDuration;
  } else {
    if (groundDuration > 0.0f) lastGroundDuration = groundDuration;
    groundDuration = 0.0f;
  }

  // This is the signed forward speed, so rolling backwards at any speed counts as standstill too.
  if (VelocityVectorLocal().x < kStandstillSpeed) {
    standstillTime += dt;
  } else {
    standstillTime = 0.0f;
  }

  updateParticles(nextMotorSpeedIncrement);
  updateSwingArm();
  isTouchGroundExtra = IsTouchingGround();
}

// An open over panel ends the flight like a landing, but each wheel's own timer is cleared only by
// that wheel's contact. With one wheel down the other's timer stands still: it grows only while
// the whole bike is airborne.
void Bike::updateFlight(float dt) {
  const bool airborne = !IsTouchingGround() && !GlobalValuesManager::isOverPanelShow;
  if (!airborne) {
    hasCount = false;
    hasRotateOneRound = false;
    if (flightDuration > 0.0f) lastFlightDuration = flightDuration;
    flightDuration = 0.0f;
    if (IsFrontTouchingGround()) frontWheelFlightDuration = 0.0f;
    if (IsBackTouchingGround()) backWheelFlightDuration = 0.0f;
    return;
  }
  if (!hasCount) {
    hasCount = true;
    // The first airborne frame only notes the take-off angle, so a backward flip can be reported
    // from the next frame on. After a take-off at 10 degrees, an angle of 285 with the
    // counter-clockwise flag set plays the sound.
    forwardfkRotation = bikeRotationAngle;
  } else if (bikeRotationAngle > 280.0f && bikeRotationAngle > forwardfkRotation &&
             GlobalValuesManager::IsRotatingCCW && !hasRotateOneRound) {
    Log::info("向后翻滚一周");
    playLoudSound(SoundId::Flip);
    // Both directions share this flag, so one flight yields at most one flip sound.
    hasRotateOneRound = true;
  }
  if (GlobalValuesManager::IsRotatingCW && bikeRotationAngle > 170.0f && bikeRotationAngle < 180.0f &&
      !hasRotateOneRound) {
    Log::info("向前翻滚一周");
    playLoudSound(SoundId::Flip);
    hasRotateOneRound = true;
  }
  flightDuration += dt;
  lastFlightDuration = flightDuration;
  // Plays once per airtime, when the flight has passed 1 s and no rotation flag is set at that
  // moment; update() clears hasLoud at the next ground contact.
  if (flightDuration > kAirSoundAfterSeconds && !hasLoud && !GlobalValuesManager::isOverPanelShow &&
      !GlobalValuesManager::IsRotatingCCW && !GlobalValuesManager::IsRotatingCW) {
    Log::info("空中音效");
    playLoudSound(SoundId::InTheAir);
    hasLoud = true;
  }
  if (!IsFrontTouchingGround()) frontWheelFlightDuration += dt;
  if (!IsBackTouchingGround()) backWheelFlightDuration += dt;
}

void Bike::updateSwingArm() {
  if (!BikeBack || !BackWheel) return;
  Transform* arm = BikeBack->transform();
  const Vec2 d = (BackWheel->transform()->localPosition() - arm->localPosition()).xy();
  // The arm's rest direction is local left. A wheel at d = (-1, -1) gives a = -45, so the arm is
  // turned by +45 and points down-left at it.
  const float a = signedAngle(d, {-1.0f, 0.0f});
  arm->setLocalRotation(-a);
}
