#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

// An open chain of line segments through `points` (local space, offset added). Ground
// strips of the tracks are edge chains.
//
// By default the chain is one smooth Box2D chain that collides from above: whatever
// order the points come in, it is laid out so that its surface faces up (for a strip
// running left to right, bodies rest on top; things below pass up through it). A
// smooth chain lets wheels and boxes slide over the joints between segments without
// catching on them, even when pressed deep into it. With twoSided on, every segment
// is a separate shape that collides on both sides, at the price of those catches.
//
// Points closer than Box2D's weld distance (0.005 m) are merged; fewer than 2
// distinct points gives no shape and a warning in the log.
class EdgeCollider2D : public Collider2D {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  int pointCount() const { return static_cast<int>(points_.size()); }
  bool twoSided() const { return twoSided_; }
  void setTwoSided(bool twoSided);

 protected:
  void buildShapes(ShapeBuilder& builder) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  bool twoSided_ = false;
};
