/*
 * Maps points between the screen, the world and a rectangle's local space. The calls build on each
 * other: the containment test uses the local conversion, which first brings the screen point into
 * the rectangle's plane. A failure at that first step is passed up as false, leaving the output
 * point unwritten.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace RectTransformUtility {

Vec2 worldToScreenPoint(const Camera* camera, Vec3 world) {
  if (camera == nullptr) return world.xy();
  return camera->worldToScreenPoint(world).xy();
}

bool screenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint, const Camera* camera,
                                        Vec3& worldPoint) {
  if (rect == nullptr) return false;
  // Screen and world x and y coincide here, so only z has to come from the rectangle.
  if (camera == nullptr) {
    worldPoint = {screenPoint.x, screenPoint.y, rect->position().z};
    return true;
  }
  // The rectangle lies in a plane of constant z (UI elements do not tilt).
  const float depth = rect->position().z - camera->transform()->position().z;
  // A plane level with the camera or behind it has no visible point to convert to.
  if (depth <= 0.0f) return false;
  worldPoint = camera->screenToWorldPoint({screenPoint.x, screenPoint.y, depth});
  return true;
}

bool screenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& localPoint) {
  Vec3 world;
  if (!screenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  localPoint = rect->inverseTransformPoint(world).xy();
  return true;
}

bool rectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint, const Camera* camera) {
  Vec2 local;
  return screenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect->rect().contains(local);
}

}  // namespace RectTransformUtility
