/*
 * Turns an outline of points into Box2D polygon shapes. buildShapes() cleans the outline, makes it
 * counter-clockwise, then adds either one convex shape or the triangles that triangulate() cuts
 * from it. The helpers read a positive cross product as a left turn, so they only give right
 * answers after the winding has been fixed.
 */
#include "engine/physics/polygon_collider2d.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/field_codec.h"
#include "engine/physics/box2d_bridge.h"

namespace {
float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

// Shoelace sum: positive for counter-clockwise, negative for clockwise. The default square adds
// 0.5 per edge, 2.0 in all, and so gives an area of 1.
float signedArea(const std::vector<b2Vec2>& p) {
  float area = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) area += b2Cross(p[i], p[(i + 1) % p.size()]);
  return area * 0.5f;
}

// Every corner must turn strictly left. A point in the middle of a straight edge gives 0 and sends
// the outline to triangulation.
bool isConvex(const std::vector<b2Vec2>& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0.0f) return false;
  }
  return true;
}

// The border counts as inside, so a vertex that touches a candidate ear also blocks it.
bool insideTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; false when no ear is left (the
// outline crosses itself).
bool triangulate(std::vector<b2Vec2> p, std::vector<std::array<b2Vec2, 3>>& out) {
  // Each pass removes one vertex, so the loop ends: 5 points take two clips and leave a last
  // triangle, 3 in all.
  while (p.size() > 3) {
    bool clipped = false;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      const b2Vec2 a = p[(i + n - 1) % n];
      const b2Vec2 b = p[i];
      const b2Vec2 c = p[(i + 1) % n];
      // A reflex or straight corner cannot be an ear.
      if (cross(a, b, c) <= 0.0f) continue;
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        if (insideTriangle(p[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return false;
  }
  if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0.0f) out.push_back({p[0], p[1], p[2]});
  return true;
}
}  // namespace

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  rebuild();
}

void PolygonCollider2D::buildShapes(ShapeBuilder& builder) const {
  std::vector<b2Vec2> p = bodyPoints(builder, points_);
  // An outline closed by repeating its first point would have a zero-length edge, and isConvex()
  // would reject it.
  if (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) <= b2_linearSlop * b2_linearSlop) p.pop_back();
  const std::string where = "PolygonCollider2D on \"" + gameObject()->name() + "\": ";
  if (p.size() < 3 || std::fabs(signedArea(p)) < b2_linearSlop * b2_linearSlop) {
    Log::warning(where + "fewer than 3 usable points, no shape");
    return;
  }
  // The area test above is independent of winding; everything below needs counter-clockwise order.
  if (signedArea(p) < 0.0f) std::reverse(p.begin(), p.end());

  if (p.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) && isConvex(p)) {
    b2PolygonShape shape;
    shape.Set(p.data(), static_cast<int32>(p.size()));
    builder.add(shape);
    return;
  }
  std::vector<std::array<b2Vec2, 3>> triangles;
  if (!triangulate(p, triangles)) {
    Log::warning(where + "the outline crosses itself, no shape");
    return;
  }
  for (const auto& t : triangles) {
    // Slivers below Box2D's weld distance would collapse into a default box.
    if (cross(t[0], t[1], t[2]) * 0.5f < b2_linearSlop * b2_linearSlop) continue;
    b2PolygonShape shape;
    shape.Set(t.data(), 3);
    builder.add(shape);
  }
}

void PolygonCollider2D::registerType() {
  TypeRegistry::component<PolygonCollider2D>("PolygonCollider2D")
      .base<Collider2D>("Collider2D")
      .setter("points", &PolygonCollider2D::setPoints);
}
