#pragma once

// A pin: both anchors stay together and the bodies turn about it, optionally within
// angle limits and driven by a motor. The joint angle is the connected body's rotation
// relative to this body, minus their relative rotation when the joint was made.

#include "engine/physics/joint2d.h"

struct JointAngleLimits2D {
  float min = 0.0f;  // degrees
  float max = 359.0f;
  constexpr bool operator==(const JointAngleLimits2D&) const = default;
};

class HingeJoint2D : public Joint2D {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool use);
  const JointMotor2D& motor() const { return motor_; }
  void setMotor(const JointMotor2D& motor);
  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool use);
  const JointAngleLimits2D& limits() const { return limits_; }
  // min is clamped to at most max.
  void setLimits(const JointAngleLimits2D& limits);

  // Degrees and degrees per second (0 while not live).
  float jointAngle() const;
  float jointSpeed() const;

 protected:
  b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) override;
  void applySettings() override;

 private:
  bool useMotor_ = false;
  JointMotor2D motor_;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
};
