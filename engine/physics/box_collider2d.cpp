/*
 * Turns a box size and edge radius into one Box2D polygon. The setters clamp and store their
 * value, then the base's rebuild() runs buildShapes() again if the collider is on a body.
 */
#include "engine/physics/box_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/field_codec.h"
#include "engine/physics/box2d_bridge.h"

namespace {
constexpr float kMinSide = 0.01f;
}

// Clamps before comparing, so repeating a size below the minimum does not rebuild: (0, 2) is
// stored as (0.01, 2), and a second (0, 2) returns early.
void BoxCollider2D::setSize(Vec2 size) {
  const Vec2 s{std::max(size.x, kMinSide), std::max(size.y, kMinSide)};
  if (s == size_) return;
  size_ = s;
  rebuild();
}

void BoxCollider2D::setEdgeRadius(float radius) {
  const float r = std::max(radius, 0.0f);
  if (r == edgeRadius_) return;
  edgeRadius_ = r;
  rebuild();
}

void BoxCollider2D::buildShapes(ShapeBuilder& builder) const {
  const Vec2 half{std::max(size_.x, kMinSide) * 0.5f, std::max(size_.y, kMinSide) * 0.5f};
  const Vec2 o = offset();
  const b2Vec2 corners[4] = {
      toB2(builder.toBody(o + Vec2{-half.x, -half.y})), toB2(builder.toBody(o + Vec2{half.x, -half.y})),
      toB2(builder.toBody(o + Vec2{half.x, half.y})), toB2(builder.toBody(o + Vec2{-half.x, half.y}))};
  // A scale of (nearly) zero flattens the box; Box2D cannot hull a box whose sides or
  // area fall below its weld distance, so such a box gets no shape.
  const b2Vec2 side1 = corners[1] - corners[0];
  const b2Vec2 side2 = corners[3] - corners[0];
  // The cross product is the area the two sides span; it catches a box sheared until its sides are
  // long but nearly parallel.
  if (side1.Length() < b2_linearSlop || side2.Length() < b2_linearSlop ||
      std::fabs(b2Cross(side1, side2)) < b2_linearSlop * b2_linearSlop) {
    Log::warning("BoxCollider2D on \"" + gameObject()->name() + "\": scaled flat, no shape");
    return;
  }
  b2PolygonShape shape;
  shape.Set(corners, 4);
  // Added to the skin radius that b2PolygonShape starts with, which stays in place.
  shape.m_radius += edgeRadius_ * builder.radiusScale();
  builder.add(shape);
}

void BoxCollider2D::registerType() {
  TypeRegistry::component<BoxCollider2D>("BoxCollider2D")
      .base<Collider2D>("Collider2D")
      .setter("size", &BoxCollider2D::setSize)
      .setter("edgeRadius", &BoxCollider2D::setEdgeRadius);
}
