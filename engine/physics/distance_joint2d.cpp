/*
 * Holds the anchors at a fixed length, or within it when the rope flag is on. The setter only
 * marks the settings; applySettings, run by Joint2D's flush, then hands distance and flag to
 * holdAt.
 */
#include "engine/physics/distance_joint2d.h"

#include "engine/physics/box2d_bridge.h"
#include "engine/physics/physics_codecs.h"

void DistanceJoint2D::setMaxDistanceOnly(bool value) {
  if (value == maxDistanceOnly_) return;
  maxDistanceOnly_ = value;
  markSettingsChanged();
}

void DistanceJoint2D::applySettings() {
  if (b2DistanceJoint* j = distanceJoint()) holdAt(*j, distance(), maxDistanceOnly_);
}

void DistanceJoint2D::registerType() {
  auto distance = TypeRegistry::component<DistanceJoint2D>("DistanceJoint2D").base<Joint2D>("Joint2D");
  bindJointDistance(distance);
  distance.setter("autoConfigureDistance", &DistanceJoint2D::setAutoConfigureDistance);
  distance.setter("maxDistanceOnly", &DistanceJoint2D::setMaxDistanceOnly);
}
