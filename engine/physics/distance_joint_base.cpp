/*
 * Manages the length of a Box2D distance joint: setters store it and mark the change, createJoint
 * may measure it from the anchors, and holdAt writes it to a live joint. Derived classes supply
 * the starting limits.
 */
#include "engine/physics/distance_joint_base.h"

#include <algorithm>

#include "engine/physics/box2d_bridge.h"

namespace {
constexpr float kMinDistance = 0.005f;
}

void DistanceJointBase::setDistance(float metres) {
  // Switched off even when the distance is unchanged, so a later rebuild doesn't measure over the
  // given value.
  autoConfigureDistance_ = false;
  const float distance = std::max(metres, kMinDistance);
  if (distance == distance_) return;
  distance_ = distance;
  markSettingsChanged();
}

void DistanceJointBase::setAutoConfigureDistance(bool value) {
  if (value == autoConfigureDistance_) return;
  autoConfigureDistance_ = value;
  // Switching off keeps the last distance, so only switching on needs a new joint to measure.
  if (value) markForRebuild();
}

b2Joint* DistanceJointBase::createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) {
  // Must come before the limits below, since their overrides may read distance().
  if (autoConfigureDistance_) distance_ = std::max(Vec2::distance(anchorWorld, connectedWorld), kMinDistance);
  b2DistanceJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(toB2(anchorWorld));
  def.localAnchorB = b->GetLocalPoint(toB2(connectedWorld));
  def.length = distance_;
  def.minLength = initialMinLength();
  def.maxLength = initialMaxLength();
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void DistanceJointBase::beforeStep() {
  if (b2DistanceJoint* j = distanceJoint()) dropDistanceImpulses(*j);
}

b2DistanceJoint* DistanceJointBase::distanceJoint() const { return static_cast<b2DistanceJoint*>(joint()); }

// Box2D clamps min to max and max to min, so the order of the two calls depends on the
// direction of the change.
void DistanceJointBase::holdAt(b2DistanceJoint& joint, float length, bool ropeOnly) {
  joint.SetLength(length);
  const float minLength = ropeOnly ? 0.0f : length;
  // Going from 1 to 2, the maximum must rise first, or the minimum would be clamped to 1.
  if (length >= joint.GetMaxLength()) {
    joint.SetMaxLength(length);
    joint.SetMinLength(minLength);
  } else {
    joint.SetMinLength(minLength);
    joint.SetMaxLength(length);
  }
  joint.SetStiffness(0.0f);
  joint.SetDamping(0.0f);
}
