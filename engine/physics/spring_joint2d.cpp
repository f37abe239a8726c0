#include "engine/physics/spring_joint2d.h"

#include <algorithm>
#include <cfloat>

#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_codecs.h"

namespace {
constexpr float kMinDistance = 0.005f;
}

void SpringJoint2D::setDistance(float metres) {
  autoConfigureDistance_ = false;
  const float distance = std::max(metres, kMinDistance);
  if (distance == distance_) return;
  distance_ = distance;
  markSettingsChanged();
}

void SpringJoint2D::setAutoConfigureDistance(bool value) {
  if (value == autoConfigureDistance_) return;
  autoConfigureDistance_ = value;
  if (value) markForRebuild();
}

void SpringJoint2D::setFrequency(float hertz) {
  if (std::max(hertz, 0.0f) == frequency_) return;
  frequency_ = std::max(hertz, 0.0f);
  markSettingsChanged();
}

void SpringJoint2D::setDampingRatio(float ratio) {
  if (std::max(ratio, 0.0f) == dampingRatio_) return;
  dampingRatio_ = std::max(ratio, 0.0f);
  markSettingsChanged();
}

b2Joint* SpringJoint2D::createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) {
  if (autoConfigureDistance_) distance_ = std::max(Vec2::distance(anchorWorld, connectedWorld), kMinDistance);
  b2DistanceJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(toB2(anchorWorld));
  def.localAnchorB = b->GetLocalPoint(toB2(connectedWorld));
  def.length = distance_;
  def.minLength = 0.0f;
  def.maxLength = FLT_MAX;
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void SpringJoint2D::applySettings() {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (j == nullptr) return;
  j->SetLength(distance_);
  if (frequency_ > 0.0f) {
    // A free spring between the anchors: no length limits, stiffness from the
    // current masses.
    j->SetMinLength(0.0f);
    j->SetMaxLength(FLT_MAX);
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
  } else {
    if (distance_ >= j->GetMaxLength()) {
      j->SetMaxLength(distance_);
      j->SetMinLength(distance_);
    } else {
      j->SetMinLength(distance_);
      j->SetMaxLength(distance_);
    }
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
  }
}

// Starts every step without warm-start impulses (see dropDistanceImpulses).
void SpringJoint2D::beforeStep() {
  if (auto* j = static_cast<b2DistanceJoint*>(joint())) dropDistanceImpulses(*j);
}

void SpringJoint2D::registerType() {
  auto spring = TypeRegistry::component<SpringJoint2D>("SpringJoint2D").base<Joint2D>("Joint2D");
  bindJointDistance(spring);
  spring.setter("autoConfigureDistance", &SpringJoint2D::setAutoConfigureDistance);
  spring.setter("frequency", &SpringJoint2D::setFrequency);
  spring.setter("dampingRatio", &SpringJoint2D::setDampingRatio);
}
