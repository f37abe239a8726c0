/*
 * Draws an image either through its material's program or as one of four built-in shapes. The
 * shape path takes cached screen geometry from placement(), scales outline and radius to pixels,
 * and issues fills through the shape context. Rectangles and circles are built from pixel sizes,
 * while stars and polygons are built in the rectangle's own space and transformed point by point.
 */
#include <algorithm>
#include <cmath>
#include <span>

#include "engine/render/material.h"
#include "engine/render/render_context.h"
#include "engine/render/ui_draw_context.h"
#include "engine/render/ui_material_program.h"
#include "engine/ui/graphic.h"

namespace {
// `top` laid over `bottom` ("over" of two translucent colours) as one colour.
Color over(Color top, Color bottom) {
  // Half-transparent white over opaque black gives a = 0.5 + 1 * 0.5 = 1 and a red of (0.5 + 0) /
  // 1 = 0.5. The colours are not premultiplied, so the sum is divided by the resulting alpha.
  const float a = top.a + bottom.a * (1.0f - top.a);
  // Two fully transparent colours would otherwise divide by zero.
  if (a <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float below = bottom.a * (1.0f - top.a);
  return {(top.r * top.a + bottom.r * below) / a, (top.g * top.a + bottom.g * below) / a,
          (top.b * top.a + bottom.b * below) / a, a};
}
}  // namespace

void Image::drawUi(UiDrawContext& ui) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  if (const Material* m = material.get(); m != nullptr) {
    if (const UiMaterialProgram* program = UiMaterialProgram::find(m->shader)) {
      program->draw(ui, *this, *m);
      return;
    }
  }
  RenderContext& context = ui.shapes();
  const Image& image = *this;
  const Color fillColor = image.drawColor();
  const Color outline = image.tinted(image.outlineColor);
  const Placement& placed = placement(*rt);
  // Copied because a partial fill moves the corners, and the cached placement must stay as it is.
  Vec3 corners[4] = {placed.corners[0], placed.corners[1], placed.corners[2], placed.corners[3]};
  const Vec3 scale = placed.scale;
  // Under uneven scale the larger axis decides, so radii and outlines have one thickness all
  // round.
  const float unit = std::max(std::fabs(scale.x), std::fabs(scale.y));  // pixels per canvas unit
  const float outlinePixels = image.outlineWidth * unit;
  const Rect r = placed.local;
  switch (image.shape) {
    case ImageShape::Rectangle: {
      const float fill = mathf::clamp01(image.fillAmount);
      if (fill <= 0.0f) return;
      if (fill < 1.0f) {
        // Corners run bottom-left, top-left, top-right, bottom-right, so moving 2 and 3 towards 1
        // and 0 cuts from the right: a fill of 0.25 on a width of 200 leaves 50. The outline below
        // is built from the moved corners and so surrounds only the filled part.
        corners[2] = Vec3::lerp(corners[1], corners[2], fill);
        corners[3] = Vec3::lerp(corners[0], corners[3], fill);
      }
      const float radius = image.cornerRadius * unit;
      if (outlinePixels > 0.0f) {
        context.fillRoundedRect(corners, radius, outline);
        // Unit vectors along the rectangle's own edges keep the inset right when it is rotated;
        // the lower bound on the length avoids dividing by zero for a collapsed side.
        const Vec3 ux = (corners[3] - corners[0]) / std::max(Vec3::distance(corners[3], corners[0]), 1e-3f);
        const Vec3 uy = (corners[1] - corners[0]) / std::max(Vec3::distance(corners[1], corners[0]), 1e-3f);
        const Vec3 dx = ux * outlinePixels;
        const Vec3 dy = uy * outlinePixels;
        const Vec3 inner[4] = {corners[0] + dx + dy, corners[1] + dx - dy, corners[2] - dx - dy, corners[3] - dx + dy};
        // Reducing the radius by the outline keeps the two corner arcs concentric: radius 12 with
        // outline 4 gives 8 inside.
        context.fillRoundedRect(inner, std::max(radius - outlinePixels, 0.0f), fillColor);
      } else {
        context.fillRoundedRect(corners, radius, fillColor);
      }
      return;
    }
    case ImageShape::Circle: {
      const Vec3 center = placed.center;
      const float radius = std::min(r.width, r.height) * 0.5f * unit;
      // One segment per two pixels of radius within limits: radius 20 gets 16, radius 100 gets 50,
      // and from 192 on it stays at 96.
      const int segments = std::clamp(static_cast<int>(radius * 0.5f), 16, 96);
      if (outlinePixels > 0.0f) {
        // The outline as a ring and the inside in the fill laid over the outline colour:
        // what a full outline disc under the fill shows, with each pixel drawn once.
        const float inner = std::max(radius - outlinePixels, 0.0f);
        context.fillRing(center, radius, inner, outline, segments);
        context.fillCircle(center, inner, over(fillColor, outline), segments);
      } else {
        context.fillCircle(center, radius, fillColor, segments);
      }
      return;
    }
    case ImageShape::Star: {
      // A star lies in its rectangle: one wholly off the canvas (a result screen's, slid
      // out of view) gives no point of its own.
      const float canvasW = static_cast<float>(context.renderer().width());
      const float canvasH = static_cast<float>(context.renderer().height());
      // The box is ordered left, bottom, right, top and already includes rotation; the test leaves
      // a pixel of margin on each side.
      if (placed.box[2] < -1.0f || placed.box[0] > canvasW + 1.0f || placed.box[3] < -1.0f ||
          placed.box[1] > canvasH + 1.0f)
        return;
      const int tips = std::clamp(image.starPoints, 3, 32);
      const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      const float outer = std::min(r.width, r.height) * 0.5f;
      auto drawStar = [&](float outerRadius, Color starColor) {
        // Holds the centre, two points per tip and the first rim point again to close the shape: 5
        // tips take 12 points.
        const std::span<Vec3> pts = context.scratchPoints(static_cast<std::size_t>(tips) * 2 + 2);
        pts[0] = rt->transformPoint(c);
        for (int i = 0; i <= tips * 2; ++i) {
          const float radius = (i % 2 == 0) ? outerRadius : outerRadius * image.starInnerRatio;
          // Starts at the top tip and advances half a tip at a time, 36 degrees for 5 tips; even
          // steps are tips and odd ones the notches.
          const float angle = 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(tips);
          const Vec2 p = c + Vec2{radius, 0.0f}.rotated(angle);
          pts[static_cast<std::size_t>(i) + 1] = rt->transformPoint(p);
        }
        context.fillConvex(pts, starColor);
      };
      if (outlinePixels > 0.0f && unit > 0.0f) {
        drawStar(outer, outline);
        // Uses the width in canvas units, not pixels, because transformPoint() applies the scale
        // afterwards.
        drawStar(std::max(outer - image.outlineWidth * 1.8f, 0.0f), fillColor);
      } else {
        drawStar(outer, fillColor);
      }
      return;
    }
    case ImageShape::Polygon: {
      // Fewer than three points enclose no area.
      if (image.points.size() < 3) return;
      const std::span<Vec3> pts = context.scratchPoints(image.points.size());
      for (std::size_t i = 0; i < image.points.size(); ++i) pts[i] = UiDrawContext::pointInRect(*rt, image.points[i]);
      context.fillPolygon(pts, fillColor);
      // Drawn after the fill, so here the outline lies on top of it, unlike the rectangle and
      // star, where the fill covers the outline colour.
      if (outlinePixels > 0.0f) context.drawPolyline(pts, outlinePixels, outline, true);
      return;
    }
  }
}
