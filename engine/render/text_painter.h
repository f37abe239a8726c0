#pragma once

// Lays out and draws a Text component: splits its string into styled runs (rich-text
// tags, line breaks), measures them through the renderer's glyph cache and places them
// by the text's alignment in its rectangle. Its run buffers are fixed, so drawing
// allocates nothing once the renderer has cached the glyphs.

#include <array>
#include <string_view>

#include "engine/core/math.h"

class RenderContext;
class Renderer;
class Text;

class TextPainter {
 public:
  static constexpr int kMaxRuns = 128;
  static constexpr int kMaxLines = 32;

  // Flushes the shapes batched so far (text draws over them), then the runs.
  void draw(RenderContext& context, const Text& text);

 private:
  struct TextRun {
    std::string_view text;
    Color color;
    bool bold = false;
    int pixelSize = 0;
    int line = 0;
    int width = 0;
    int height = 0;
  };

  int layoutRuns(const Text& text, int basePixelSize);
  // True when the laid-out runs (count of them) fall wholly above or below the canvas.
  bool offCanvas(Renderer& renderer, int font, const Text& text, int count, int basePixels);

  std::array<TextRun, kMaxRuns> runs_{};
  std::array<float, kMaxLines> lineWidths_{};
  std::array<float, kMaxLines> lineHeights_{};
};
