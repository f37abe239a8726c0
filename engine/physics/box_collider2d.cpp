#include "engine/physics/box_collider2d.h"

#include <algorithm>

#include "engine/physics/box2d_bridge.h"

namespace {
constexpr float kMinSide = 0.01f;
}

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
  b2PolygonShape shape;
  shape.Set(corners, 4);
  shape.m_radius += edgeRadius_ * builder.radiusScale();
  builder.add(shape);
}
