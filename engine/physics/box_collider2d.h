#pragma once

#include "engine/physics/collider2d.h"

// An axis-aligned box in the collider's local space, centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  Vec2 size() const { return size_; }
  // Metres; each side is kept at least 0.01 so the box stays a valid shape.
  void setSize(Vec2 size);
  // Rounds the corners by this radius (metres) outside the box.
  float edgeRadius() const { return edgeRadius_; }
  void setEdgeRadius(float radius);

 protected:
  void buildShapes(ShapeBuilder& builder) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
  float edgeRadius_ = 0.0f;
};
