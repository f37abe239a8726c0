#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

// An open chain of line segments through `points` (local space, offset added); both
// sides of every segment collide. Ground strips of the tracks are edge chains.
// Segments shorter than Box2D's weld distance are skipped; fewer than 2 distinct
// points gives no shape and a warning in the log.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  int pointCount() const { return static_cast<int>(points_.size()); }

 protected:
  void buildShapes(ShapeBuilder& builder) const override;

 private:
  friend void registerPhysicsTypes();
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};
