#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/render_context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"

namespace {
constexpr float kMaskBandPixels = 3.0f;
constexpr int kStyleDepth = 8;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Color> parseHexColor(std::string_view s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    const int hi = hexDigit(s[i + 1]);
    const int lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color::fromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<int> parseInt(std::string_view s) {
  if (s.empty() || s.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Screen box (bottom-left origin) around four world corners.
void screenBox(const Vec3 (&c)[4], float& left, float& bottom, float& right, float& top) {
  left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
}

void fillBox(RenderContext& ctx, float l, float b, float r, float t, Color color) {
  if (r <= l || t <= b) return;
  ctx.fillQuad({l, b}, {l, t}, {r, t}, {r, b}, color);
}
}  // namespace

void UiPainter::drawCanvases(RenderContext& context) {
  Canvas::refreshAll();
  context.beginScreen();
  clipDepth_ = 0;
  for (int i = 0; i < Canvas::count(); ++i) {
    Canvas* canvas = Canvas::at(i);
    if (canvas->isRootCanvas()) drawTree(context, *canvas->transform(), *canvas);
  }
  context.flush();
  context.renderer().setClip(0, 0, 0, 0);
}

void UiPainter::drawTree(RenderContext& context, Transform& t, const Canvas& canvas) {
  GameObject* go = t.gameObject();
  if (!go->activeInHierarchy()) return;
  for (const auto& c : go->components()) {
    if (auto* image = dynamic_cast<Image*>(c.get()); image != nullptr && image->isActiveAndEnabled()) {
      drawImage(context, *image, canvas);
    } else if (auto* text = dynamic_cast<Text*>(c.get()); text != nullptr && text->isActiveAndEnabled()) {
      drawText(context, *text);
    }
  }
  if (t.childCount() == 0) return;
  const RectMask2D* mask = go->getComponent<RectMask2D>();
  const auto* rt = dynamic_cast<const RectTransform*>(&t);
  const bool clipping =
      mask != nullptr && mask->isActiveAndEnabled() && rt != nullptr && clipDepth_ < static_cast<int>(clips_.size());
  if (clipping) {
    Vec3 corners[4];
    rt->getWorldCorners(corners);
    float l = 0;
    float b = 0;
    float r = 0;
    float top = 0;
    screenBox(corners, l, b, r, top);
    const float screenH = static_cast<float>(context.renderer().height());
    std::array<int, 4> clip{static_cast<int>(std::floor(l)), static_cast<int>(std::floor(screenH - top)),
                            static_cast<int>(std::ceil(r - l)), static_cast<int>(std::ceil(top - b))};
    if (clipDepth_ > 0) {
      const auto& outer = clips_[static_cast<std::size_t>(clipDepth_ - 1)];
      const int x0 = std::max(clip[0], outer[0]);
      const int y0 = std::max(clip[1], outer[1]);
      const int x1 = std::min(clip[0] + clip[2], outer[0] + outer[2]);
      const int y1 = std::min(clip[1] + clip[3], outer[1] + outer[3]);
      clip = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
    }
    context.flush();
    clips_[static_cast<std::size_t>(clipDepth_++)] = clip;
    context.renderer().setClip(clip[0], clip[1], std::max(clip[2], 1), std::max(clip[3], 1));
  }
  // Index loop: the child list is not changed while drawing, but stays cheap to read.
  for (int i = 0; i < t.childCount(); ++i) drawTree(context, *t.child(i), canvas);
  if (clipping) {
    context.flush();
    --clipDepth_;
    if (clipDepth_ > 0) {
      const auto& outer = clips_[static_cast<std::size_t>(clipDepth_ - 1)];
      context.renderer().setClip(outer[0], outer[1], std::max(outer[2], 1), std::max(outer[3], 1));
    } else {
      context.renderer().setClip(0, 0, 0, 0);
    }
  }
}

void UiPainter::drawImage(RenderContext& context, Image& image, const Canvas& canvas) {
  const RectTransform* rt = image.rectTransform();
  if (rt == nullptr) return;
  if (image.material != nullptr && image.material->shader == "GuideMask") {
    drawGuideMask(context, image, canvas);
    return;
  }
  const Color color = image.drawColor();
  const Color outline = multiply(image.outlineColor, image.tint);
  Vec3 corners[4];
  rt->getWorldCorners(corners);
  const Vec3 scale = rt->lossyScale();
  const float unit = std::max(std::fabs(scale.x), std::fabs(scale.y));  // pixels per canvas unit
  const float outlinePixels = image.outlineWidth * unit;
  const Rect r = rt->rect();
  switch (image.shape) {
    case ImageShape::Rectangle: {
      const float fill = mathf::clamp01(image.fillAmount);
      if (fill <= 0.0f) return;
      if (fill < 1.0f) {
        corners[2] = Vec3::lerp(corners[1], corners[2], fill);
        corners[3] = Vec3::lerp(corners[0], corners[3], fill);
      }
      const float radius = image.cornerRadius * unit;
      if (outlinePixels > 0.0f) {
        context.fillRoundedRect(corners, radius, outline);
        const Vec3 ux = (corners[3] - corners[0]) / std::max(Vec3::distance(corners[3], corners[0]), 1e-3f);
        const Vec3 uy = (corners[1] - corners[0]) / std::max(Vec3::distance(corners[1], corners[0]), 1e-3f);
        const Vec3 dx = ux * outlinePixels;
        const Vec3 dy = uy * outlinePixels;
        const Vec3 inner[4] = {corners[0] + dx + dy, corners[1] + dx - dy, corners[2] - dx - dy, corners[3] - dx + dy};
        context.fillRoundedRect(inner, std::max(radius - outlinePixels, 0.0f), color);
      } else {
        context.fillRoundedRect(corners, radius, color);
      }
      return;
    }
    case ImageShape::Circle: {
      const Vec3 center = rt->transformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
      const float radius = std::min(r.width, r.height) * 0.5f * unit;
      const int segments = std::clamp(static_cast<int>(radius * 0.5f), 16, 96);
      if (outlinePixels > 0.0f) {
        context.fillCircle(center, radius, outline, segments);
        context.fillCircle(center, std::max(radius - outlinePixels, 0.0f), color, segments);
      } else {
        context.fillCircle(center, radius, color, segments);
      }
      return;
    }
    case ImageShape::Star: {
      const int tips = std::clamp(image.starPoints, 3, 32);
      const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      const float outer = std::min(r.width, r.height) * 0.5f;
      auto drawStar = [&](float outerRadius, Color fillColor) {
        const std::span<Vec3> pts = context.scratchPoints(static_cast<std::size_t>(tips) * 2 + 2);
        pts[0] = rt->transformPoint(c);
        for (int i = 0; i <= tips * 2; ++i) {
          const float radius = (i % 2 == 0) ? outerRadius : outerRadius * image.starInnerRatio;
          const float angle = 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(tips);
          const Vec2 p = c + Vec2{radius, 0.0f}.rotated(angle);
          pts[static_cast<std::size_t>(i) + 1] = rt->transformPoint(p);
        }
        context.fillConvex(pts, fillColor);
      };
      if (outlinePixels > 0.0f && unit > 0.0f) {
        drawStar(outer, outline);
        drawStar(std::max(outer - image.outlineWidth * 1.8f, 0.0f), color);
      } else {
        drawStar(outer, color);
      }
      return;
    }
    case ImageShape::Polygon: {
      if (image.points.size() < 3) return;
      const std::span<Vec3> pts = context.scratchPoints(image.points.size());
      for (std::size_t i = 0; i < image.points.size(); ++i) {
        const Vec2 f = image.points[i];
        pts[i] = rt->transformPoint({r.x + f.x * r.width, r.y + f.y * r.height, 0.0f});
      }
      context.fillPolygon(pts, color);
      if (outlinePixels > 0.0f) context.drawPolyline(pts, outlinePixels, outline, true);
      return;
    }
  }
}

void UiPainter::drawGuideMask(RenderContext& context, Image& image, const Canvas& canvas) {
  const Material& m = *image.material;
  const Color color = image.drawColor();
  Vec3 corners[4];
  image.rectTransform()->getWorldCorners(corners);
  float l = 0;
  float b = 0;
  float r = 0;
  float t = 0;
  screenBox(corners, l, b, r, t);
  // The hole is given in the canvas's local units; the canvas maps them to pixels.
  const Transform* canvasT = canvas.transform();
  const Vec4 c4 = m.getVector("_Center");
  const Vec3 center = canvasT->transformPoint({c4.x, c4.y, 0.0f});
  const float unit = std::fabs(canvasT->lossyScale().x);
  if (m.hole == "Rect") {
    const float hx = std::fabs(m.getFloat("_SliderX")) * unit;
    const float hy = std::fabs(m.getFloat("_SliderY")) * unit;
    const float x0 = std::clamp(center.x - hx, l, r);
    const float x1 = std::clamp(center.x + hx, l, r);
    const float y0 = std::clamp(center.y - hy, b, t);
    const float y1 = std::clamp(center.y + hy, b, t);
    fillBox(context, l, b, r, y0, color);
    fillBox(context, l, y1, r, t, color);
    fillBox(context, l, y0, x0, y1, color);
    fillBox(context, x1, y0, r, y1, color);
    return;
  }
  const float radius = std::fabs(m.getFloat("_Slider")) * unit;
  const float y0 = std::clamp(center.y - radius, b, t);
  const float y1 = std::clamp(center.y + radius, b, t);
  fillBox(context, l, b, r, y0, color);
  fillBox(context, l, y1, r, t, color);
  if (y1 <= y0) return;
  // Between the hole's top and bottom: thin bands, each a trapezoid left and right of
  // the circle's chord, so the edge follows the circle closely.
  auto halfChord = [&](float y) {
    const float d = y - center.y;
    return std::sqrt(std::max(radius * radius - d * d, 0.0f));
  };
  const int bands = std::clamp(static_cast<int>((y1 - y0) / kMaskBandPixels), 1, 1024);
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
    if (la > l || lb > l) context.fillQuad({l, ya}, {l, yb}, {lb, yb}, {la, ya}, color);
    if (ra < r || rb < r) context.fillQuad({ra, ya}, {rb, yb}, {r, yb}, {r, ya}, color);
  }
}

int UiPainter::layoutRuns(const Text& text, int basePixelSize) {
  const std::string_view s = text.text;
  Color colors[kStyleDepth];
  int sizes[kStyleDepth];
  int colorDepth = 0;
  int sizeDepth = 0;
  int boldDepth = text.bold ? 1 : 0;
  colors[0] = Color::white();
  sizes[0] = basePixelSize;
  const float sizeScale =
      text.fontSize > 0 ? static_cast<float>(basePixelSize) / static_cast<float>(text.fontSize) : 1.0f;
  int count = 0;
  int line = 0;
  std::size_t runStart = 0;
  auto emit = [&](std::size_t end) {
    if (end > runStart && count < kMaxRuns) {
      TextRun& run = runs_[static_cast<std::size_t>(count++)];
      run.text = s.substr(runStart, end - runStart);
      run.color = colors[colorDepth];
      run.bold = boldDepth > 0;
      run.pixelSize = sizes[sizeDepth];
      run.line = line;
    }
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char ch = s[i];
    if (ch == '\n') {
      emit(i);
      line = std::min(line + 1, kMaxLines - 1);
      runStart = ++i;
      continue;
    }
    if (ch == '<' && text.richText) {
      const std::size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        std::optional<Color> c;
        std::optional<int> n;
        if (tag == "b") {
          emit(i);
          ++boldDepth;
        } else if (tag == "/b") {
          emit(i);
          boldDepth = std::max(boldDepth - 1, 0);
        } else if (tag.starts_with("color=") && (c = parseHexColor(tag.substr(6)))) {
          emit(i);
          if (colorDepth + 1 < kStyleDepth) colors[++colorDepth] = *c;
        } else if (tag == "/color") {
          emit(i);
          colorDepth = std::max(colorDepth - 1, 0);
        } else if (tag.starts_with("size=") && (n = parseInt(tag.substr(5)))) {
          emit(i);
          if (sizeDepth + 1 < kStyleDepth) {
            sizes[sizeDepth + 1] = std::max(static_cast<int>(std::lround(static_cast<float>(*n) * sizeScale)), 1);
            ++sizeDepth;
          }
        } else if (tag == "/size") {
          emit(i);
          sizeDepth = std::max(sizeDepth - 1, 0);
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          runStart = i;
          continue;
        }
      }
    }
    ++i;
  }
  emit(s.size());
  return count;
}

void UiPainter::drawText(RenderContext& context, Text& text) {
  const RectTransform* rt = text.rectTransform();
  if (rt == nullptr || text.text.empty()) return;
  Renderer& renderer = context.renderer();
  const int font = renderer.fontId(text.font);
  if (font < 0) return;
  const float unit = std::fabs(rt->lossyScale().y);
  const int basePixels = std::max(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * unit)), 1);
  const int count = layoutRuns(text, basePixels);
  if (count == 0) return;
  lineWidths_.fill(0.0f);
  lineHeights_.fill(0.0f);
  int lines = 1;
  for (int i = 0; i < count; ++i) {
    TextRun& run = runs_[static_cast<std::size_t>(i)];
    const TextRunInfo info = renderer.textRun(font, run.pixelSize, run.bold, run.text);
    run.handle = info.handle;
    run.width = info.width;
    run.height = info.height;
    lines = std::max(lines, run.line + 1);
    lineWidths_[static_cast<std::size_t>(run.line)] += static_cast<float>(info.width);
    lineHeights_[static_cast<std::size_t>(run.line)] =
        std::max(lineHeights_[static_cast<std::size_t>(run.line)], static_cast<float>(info.height));
  }
  float total = 0.0f;
  for (int li = 0; li < lines; ++li) {
    if (lineHeights_[static_cast<std::size_t>(li)] == 0.0f)
      lineHeights_[static_cast<std::size_t>(li)] = static_cast<float>(basePixels);
    total += lineHeights_[static_cast<std::size_t>(li)] * (li + 1 < lines ? text.lineSpacing : 1.0f);
  }
  Vec3 corners[4];
  rt->getWorldCorners(corners);
  float l = 0;
  float b = 0;
  float r = 0;
  float t = 0;
  screenBox(corners, l, b, r, t);
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  const float screenH = static_cast<float>(renderer.height());
  float top = row == 0 ? t : row == 1 ? (t + b) * 0.5f + total * 0.5f : b + total;
  float y = screenH - top;  // pixel row of the first line's top
  const Color base = text.drawColor();
  context.flush();
  int runIndex = 0;
  for (int li = 0; li < lines; ++li) {
    const float width = lineWidths_[static_cast<std::size_t>(li)];
    const float height = lineHeights_[static_cast<std::size_t>(li)];
    float x = column == 0 ? l : column == 1 ? (l + r) * 0.5f - width * 0.5f : r - width;
    for (; runIndex < count && runs_[static_cast<std::size_t>(runIndex)].line == li; ++runIndex) {
      const TextRun& run = runs_[static_cast<std::size_t>(runIndex)];
      // Runs of a smaller size sit on the line's baseline area (bottom aligned).
      const float runY = y + (height - static_cast<float>(run.height));
      renderer.drawTextRun(run.handle, std::round(x), std::round(runY), static_cast<float>(run.width),
                           static_cast<float>(run.height), multiply(base, run.color));
      x += static_cast<float>(run.width);
    }
    y += height * text.lineSpacing;
  }
}
