#pragma once

// A damped spring between the anchors with rest length `distance`. frequency (Hz)
// and dampingRatio set its stiffness relative to the bodies' masses (re-evaluated
// before every step); frequency 0 makes it rigid. autoConfigureDistance works as for
// DistanceJoint2D.

#include "engine/physics/joint2d.h"

class SpringJoint2D : public Joint2D {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  SpringJoint2D() : Joint2D(false) {}

  float distance() const { return distance_; }
  void setDistance(float metres);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void setAutoConfigureDistance(bool value);
  float frequency() const { return frequency_; }
  void setFrequency(float hertz);
  float dampingRatio() const { return dampingRatio_; }
  void setDampingRatio(float ratio);

 protected:
  b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) override;
  void applySettings() override;
  void beforeStep() override;

 private:
  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;
};
