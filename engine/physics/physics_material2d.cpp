/*
 * Exposes the two surface values to scene data, each under its member's own name.
 */
#include "engine/physics/physics_material2d.h"

#include "engine/data/field_codec.h"

void PhysicsMaterial2D::registerType() {
  TypeRegistry::asset<PhysicsMaterial2D>("PhysicsMaterial2D")
      .field("friction", &PhysicsMaterial2D::friction)
      .field("bounciness", &PhysicsMaterial2D::bounciness);
}
