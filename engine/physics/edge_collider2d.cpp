#include "engine/physics/edge_collider2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/field_codec.h"
#include "engine/physics/box2d_bridge.h"

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  rebuild();
}

void EdgeCollider2D::setTwoSided(bool twoSided) {
  if (twoSided == twoSided_) return;
  twoSided_ = twoSided;
  rebuild();
}

void EdgeCollider2D::buildShapes(ShapeBuilder& builder) const {
  std::vector<b2Vec2> p = bodyPoints(builder, points_);
  if (p.size() < 2) {
    Log::warning("EdgeCollider2D on \"" + gameObject()->name() + "\": fewer than 2 distinct points, no shape");
    return;
  }
  if (twoSided_) {
    for (std::size_t i = 1; i < p.size(); ++i) {
      b2EdgeShape edge;
      edge.SetTwoSided(p[i - 1], p[i]);
      builder.add(edge);
    }
    return;
  }
  // Box2D's chain faces the right-hand side of its direction, and the sum of those
  // normals' y is -(last.x - first.x) in body space: run it right to left (in the
  // body's frame) to face up.
  if (p.back().x > p.front().x) std::reverse(p.begin(), p.end());
  const b2Vec2 before = p.front() + (p.front() - p[1]);
  const b2Vec2 after = p.back() + (p.back() - p[p.size() - 2]);
  b2ChainShape chain;
  chain.CreateChain(p.data(), static_cast<int32>(p.size()), before, after);
  builder.add(chain);
}

void EdgeCollider2D::registerType() {
  TypeRegistry::component<EdgeCollider2D>("EdgeCollider2D")
      .base<Collider2D>("Collider2D")
      .setter("points", &EdgeCollider2D::setPoints)
      .setter("twoSided", &EdgeCollider2D::setTwoSided);
}
