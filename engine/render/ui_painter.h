#pragma once

// Draws the UI canvases through a RenderContext in screen space: images as shapes,
// texts through the renderer's text runs, and the "GuideMask" material (the image's
// colour everywhere in its rectangle except a circular or rectangular hole).

#include <array>
#include <string_view>

#include "engine/core/math.h"

class RenderContext;
class Transform;
class Image;
class Text;
class Canvas;

class UiPainter {
 public:
  // Every enabled root canvas, in order.
  void drawCanvases(RenderContext& context);

 private:
  struct TextRun {
    std::string_view text;
    Color color;
    bool bold = false;
    int pixelSize = 0;
    int line = 0;
    int handle = -1;
    int width = 0;
    int height = 0;
  };
  static constexpr int kMaxRuns = 128;
  static constexpr int kMaxLines = 32;

  void drawTree(RenderContext& context, Transform& t, const Canvas& canvas);
  void drawImage(RenderContext& context, Image& image, const Canvas& canvas);
  void drawGuideMask(RenderContext& context, Image& image, const Canvas& canvas);
  void drawText(RenderContext& context, Text& text);
  int layoutRuns(const Text& text, int basePixelSize);

  std::array<TextRun, kMaxRuns> runs_{};
  std::array<float, kMaxLines> lineWidths_{};
  std::array<float, kMaxLines> lineHeights_{};
  // Clip rectangles in pixels (x, y, w, h) of the masks being drawn.
  std::array<std::array<int, 4>, 16> clips_{};
  int clipDepth_ = 0;
};
