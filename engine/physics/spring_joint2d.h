#pragma once

// A damped spring between the anchors with rest length `distance`. frequency (Hz)
// and dampingRatio set its stiffness relative to the bodies' masses (re-evaluated
// before every step); frequency 0 makes it rigid. Distance and autoConfigureDistance:
// see DistanceJointBase.

#include "engine/physics/distance_joint_base.h"

class SpringJoint2D : public DistanceJointBase {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  float frequency() const { return frequency_; }
  void setFrequency(float hertz);
  float dampingRatio() const { return dampingRatio_; }
  void setDampingRatio(float ratio);

 protected:
  // Made free: applySettings holds it rigid when frequency is 0.
  float initialMinLength() const override { return 0.0f; }
  float initialMaxLength() const override;
  void applySettings() override;

 private:
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;
};
