#pragma once
// Tuning record of a bike (an asset file, e.g. assets/configs/BikeConfig.json, shared by
// reference). Masses in kg, speeds in m/s, motor speeds in degrees per second of wheel
// spin, forces in N, torques in N*m, durations in seconds.

#include <memory>

#include "engine/data/asset.h"

// The values, apart from the asset's identity, so that a copy is one assignment.
struct BikeTuning {
  float BikeGravityScale = 1.0f;
  float BikeAngularDrag = 30.0f;
  float BikeAngularDragInAir = 60.0f;
  float BikeBodyMass = 90.0f;
  float BikeWheelMass = 5.0f;
  float BikeMaxMotorSpeed = 20200.0f;
  float BikeMaxMotorTorque = 580.0f;
  float BikeMaxMotorTorqueOnSlopes = 590.0f;
  float BikeMotorSpeedIncrement = 200.0f;
  float BrakeForceAttackDuration = 0.5f;
  float BrakeForce = 1500.0f;
  float BikeMaxVelocity = 35.0f;
  float BikeMaxVelocityWithBoostMultiplier = 1.1f;  // kept in the record; nothing reads it
  float BikeTorqueForce = 1200.0f;
  // BikeTorqueForce times this while the governor holds the speed limit: no weight goes
  // back as it does while the bike speeds up, and the rider leans harder for a wheelie.
  float BikeTorqueMultiplierAtSpeedLimit = 1.0f;
  float BikeMoveRotation = 50.0f;
  float BikeBackWheelDownForceOnSlopes = 2000.0f;
};

class BikeConfig : public Asset, public BikeTuning {
 public:
  // A member-wise copy, not shared with the asset database (records are objects, so
  // they are handed out by pointer).
  std::shared_ptr<BikeConfig> ShallowCopy() const;
};
