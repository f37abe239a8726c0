#pragma once
// The motorbike: body and two wheels on wheel joints (the back one drives), its tuning
// record, its input state and everything the game asks about its motion.
//
// Moments:
//  - awake() (creation): loads the tuning into the bodies, sets the centre of mass,
//    remembers the wheels' rest positions, makes the average queues and remembers the
//    speed-up particle defaults.
//  - update(): envelopes and rotation torque, flight and ground timers with the flip
//    and airborne sounds, standstill timer, particles, swing-arm pose (bike.cpp).
//  - fixedUpdate(): rotation info, centre of mass, sampling, motor, rotation and
//    roll-over protection, braking, suspension colliders, roll-back (bike_physics.cpp).
// Both do nothing while paused. The input properties are written by BikeAndCharacter
// in its frame update. Angles are degrees (the bike object's world z rotation,
// counter-clockwise positive); motorSpeed is stored positive and handed to the joint
// negated (negative turns the wheel forward). Nothing here allocates after awake().
//
// The scene references are required (scene data); the bike does not check them,
// except that a missing MusicManager only silences its sounds.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/asset.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "game/riding/average_queues.h"
#include "game/riding/bike_config.h"
#include "game/riding/input_asr.h"

class BikeWheelParticles;
class Collider2D;
class GameObject;
class GroundTouchTrigger;
class ParticleSystem;
class Rigidbody2D;
class WheelJoint2D;

class Bike : public Behaviour {
 public:
  static constexpr int AVERAGE_QUEUE_MAX = 300;
  static constexpr float AVERAGE_DELTA_TIME = 0.02f;

  // --- scene references and switches ---
  AssetRef<BikeConfig> Config;
  Ref<GameObject> BikeBack;
  Ref<GameObject> FrontWheel;
  Ref<GameObject> BackWheel;
  Ref<GameObject> CenterOfMass;
  Ref<GameObject> CenterOfMassInAir;
  Ref<Rigidbody2D> BikeBody;
  Ref<Rigidbody2D> FrontWheelBody;
  Ref<Rigidbody2D> BackWheelBody;
  Ref<WheelJoint2D> BackWheelJoint;
  bool SuspensionImpactHelp = true;
  std::vector<Ref<Collider2D>> BikeBodySuspensionMaxedColliders;
  std::vector<Ref<Collider2D>> BikeBodyDefaultColliders;
  Ref<GroundTouchTrigger> FrontWheelGroundTouchTrigger;
  Ref<GroundTouchTrigger> BackWheelGroundTouchTrigger;
  Ref<GroundTouchTrigger> BackWheelOuterGroundTouchTrigger;
  LayerMask GroundLayers;
  bool RollOverProtection = true;
  bool AutoBrakeAtLowSpeed = true;
  bool Crashed = false;  // not saved; nothing in the game sets it

  // Particle effects.
  Ref<BikeWheelParticles> FrontWheelParticles;
  Ref<BikeWheelParticles> BackWheelParticles;
  Ref<ParticleSystem> ExhaustParticleSystem;
  Ref<ParticleSystem> SpeedUpParticles;

  // --- run-time state ---
  std::optional<InputASR> brakeForceASR;  // made on the first frame update
  float lastInputTime = 0.0f;             // on realtimeSinceMade()
  bool isSpeedingUp = false;
  bool isBraking = false;
  bool isRotatingCW = false;
  bool isRotatingCCW = false;
  int rotationDirection = 0;
  InputASR rotationInAirASR{0.0f, 1.0f, 0.3f, 0.3f, false};
  float tmpAverageDeltaCountdown = 0.0f;
  int numOfEntriesMax = 10;
  int bikeRotationQuadrant = 1;
  int bikeRotationHalf = 1;
  float bikeRotationAngle = 0.0f;
  float bikePitchAngle = 0.0f;
  float bikePitchAngleAbs = 0.0f;
  float configMaxMotorSpeed = 0.0f;
  float configMaxMotorTorque = 0.0f;
  float configMaxMotorTorqueOnSlopes = 0.0f;
  float configMotorSpeedIncrement = 0.0f;
  float configMaxVelocity = 0.0f;
  float configTorqueForce = 0.0f;
  Vec2 centerOfMassPos;
  Vec2 centerOfMassInAirPos;
  float nextMotorSpeedIncrement = 0.0f;
  float motorSpeed = 0.0f;
  float nextNormalizedInputTorque = 0.0f;
  float flightDuration = 0.0f;
  float lastFlightDuration = 0.0f;
  float frontWheelFlightDuration = 0.0f;
  float backWheelFlightDuration = 0.0f;
  float groundDuration = 0.0f;
  float lastGroundDuration = 0.0f;
  float lastGroundTime = 0.0f;  // on realtimeSinceMade()
  bool lookingDirectionIsOppositeToVelocity = false;
  bool governed = false;  // the last physics step held the speed limit with the motor pulling
  std::unique_ptr<Vector2AverageQueue> velocities;
  std::unique_ptr<Vector2AverageQueue> forwardVectors;
  Vec2 tmpLastVelocityVectorLocal;
  float lastRollBackTime = 0.0f;  // on realtimeSinceMade()
  Vec3 frontWheelDefaultPos;
  Vec3 backWheelDefaultPos;
  Vec3 frontWheelVectorToDefault;
  float standstillTime = 0.0f;
  bool paused = false;
  bool awoken = false;
  bool isTouchGroundExtra = false;
  bool hasLoud = false;
  bool hasCount = false;
  bool hasRotateOneRound = false;
  float forwardfkRotation = 0.0f;
  std::array<RaycastHit2D, 1> tmpRotationRayCastHits{};
  InputASR exhaustSpeedUpASR{0.0f, 1.0f, 1.0f, 0.0f, false};
  float speedUpParticlesEmissionRateMinDefault = 0.0f;
  float speedUpParticlesEmissionRateMaxDefault = 0.0f;
  float speedUpParticlesEmissionRateOverDistanceDefault = 0.0f;

