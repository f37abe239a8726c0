/*
 * Keeps a circle's radius and builds it as one Box2D circle, rebuilt when the radius changes.
 */
#include "engine/physics/circle_collider2d.h"

#include <algorithm>

#include "engine/data/field_codec.h"
#include "engine/physics/box2d_bridge.h"

namespace {
constexpr float kMinRadius = 0.005f;
}

void CircleCollider2D::setRadius(float radius) {
  const float r = std::max(radius, kMinRadius);
  if (r == radius_) return;
  radius_ = r;
  rebuild();
}

void CircleCollider2D::buildShapes(ShapeBuilder& builder) const {
  b2CircleShape shape;
  shape.m_p = toB2(builder.toBody(offset()));
  // Clamped again after scaling, since the scale can shrink a valid radius: 0.5 at scale 0 becomes
  // 0.005.
  shape.m_radius = std::max(radius_ * builder.radiusScale(), kMinRadius);
  builder.add(shape);
}

void CircleCollider2D::registerType() {
  TypeRegistry::component<CircleCollider2D>("CircleCollider2D")
      .base<Collider2D>("Collider2D")
      .setter("radius", &CircleCollider2D::setRadius);
}
