#include "engine/physics/edge_collider2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box2d_bridge.h"

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  rebuild();
}

void EdgeCollider2D::buildShapes(ShapeBuilder& builder) const {
  // Separate two-sided segments: Box2D's chains collide on one side only, and a
  // ground strip must hold whatever side it is approached from.
  int made = 0;
  bool havePrevious = false;
  b2Vec2 previous;
  for (const Vec2& p : points_) {
    const b2Vec2 current = toB2(builder.toBody(offset() + p));
    if (havePrevious) {
      if (b2DistanceSquared(previous, current) <= b2_linearSlop * b2_linearSlop) continue;
      b2EdgeShape edge;
      edge.SetTwoSided(previous, current);
      builder.add(edge);
      ++made;
    }
    previous = current;
    havePrevious = true;
  }
  if (made == 0) {
    Log::warning("EdgeCollider2D on \"" + gameObject()->name() + "\": fewer than 2 distinct points, no shape");
  }
}
