#include "engine/physics/distance_joint2d.h"

#include <algorithm>

#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_codecs.h"

namespace {
constexpr float kMinDistance = 0.005f;

// Rigid at `length`, or a rope up to it, without re-making the joint. Box2D clamps
// min to max and max to min, so the order of the two calls depends on the direction.
void setRigidOrRope(b2DistanceJoint& j, float length, bool ropeOnly) {
  j.SetLength(length);
  const float minLength = ropeOnly ? 0.0f : length;
  if (length >= j.GetMaxLength()) {
    j.SetMaxLength(length);
    j.SetMinLength(minLength);
  } else {
    j.SetMinLength(minLength);
    j.SetMaxLength(length);
  }
  j.SetStiffness(0.0f);
  j.SetDamping(0.0f);
}
}  // namespace

void DistanceJoint2D::setDistance(float metres) {
  autoConfigureDistance_ = false;
  const float distance = std::max(metres, kMinDistance);
  if (distance == distance_) return;
  distance_ = distance;
  markSettingsChanged();
}

void DistanceJoint2D::setAutoConfigureDistance(bool value) {
  if (value == autoConfigureDistance_) return;
  autoConfigureDistance_ = value;
  if (value) markForRebuild();
}

void DistanceJoint2D::setMaxDistanceOnly(bool value) {
  if (value == maxDistanceOnly_) return;
  maxDistanceOnly_ = value;
  markSettingsChanged();
}

b2Joint* DistanceJoint2D::createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) {
  if (autoConfigureDistance_) distance_ = std::max(Vec2::distance(anchorWorld, connectedWorld), kMinDistance);
  b2DistanceJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(toB2(anchorWorld));
  def.localAnchorB = b->GetLocalPoint(toB2(connectedWorld));
  def.length = distance_;
  def.minLength = maxDistanceOnly_ ? 0.0f : distance_;
  def.maxLength = distance_;
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void DistanceJoint2D::applySettings() {
  if (auto* j = static_cast<b2DistanceJoint*>(joint())) setRigidOrRope(*j, distance_, maxDistanceOnly_);
}

// Starts every step without warm-start impulses (see dropDistanceImpulses).
void DistanceJoint2D::beforeStep() {
  if (auto* j = static_cast<b2DistanceJoint*>(joint())) dropDistanceImpulses(*j);
}

void DistanceJoint2D::registerType() {
  auto distance = TypeRegistry::component<DistanceJoint2D>("DistanceJoint2D").base<Joint2D>("Joint2D");
  bindJointDistance(distance);
  distance.setter("autoConfigureDistance", &DistanceJoint2D::setAutoConfigureDistance);
  distance.setter("maxDistanceOnly", &DistanceJoint2D::setMaxDistanceOnly);
}