  // --- input properties (setters have the side effects of the riding rules) ---
  bool IsSpeedingUp() const { return isSpeedingUp; }
  void IsSpeedingUp(bool value);
  bool IsBraking() const { return isBraking; }
  void IsBraking(bool value);
  bool IsRotatingCW() const { return isRotatingCW; }
  void IsRotatingCW(bool value);
  bool IsRotatingCCW() const { return isRotatingCCW; }
  void IsRotatingCCW(bool value);
  // Real seconds since this bike was made (awake): the clock of its input and
  // roll-back times. It starts at zero with every level, so a ride does not depend on
  // how long the game ran before it (a float of a large time is coarser, too).
  float realtimeSinceMade() const;
  float LastInputActionTimeDelta() const;

  // --- motion ---
  float BikeRotationAngle() const { return bikeRotationAngle; }
  float BikePitchAngle() const { return bikePitchAngle; }
  float BikePitchAngleAbs() const { return bikePitchAngleAbs; }
  int RotationQuadrant() const { return bikeRotationQuadrant; }
  bool IsUpsideDown() const { return bikeRotationQuadrant == 2 || bikeRotationQuadrant == 3; }
  float FlightDuration() const { return flightDuration; }
  float GroundDuration() const { return groundDuration; }
  float StandstillTime() const { return standstillTime; }
  float LastRollBackTimeDelta() const;
  // Speed (m/s) and velocity of the body.
  float Velocity() const;
  Vec2 VelocityVector() const;
  // Velocity in the bike object's local frame; x is the forward speed.
  Vec2 VelocityVectorLocal() const;
  Vec2 ForwardVector() const;
  Vec2 UpwardVector() const;
  // World z rotation mapped to (-180, 180]; both return the same signed value.
  float SlopeInDegrees() const;
  float SlopeInDegreesAbsolute() const { return SlopeInDegrees(); }
  bool IsTouchingGround() const;
  // Whether the motor may speed the bike up: below the speed limit, or to pull it out
  // of a roll backwards at any speed.
  bool MayAccelerate() const;
  bool IsFrontTouchingGround() const;
  bool IsBackTouchingGround() const;
  bool IsWaitingToRace() const { return paused; }
  // Position of the body (world metres) and its world z rotation (degrees, [0, 360)).
  Vec2 BodyPosition() const;
  float BodyAngle() const;

  // --- operations ---
  void SetPaused(bool value);
  bool ReactsToInput() const { return !paused; }
  // Clears the four flags without the setters' side effects.
  void StopAllInput();
  void ClearAverageMemories();
  Vec2 GetVelocityVectorAverage(float timeframeInSec) const;
  Vec2 GetForwardVectorAverage(float timeframeInSec) const;
  float GetDistanceTo(Vec3 position) const;
  Vec3 GetDistanceVectorTo(Vec3 position) const;

  // Particle helpers (Part of the bike's effects; see bike_particles.cpp).
  void setSpeedUpParticlesActive(bool active);
  void startDriveParticles();
  void stopDriveParticles();

 protected:
  void awake() override;
  void update() override;
  void fixedUpdate() override;

 private:
  friend class BikeTestAccess;

  double madeAtRealtime_ = 0.0;

  void loadConfiguration();
  void updateNextTorque();
  void updateFlight(float dt);
  void updateSwingArm();

  // Physics step pieces (bike_physics.cpp).
  void updateRotationInfo();
  void updateCenterOfMass();
  void sampleAverages();
  void updateSpeed();
  void updateRotation();
  void updateBraking();
  void updateSuspensionColliders();
  void updateRollBack();

  // Particle pieces (bike_particles.cpp).
  void awakeParticles();
  void updateParticles(float nextSpeedIncrement);
  void setParticlesPaused(bool value);
};
