#pragma once

#include "engine/physics/collider2d.h"

// A circle centred on the offset. The radius grows with the larger of the object's
// x and y scale.
class CircleCollider2D : public Collider2D {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  float radius() const { return radius_; }
  // Metres, kept at least 0.005.
  void setRadius(float radius);

 protected:
  void buildShapes(ShapeBuilder& builder) const override;

 private:
  float radius_ = 0.5f;
};
