/*
 * Connects two bodies with a Box2D wheel joint and keeps its spring and motor in step with the
 * stored settings. The setters ignore equal values and otherwise mark the settings changed, and
 * applySettings() copies them to the joint. The suspension angle is read only in createJoint(), so
 * changing it also asks for a rebuild. The readings return 0 while no joint exists.
 */
#include "engine/physics/wheel_joint2d.h"

#include <cmath>

#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_codecs.h"

void WheelJoint2D::setSuspension(const JointSuspension2D& suspension) {
  if (suspension == suspension_) return;
  // The axis is part of the joint's frame; only a new angle needs a new joint.
  if (suspension.angle != suspension_.angle) markForRebuild();
  suspension_ = suspension;
  markSettingsChanged();
}

void WheelJoint2D::setUseMotor(bool use) {
  if (use == useMotor_) return;
  useMotor_ = use;
  markSettingsChanged();
}

void WheelJoint2D::setMotor(const JointMotor2D& motor) {
  if (motor == motor_) return;
  motor_ = motor;
  markSettingsChanged();
}

b2Joint* WheelJoint2D::createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) {
  b2WheelJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  // Box2D keeps each anchor in its own body's frame, so both world points are converted with the
  // poses the bodies have now.
  def.localAnchorA = a->GetLocalPoint(toB2(anchorWorld));
  def.localAnchorB = b->GetLocalPoint(toB2(connectedWorld));
  const float angle = suspension_.angle * kDegToRad;
  // A unit vector in body A's frame that turns with that body: 90 degrees gives about (0, 1),
  // travel along its local y axis.
  def.localAxisA.Set(std::cos(angle), std::sin(angle));
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void WheelJoint2D::applySettings() {
  auto* j = static_cast<b2WheelJoint*>(joint());
  if (j == nullptr) return;
  // Box2D's motor drives (spin of B - spin of A) = speed, counter-clockwise positive,
  // which is the convention of motorSpeed here once in radians.
  j->EnableMotor(useMotor_);
  j->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
  // Box2D requires a torque limit of at least zero; a negative setting becomes 0, a motor that
  // cannot push.
  j->SetMaxMotorTorque(std::max(motor_.maxMotorTorque, 0.0f));
  if (suspension_.frequency > 0.0f) {
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, suspension_.frequency, std::max(suspension_.dampingRatio, 0.0f),
                      j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    j->EnableLimit(false);
  } else {
    // No spring at all would let the wheel slide freely; frequency 0 means rigid.
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
    // Equal limits leave no travel along the axis, while the wheel can still spin.
    j->SetLimits(0.0f, 0.0f);
    j->EnableLimit(true);
  }
}

float WheelJoint2D::jointTranslation() const {
  const auto* j = static_cast<const b2WheelJoint*>(joint());
  return j != nullptr ? j->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::jointSpeed() const {
  const auto* j = static_cast<const b2WheelJoint*>(joint());
  return j != nullptr ? j->GetJointAngularSpeed() * kRadToDeg : 0.0f;
}

float WheelJoint2D::getMotorTorque(float stepSeconds) const {
  const auto* j = static_cast<const b2WheelJoint*>(joint());
  // Box2D wants the inverse step to turn the step's impulse into torque: 0.02 s passes 50. The
  // check on the step also prevents a division by zero.
  return j != nullptr && stepSeconds > 0.0f ? j->GetMotorTorque(1.0f / stepSeconds) : 0.0f;
}

void WheelJoint2D::registerType() {
  TypeRegistry::component<WheelJoint2D>("WheelJoint2D")
      .base<Joint2D>("Joint2D")
      .setter("suspension", &WheelJoint2D::setSuspension)
      .setter("useMotor", &WheelJoint2D::setUseMotor)
      .setter("motor", &WheelJoint2D::setMotor);
}
