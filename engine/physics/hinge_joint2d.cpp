/*
 * Joins two bodies with a Box2D revolute joint. Setters store changed values and mark them;
 * Joint2D's flush later calls createJoint for a new joint and applySettings for the motor and
 * limits. Angles are degrees here and radians in Box2D, so values are converted on the way in and
 * out.
 */
#include "engine/physics/hinge_joint2d.h"

#include <algorithm>

#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_codecs.h"

void HingeJoint2D::setUseMotor(bool use) {
  if (use == useMotor_) return;
  useMotor_ = use;
  markSettingsChanged();
}

void HingeJoint2D::setMotor(const JointMotor2D& motor) {
  if (motor == motor_) return;
  motor_ = motor;
  markSettingsChanged();
}

void HingeJoint2D::setUseLimits(bool use) {
  if (use == useLimits_) return;
  useLimits_ = use;
  markSettingsChanged();
}

void HingeJoint2D::setLimits(const JointAngleLimits2D& limits) {
  // min gives way to max: {30, 10} is stored as {10, 10}.
  const JointAngleLimits2D ordered{std::min(limits.min, limits.max), limits.max};
  if (ordered == limits_) return;
  limits_ = ordered;
  markSettingsChanged();
}

b2Joint* HingeJoint2D::createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(toB2(anchorWorld));
  def.localAnchorB = b->GetLocalPoint(toB2(connectedWorld));
  // Makes the joint angle 0 in the current pose: bodies at 10 and 40 degrees give a reference of
  // 30. A re-made joint therefore measures its limits from the pose at that moment.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void HingeJoint2D::applySettings() {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  if (j == nullptr) return;
  j->EnableMotor(useMotor_);
  j->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
  // A negative torque counts as 0, which leaves the motor without force.
  j->SetMaxMotorTorque(std::max(motor_.maxMotorTorque, 0.0f));
  const float lower = std::min(limits_.min, limits_.max) * kDegToRad;
  const float upper = limits_.max * kDegToRad;
  j->SetLimits(lower, upper);
  j->EnableLimit(useLimits_);
}

float HingeJoint2D::jointAngle() const {
  const auto* j = static_cast<const b2RevoluteJoint*>(joint());
  return j != nullptr ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  const auto* j = static_cast<const b2RevoluteJoint*>(joint());
  return j != nullptr ? j->GetJointSpeed() * kRadToDeg : 0.0f;
}

void HingeJoint2D::registerType() {
  TypeRegistry::component<HingeJoint2D>("HingeJoint2D")
      .base<Joint2D>("Joint2D")
      .setter("useMotor", &HingeJoint2D::setUseMotor)
      .setter("motor", &HingeJoint2D::setMotor)
      .setter("useLimits", &HingeJoint2D::setUseLimits)
      .setter("limits", &HingeJoint2D::setLimits);
}
