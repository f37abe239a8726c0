/*
 * Turns a frequency and a damping ratio into the stiffness and damping of a Box2D distance joint.
 * The setters only store a clamped value and mark the settings changed; applySettings() writes
 * them to the joint, and does nothing while there is none.
 */
#include "engine/physics/spring_joint2d.h"

#include <algorithm>
#include <cfloat>

#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_codecs.h"

void SpringJoint2D::setFrequency(float hertz) {
  // Compared after clamping, so passing -2 to a spring already at 0 marks nothing changed.
  if (std::max(hertz, 0.0f) == frequency_) return;
  frequency_ = std::max(hertz, 0.0f);
  markSettingsChanged();
}

void SpringJoint2D::setDampingRatio(float ratio) {
  if (std::max(ratio, 0.0f) == dampingRatio_) return;
  dampingRatio_ = std::max(ratio, 0.0f);
  markSettingsChanged();
}

float SpringJoint2D::initialMaxLength() const { return FLT_MAX; }

void SpringJoint2D::applySettings() {
  b2DistanceJoint* j = distanceJoint();
  if (j == nullptr) return;
  // Zero frequency would compute zero stiffness, a limp joint rather than a stiff one, so it is
  // held at the distance instead.
  if (frequency_ <= 0.0f) {
    holdAt(*j, distance(), false);
    return;
  }
  // A free spring between the anchors: no length limits, stiffness from the current
  // masses.
  j->SetLength(distance());
  j->SetMinLength(0.0f);
  j->SetMaxLength(FLT_MAX);
  float stiffness = 0.0f;
  float damping = 0.0f;
  b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

void SpringJoint2D::registerType() {
  auto spring = TypeRegistry::component<SpringJoint2D>("SpringJoint2D").base<Joint2D>("Joint2D");
  bindJointDistance(spring);
  spring.setter("autoConfigureDistance", &SpringJoint2D::setAutoConfigureDistance);
  spring.setter("frequency", &SpringJoint2D::setFrequency);
  spring.setter("dampingRatio", &SpringJoint2D::setDampingRatio);
}
