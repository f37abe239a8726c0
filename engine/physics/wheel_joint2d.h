#pragma once

// A wheel on a suspension: the connected body (the wheel) slides along an axis fixed
// in this body (the frame) against a spring, and turns freely or by the motor.
// motorSpeed < 0 turns the wheel clockwise, which drives a bike facing +x forward.

#include "engine/physics/joint2d.h"

struct JointSuspension2D {
  float dampingRatio = 0.7f;  // 0 (none) .. 1 (critical)
  float frequency = 2.0f;     // Hz; 0 makes the suspension rigid
  float angle = 90.0f;        // degrees, axis direction in this body's local space
  constexpr bool operator==(const JointSuspension2D&) const = default;
};

class WheelJoint2D : public Joint2D {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  const JointSuspension2D& suspension() const { return suspension_; }
  void setSuspension(const JointSuspension2D& suspension);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool use);
  const JointMotor2D& motor() const { return motor_; }
  void setMotor(const JointMotor2D& motor);

  // Current translation along the axis (m) and relative spin (degrees per second).
  float jointTranslation() const;
  float jointSpeed() const;
  // Motor torque of the last step (N*m).
  float getMotorTorque(float stepSeconds) const;

 protected:
  b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) override;
  void applySettings() override;

 private:
  JointSuspension2D suspension_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};
