#include "engine/render/guide_mask/guide_mask_program.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/render_context.h"
#include "engine/render/ui_draw_context.h"
#include "engine/ui/graphic.h"

namespace {
// Height of the bands that follow a circular hole's edge: fine enough that the edge
// reads as round at phone resolutions, coarse enough to stay a few hundred quads.
constexpr float kBandPixels = 3.0f;
constexpr int kMaxBands = 1024;
// Larger than any screen: a hole this big masks nothing.
constexpr float kMaxHolePixels = 1.0e6f;

// A size from material parameters as drawn: its magnitude, at most kMaxHolePixels,
// and 0 for NaN.
float holeSize(float value) {
  const float v = std::fabs(value);
  return v <= kMaxHolePixels ? v : (std::isnan(v) ? 0.0f : kMaxHolePixels);
}

void drawRectHole(UiDrawContext& context, const ScreenBox& box, Vec3 center, float hx, float hy, Color color) {
  const float x0 = std::clamp(center.x - hx, box.left, box.right);
  const float x1 = std::clamp(center.x + hx, box.left, box.right);
  const float y0 = std::clamp(center.y - hy, box.bottom, box.top);
  const float y1 = std::clamp(center.y + hy, box.bottom, box.top);
  context.fillBox({box.left, box.bottom, box.right, y0}, color);
  context.fillBox({box.left, y1, box.right, box.top}, color);
  context.fillBox({box.left, y0, x0, y1}, color);
  context.fillBox({x1, y0, box.right, y1}, color);
}

void drawCircleHole(UiDrawContext& context, const ScreenBox& box, Vec3 center, float radius, Color color) {
  const float l = box.left;
  const float r = box.right;
  const float y0 = std::clamp(center.y - radius, box.bottom, box.top);
  const float y1 = std::clamp(center.y + radius, box.bottom, box.top);
  context.fillBox({l, box.bottom, r, y0}, color);
  context.fillBox({l, y1, r, box.top}, color);
  if (y1 <= y0) return;
  // Between the hole's top and bottom: thin bands, each a trapezoid left and right of
  // the circle's chord, so the edge follows the circle closely.
  auto halfChord = [&](float y) {
    const float d = y - center.y;
    return std::sqrt(std::max(radius * radius - d * d, 0.0f));
  };
  RenderContext& shapes = context.shapes();
  const int bands = std::clamp(static_cast<int>((y1 - y0) / kBandPixels), 1, kMaxBands);
  const float step = (y1 - y0) / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    const float ya = y0 + step * static_cast<float>(i);
    const float yb = ya + step;
    const float ha = halfChord(ya);
    const float hb = halfChord(yb);
    const float la = std::clamp(center.x - ha, l, r);
    const float lb = std::clamp(center.x - hb, l, r);
    const float ra = std::clamp(center.x + ha, l, r);
    const float rb = std::clamp(center.x + hb, l, r);
    if (la > l || lb > l) shapes.fillQuad({l, ya}, {l, yb}, {lb, yb}, {la, ya}, color);
    if (ra < r || rb < r) shapes.fillQuad({ra, ya}, {rb, yb}, {r, yb}, {r, ya}, color);
  }
}
}  // namespace

void GuideMaskProgram::draw(UiDrawContext& context, const Graphic& graphic, const Material& m) const {
  const RectTransform* rt = graphic.rectTransform();
  if (rt == nullptr) return;
  const ScreenBox box = UiDrawContext::box(*rt);
  const Color color = graphic.drawColor();
  const Vec4 c4 = m.getVector("_Center");
  const Vec3 center = context.canvasToScreen({c4.x, c4.y});
  if (!std::isfinite(center.x) || !std::isfinite(center.y)) {
    context.fillBox(box, color);  // no usable hole: mask everything
    return;
  }
  const float unit = context.canvasScale();
  if (m.hole == "Rect") {
    drawRectHole(context, box, center, holeSize(m.getFloat("_SliderX") * unit), holeSize(m.getFloat("_SliderY") * unit),
                 color);
  } else {
    drawCircleHole(context, box, center, holeSize(m.getFloat("_Slider") * unit), color);
  }
}

void GuideMaskProgram::registerProgram() {
  static const GuideMaskProgram program;
  UiMaterialProgram::add(kName, program);
}
