#pragma once

// Keeps the two anchors at `distance` metres (a rigid rod), or at most that far apart
// with maxDistanceOnly (a rope). With autoConfigureDistance on, the distance is the
// anchors' distance when the joint is made; setting distance by code switches it off.
// A new distance applies to the live joint without re-making it.

#include "engine/physics/joint2d.h"

class DistanceJoint2D : public Joint2D {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  DistanceJoint2D() : Joint2D(false) {}

  float distance() const { return distance_; }
  // Metres, at least 0.005.
  void setDistance(float metres);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void setAutoConfigureDistance(bool value);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void setMaxDistanceOnly(bool value);

 protected:
  b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) override;
  void applySettings() override;
  void beforeStep() override;

 private:
  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  bool maxDistanceOnly_ = false;
};
