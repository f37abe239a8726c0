#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

// A simple polygon (points in local space, either winding, offset added). A convex
// outline of up to 8 points is one shape; a concave or longer outline is cut into
// triangles. Fewer than 3 usable points, or a self-crossing outline, gives no shape
// and a warning in the log.
class PolygonCollider2D : public Collider2D {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

 protected:
  void buildShapes(ShapeBuilder& builder) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};
