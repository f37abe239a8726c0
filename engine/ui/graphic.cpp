/*
 * Answers where a graphic lies on the screen, for hit tests and for drawing. The hit test maps the
 * point into local space, so rotation and scale are respected, while placement() caches the
 * derived geometry.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/ui/canvas.h"

Canvas* Graphic::canvas() const { return Canvas::rootCanvasOf(transform()); }

bool Graphic::containsScreenPoint(Vec2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return false;
  // Overlay canvases: UI world space is screen space.
  const Vec3 local = rt->inverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
  return rt->rect().contains(local.xy());
}

const Graphic::Placement& Graphic::placement(const RectTransform& rt) const {
  const std::uint64_t stamp = rt.changeStamp();
  // The pointer is compared as well as the stamp, as stamps of different transforms say nothing
  // about each other.
  if (placement_.rect != &rt || placement_.stamp != stamp) {
    placement_.rect = &rt;
    placement_.stamp = stamp;
    Vec3 (&c)[4] = placement_.corners;
    rt.getWorldCorners(c);
    // Rotation or negative scale can make any corner the extreme one.
    placement_.box[0] = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    placement_.box[1] = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    placement_.box[2] = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    placement_.box[3] = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    placement_.scale = rt.lossyScale();
    placement_.local = rt.rect();
    const Rect& r = placement_.local;
    placement_.center = rt.transformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
  }
  return placement_;
}
