#pragma once

// Conversions between screen points (pixels, origin bottom-left), world points and
// the local space of a RectTransform. `camera` is the canvas's camera: nullptr for
// screen-overlay canvases, whose world space is screen space.

#include "engine/core/math.h"

class Camera;
class RectTransform;

namespace RectTransformUtility {

Vec2 worldToScreenPoint(const Camera* camera, Vec3 world);
// False when the point cannot be brought into the rectangle's plane.
bool screenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& localPoint);
bool screenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint, const Camera* camera,
                                        Vec3& worldPoint);
bool rectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint, const Camera* camera);

}  // namespace RectTransformUtility
