#include "game/riding/bike_config.h"

std::shared_ptr<BikeConfig> BikeConfig::ShallowCopy() const {
  auto copy = std::make_shared<BikeConfig>();
  copy->BikeGravityScale = BikeGravityScale;
  copy->BikeAngularDrag = BikeAngularDrag;
  copy->BikeAngularDragInAir = BikeAngularDragInAir;
  copy->BikeBodyMass = BikeBodyMass;
  copy->BikeWheelMass = BikeWheelMass;
  copy->BikeMaxMotorSpeed = BikeMaxMotorSpeed;
  copy->BikeMaxMotorTorque = BikeMaxMotorTorque;
  copy->BikeMaxMotorTorqueOnSlopes = BikeMaxMotorTorqueOnSlopes;
  copy->BikeMotorSpeedIncrement = BikeMotorSpeedIncrement;
  copy->BrakeForceAttackDuration = BrakeForceAttackDuration;
  copy->BrakeForce = BrakeForce;
  copy->BikeMaxVelocity = BikeMaxVelocity;
  copy->BikeMaxVelocityWithBoostMultiplier = BikeMaxVelocityWithBoostMultiplier;
  copy->BikeTorqueForce = BikeTorqueForce;
  copy->BikeTorqueMultiplierAtSpeedLimit = BikeTorqueMultiplierAtSpeedLimit;
  copy->BikeMoveRotation = BikeMoveRotation;
  copy->BikeBackWheelDownForceOnSlopes = BikeBackWheelDownForceOnSlopes;
  return copy;
}
