#pragma once

// What a UiDrawable draws through: the shape helpers of the render context (already in
// screen space), the canvas being drawn, conversions between the canvas's units and
// screen pixels, and text. See ui_drawable.h for when drawing happens.
//
// All positions here are screen pixels, origin bottom-left, unless a name says
// otherwise. Nothing here allocates.

#include "engine/core/math.h"

class Canvas;
class Graphic;
class RectTransform;
class RenderContext;
class Text;
class TextPainter;

// An axis-aligned box in screen pixels.
struct ScreenBox {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;

  float width() const { return right - left; }
  float height() const { return top - bottom; }
  bool empty() const { return right <= left || top <= bottom; }
  Vec2 center() const { return {(left + right) * 0.5f, (bottom + top) * 0.5f}; }
};

class UiDrawContext {
 public:
  UiDrawContext(RenderContext& shapes, TextPainter& text, const Canvas& canvas)
      : shapes_(&shapes), text_(&text), canvas_(&canvas) {}

  // Triangles, quads, circles, polygons, lines; batched until flushed.
  RenderContext& shapes() { return *shapes_; }
  // The root canvas being drawn.
  const Canvas& canvas() const { return *canvas_; }

  // Screen pixels per canvas unit.
  float canvasScale() const;
  // A point in the canvas's own units (origin at the canvas centre, the space that
  // material parameters such as the guide mask's "_Center" use) in screen pixels.
  Vec3 canvasToScreen(Vec2 canvasPoint) const;

  // The screen box around `rt`'s four world corners.
  static ScreenBox box(const RectTransform& rt);
  // Screen pixels per unit of `rt`'s own rectangle (its largest axis scale).
  static float pixelsPerUnit(const RectTransform& rt);
  // The point of `rt`'s rectangle at `fraction` of its size ((0, 0) bottom-left,
  // (1, 1) top-right, (0.5, 0.5) the centre), in screen pixels; follows rotation.
  static Vec3 pointInRect(const RectTransform& rt, Vec2 fraction);

  // Fills an axis-aligned box; nothing for an empty one.
  void fillBox(const ScreenBox& box, Color color);
  // Fills the rectangle of `rt` shrunk by `inset` on every side, or the left
  // `fraction` (0..1) of that, with corners rounded by `cornerRadius`; lengths in
  // `rt`'s units. Follows the rectangle's rotation; nothing when nothing is left.
  void fillRect(const RectTransform& rt, Color color, float cornerRadius = 0.0f, float fraction = 1.0f,
                float inset = 0.0f);

  // Draws a Text component's string in its rectangle, rich-text tags and alignment
  // included (see Text in engine/ui/graphic.h).
  void drawText(const Text& text);

 private:
  RenderContext* shapes_;
  TextPainter* text_;
  const Canvas* canvas_;
};
