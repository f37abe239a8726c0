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
  const std::span<const Vec2> shown = onScreen(context, t);
  if (shown.size() < 2) return;
  std::span<Vec3> world = context.scratchPoints(shown.size());
  t.transformPoints(shown, world);
  context.fillStrip(world, worldBase, color);
  if (lineWidth > 0.0f) context.drawPolyline(world, lineWidth, lineColor, false);
}

std::span<const Vec2> FilledStripRenderer::onScreen(const RenderContext& context, const Transform& t) const {
  const std::span<const Vec2> all(points);
  // World x grows with local x alone (no turn, no mirror): the points on screen, plus
  // one on either side for the quads and line joints that reach in, are found by
  // bisection, so a long ground costs what its visible part does.
  const Vec3 origin = t.transformPoint(Vec2{0.0f, 0.0f});
  const Vec3 alongX = t.transformPoint(Vec2{1.0f, 0.0f}) - origin;
  const Vec3 alongY = t.transformPoint(Vec2{0.0f, 1.0f}) - origin;
  float left = 0.0f;
  float right = 0.0f;
  if (alongY.x != 0.0f || !(alongX.x > 0.0f) || !context.visibleWorldX(origin.z, left, right)) return all;
  if (!std::is_sorted(all.begin(), all.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; })) return all;
  // Room for the surface line and its joints, in local units.
  const float margin = (2.0f * std::fabs(lineWidth) + 1.0f) * largestScale(t);
  const float localLeft = (left - origin.x) / alongX.x - margin;
  const float localRight = (right - origin.x) / alongX.x + margin;
  auto first = std::lower_bound(all.begin(), all.end(), localLeft, [](Vec2 p, float x) { return p.x < x; });
  auto last = std::upper_bound(all.begin(), all.end(), localRight, [](float x, Vec2 p) { return x < p.x; });
  if (first != all.begin()) --first;
  if (first != all.begin()) --first;
  if (last != all.end()) ++last;
  if (last != all.end()) ++last;
  return all.subspan(static_cast<std::size_t>(first - all.begin()), static_cast<std::size_t>(last - first));
}
