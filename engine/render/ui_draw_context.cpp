/*
 * Converts UI rectangles and canvas points to screen pixels through their transforms, then passes
 * the shapes to RenderContext and text to TextPainter. Corners are used in the order bottom-left,
 * top-left, top-right, bottom-right, and fillRect relies on that order for its edge arithmetic.
 */
#include "engine/render/ui_draw_context.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.h"
#include "engine/render/text_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

float UiDrawContext::canvasScale() const { return std::fabs(canvas_->transform()->lossyScale().x); }

Vec3 UiDrawContext::canvasToScreen(Vec2 canvasPoint) const {
  return canvas_->transform()->transformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
}

ScreenBox UiDrawContext::box(const RectTransform& rt) {
  // Taking the extremes of all four corners keeps the box right for rotated or mirrored
  // rectangles, where corner 0 need not be the lowest or leftmost.
  Vec3 c[4];
  rt.getWorldCorners(c);
  return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

float UiDrawContext::pixelsPerUnit(const RectTransform& rt) {
  const Vec3 scale = rt.lossyScale();
  return std::max(std::fabs(scale.x), std::fabs(scale.y));
}

Vec3 UiDrawContext::pointInRect(const RectTransform& rt, Vec2 fraction) {
  const Rect r = rt.rect();
  return rt.transformPoint({r.x + fraction.x * r.width, r.y + fraction.y * r.height, 0.0f});
}

void UiDrawContext::fillBox(const ScreenBox& b, Color color) {
  if (b.empty()) return;
  shapes_->fillQuad({b.left, b.bottom}, {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, color);
}

// The inset is applied before the fraction, so a half-filled bar covers half of the inset width.
void UiDrawContext::fillRect(const RectTransform& rt, Color color, float cornerRadius, float fraction, float inset) {
  const float fill = mathf::clamp01(fraction);  // NaN compares false: nothing drawn
  if (!(fill > 0.0f)) return;
  Vec3 corners[4];
  rt.getWorldCorners(corners);
  if (inset > 0.0f) {
    const Rect r = rt.rect();
    // Also stops a rectangle of zero width or height before the divisions below.
    if (inset * 2.0f >= r.width || inset * 2.0f >= r.height) return;
    // Inset along the rectangle's own axes, as fractions of its sides.
    const float fx = inset / r.width;
    const float fy = inset / r.height;
    // For a width of 200 and an inset of 10, this is 0.05 of the bottom edge, whatever its scale
    // or rotation.
    const Vec3 ux = (corners[3] - corners[0]) * fx;
    const Vec3 uy = (corners[1] - corners[0]) * fy;
    corners[0] = corners[0] + ux + uy;
    corners[1] = corners[1] + ux - uy;
    corners[2] = corners[2] - ux - uy;
    corners[3] = corners[3] - ux + uy;
  }
  if (fill < 1.0f) {
    // Pulls the right corners towards the left ones along the top and bottom edges, so the cut
    // follows rotation.
    corners[2] = Vec3::lerp(corners[1], corners[2], fill);
    corners[3] = Vec3::lerp(corners[0], corners[3], fill);
  }
  shapes_->fillRoundedRect(corners, std::max(cornerRadius, 0.0f) * pixelsPerUnit(rt), color);
}

void UiDrawContext::drawText(const Text& text) { text_->draw(*shapes_, text); }
