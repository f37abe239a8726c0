/*
 * Makes the material asset, the bodies, colliders, joints and the settings component known to the
 * scene-data registry in one call, by running each type's own registerType().
 */
#include "engine/physics/physics_types.h"

#include "engine/data/type_registry.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_settings2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/physics/wheel_joint2d.h"

void registerPhysicsTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "PhysicsMaterial2D" is gone.
  if (TypeRegistry::find("PhysicsMaterial2D") != nullptr) return;
  // This type is the marker for the whole set: while it is found, the check above skips all the
  // other registrations too, so registering it alone elsewhere would leave them out.
  PhysicsMaterial2D::registerType();
  Rigidbody2D::registerType();
  Collider2D::registerType();
  BoxCollider2D::registerType();
  CircleCollider2D::registerType();
  PolygonCollider2D::registerType();
  EdgeCollider2D::registerType();
  Joint2D::registerType();
  WheelJoint2D::registerType();
  HingeJoint2D::registerType();
  DistanceJoint2D::registerType();
  SpringJoint2D::registerType();
  PhysicsSettings2D::registerType();
}
