/*
 * Links a graphic to its root canvas and tests screen points in the rectangle's local space, so
 * rotation and scale are respected.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"

Canvas* Graphic::canvas() const { return Canvas::rootCanvasOf(transform()); }

bool Graphic::containsScreenPoint(Vec2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return false;
  // Overlay canvases: UI world space is screen space.
  const Vec3 local = rt->inverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
  return rt->rect().contains(local.xy());
}
