#pragma once

// How much of the ground a camera shows. The ground is what the bike rides on as the
// player sees it: the filled strips drawn in the riding plane (z = 0: the track and
// its hills) and the surfaces of every active ground collider (bridges drawn as
// planks), each against the camera's view of its plane.

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderers.h"

namespace ground_view_detail {

// Objects further than this from the riding plane are scenery (parallax hills).
constexpr float kRidingPlaneDepth = 0.5f;

// The share of the view's height by which a surface line rises above the bottom edge
// within the view's width (0 when it stays below or outside).
inline float shownBy(const Camera& camera, const Transform& t, std::span<const Vec2> points) {
  const Vec3 eye = camera.transform()->position();
  const float depth = t.position().z - eye.z;
  if (depth <= camera.nearClipPlane || points.size() < 2) return 0.0f;
  const float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad);
  const float halfHeight = depth * tanHalf;
  const float halfWidth = halfHeight * camera.aspect();
  const float left = eye.x - halfWidth;
  const float right = eye.x + halfWidth;
  const float bottom = eye.y - halfHeight;
  float best = 0.0f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 a = t.transformPoint({points[i].x, points[i].y, 0.0f});
    const Vec3 b = t.transformPoint({points[i + 1].x, points[i + 1].y, 0.0f});
    const float x0 = std::max(std::min(a.x, b.x), left);
    const float x1 = std::min(std::max(a.x, b.x), right);
    if (x0 > x1) continue;
    auto yAt = [&](float x) { return b.x == a.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
    const float top = std::max(yAt(x0), yAt(x1));
    best = std::max(best, std::min((top - bottom) / (2.0f * halfHeight), 1.0f));
  }
  return best;
}

}  // namespace ground_view_detail

// The height, as a share of the view's height, by which the highest ground inside the
// view's width rises above the view's bottom edge: 0 when no ground shows, 1 when it
// reaches the top edge.
inline float groundShownFraction(const Camera& camera) {
  using namespace ground_view_detail;
  float best = 0.0f;
  for (const auto& object : Engine::current().objects()) {
    if (!object->activeInHierarchy()) continue;
    const Transform& t = *object->transform();
    if (const auto* strip = object->getComponent<FilledStripRenderer>();
        strip != nullptr && strip->isActiveAndEnabled() && std::fabs(t.position().z) <= kRidingPlaneDepth) {
      best = std::max(best, shownBy(camera, t, strip->points));
    }
    if (const auto* edge = object->getComponent<EdgeCollider2D>();
        edge != nullptr && edge->isActiveAndEnabled() && object->compareTag("Ground")) {
      best = std::max(best, shownBy(camera, t, edge->points()));
    }
  }
  return best;
}
