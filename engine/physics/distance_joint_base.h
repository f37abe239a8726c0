#pragma once

// What the distance and spring joints share: a Box2D distance joint between the anchors
// with rest length `distance`. With autoConfigureDistance on, the distance is the
// anchors' distance when the joint is made; setting distance by code switches it off.
// A new distance applies to the live joint without re-making it. Each step starts
// without warm-start impulses (see dropDistanceImpulses).

#include "engine/physics/joint2d.h"

class b2DistanceJoint;

class DistanceJointBase : public Joint2D {
 public:
  float distance() const { return distance_; }
  // Metres, at least 0.005.
  void setDistance(float metres);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void setAutoConfigureDistance(bool value);

 protected:
  DistanceJointBase() : Joint2D(false) {}

  // The length limits the joint is made with; the derived joint's applySettings sets
  // the live ones.
  virtual float initialMinLength() const = 0;
  virtual float initialMaxLength() const = 0;
  b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) final;
  void beforeStep() final;

  b2DistanceJoint* distanceJoint() const;
  // The live joint rigid at `length` (or a rope up to it with ropeOnly), with no spring.
  static void holdAt(b2DistanceJoint& joint, float length, bool ropeOnly);

 private:
  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
};
