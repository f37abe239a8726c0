/*
 * Each draw turns a component's local data into world space through its transform and hands the
 * result to RenderContext as fills and polylines. Point-based shapes go through toWorld, which
 * asks the context for scratch space once per draw, and that one span serves both fill and
 * outline. Fills are issued before outlines so that the line ends up on top.
 */
#include "engine/render/shape_renderers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/render_context.h"

namespace {
// Local points to world points in the context's scratch buffer.
std::span<Vec3> toWorld(RenderContext& context, const Transform& t, const std::vector<Vec2>& points) {
  std::span<Vec3> out = context.scratchPoints(points.size());
  t.transformPoints(points, out);
  return out;
}

// Absolute values keep a mirrored object's radius positive: a scale of (-2, 1.5) gives 2.
float largestScale(const Transform& t) {
  const Vec3 s = t.lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.y));
}
}  // namespace

void PolygonRenderer::draw(RenderContext& context) {
  const std::span<Vec3> world = toWorld(context, *transform(), points);
  context.fillPolygon(world, color);
  if (outlineWidth > 0.0f) context.drawPolyline(world, outlineWidth, outlineColor, true);
}

void CircleRenderer::draw(RenderContext& context) {
  const Transform& t = *transform();
  const Vec3 center = t.transformPoint(offset);
  const float r = radius * largestScale(t);
  if (outlineWidth > 0.0f) {
    // The outline is a full disc with a smaller one over it, so the ring lies inside r: radius 1
    // with width 0.2 leaves a fill of 0.8.
    context.fillCircle(center, r, outlineColor, segments);
    context.fillCircle(center, std::max(r - outlineWidth, 0.0f), color, segments);
  } else {
    context.fillCircle(center, r, color, segments);
  }
  if (spokeCount <= 0) return;
  const float rotation = t.rotation();
  const float inner = std::max(r - outlineWidth, 0.0f);
  for (int i = 0; i < spokeCount; ++i) {
    // Evenly spaced in degrees: 4 spokes at rotation 10 point to 10, 100, 190 and 280.
    const float angle = rotation + 360.0f * static_cast<float>(i) / static_cast<float>(spokeCount);
    const Vec2 tip = Vec2{inner, 0.0f}.rotated(angle);
    context.drawLine(center, center + Vec3{tip.x, tip.y, 0.0f}, spokeWidth, spokeColor);
  }
}

void LineStripRenderer::draw(RenderContext& context) {
  context.drawPolyline(toWorld(context, *transform(), points), width, color, loop);
}

void FilledStripRenderer::draw(RenderContext& context) {
  const Transform& t = *transform();
  if (points.size() < 2) return;
  // The base is a local height: map it through the transform at the strip's ends.
  const float worldBase = t.transformPoint(Vec2{points.front().x, baseY}).y;
  const std::span<Vec3> world = toWorld(context, t, points);
  // The base height comes from the first point alone and holds for the whole strip.
  context.fillStrip(world, worldBase, color);
  if (lineWidth > 0.0f) context.drawPolyline(world, lineWidth, lineColor, false);
}
