#pragma once

// Keeps the two anchors at `distance` metres (a rigid rod), or at most that far apart
// with maxDistanceOnly (a rope). Distance and autoConfigureDistance: see DistanceJointBase.

#include "engine/physics/distance_joint_base.h"

class DistanceJoint2D : public DistanceJointBase {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void setMaxDistanceOnly(bool value);

 protected:
  float initialMinLength() const override { return maxDistanceOnly_ ? 0.0f : distance(); }
  float initialMaxLength() const override { return distance(); }
  void applySettings() override;

 private:
  bool maxDistanceOnly_ = false;
};
