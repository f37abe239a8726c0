#pragma once

// Draws the UI canvases through a RenderContext in screen space. It knows no widget:
// it walks every enabled root canvas (in Canvas order), each tree in hierarchy order,
// calls drawUi() on each enabled UiDrawable component (engine/render/ui_drawable.h)
// and clips descendants of a RectMask2D to its rectangle. Nothing here allocates.

#include <array>

#include "engine/render/text_painter.h"

class RenderContext;
class Transform;
class UiDrawContext;

class UiPainter {
 public:
  // Clip rectangles nest this deep; deeper masks draw unclipped by themselves (their
  // outer clip still holds).
  static constexpr int kMaxClipDepth = 16;

  // Every enabled root canvas, in order.
  void drawCanvases(RenderContext& context);

 private:
  void drawTree(RenderContext& context, UiDrawContext& ui, Transform& t);

  TextPainter text_;
  // Clip rectangles in pixels (x, y, w, h) of the masks being drawn.
  std::array<std::array<int, 4>, kMaxClipDepth> clips_{};
  int clipDepth_ = 0;
};
