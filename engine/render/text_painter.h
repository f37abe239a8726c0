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
struct ScreenBox;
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
  // Stacks the first `count` runs' lines: each line's height (its tallest run's, or
  // `basePixels` for an empty line) into lineHeights_, their whole height into `total`;
  // gives the number of lines.
  int stackLines(const Text& text, int count, int basePixels, float& total);
  // The pixel row (from the top) of the first line's top, by the text's alignment.
  static float firstLineRow(const Text& text, const ScreenBox& box, float total, float screenHeight);
  // True when the laid-out runs (count of them) fall wholly above or below the canvas.
  bool offCanvas(Renderer& renderer, int font, const Text& text, const ScreenBox& box, int count, int basePixels);
  // A face's line height, the same for every string it draws; the last few are kept.
  int lineHeight(Renderer& renderer, int font, int pixelSize, bool bold);

  std::array<TextRun, kMaxRuns> runs_{};
  std::array<float, kMaxLines> lineWidths_{};
  std::array<float, kMaxLines> lineHeights_{};
  struct LineHeight {
    const Renderer* renderer = nullptr;
    int font = -1;
    int pixelSize = 0;
    bool bold = false;
    int height = 0;
  };
  std::array<LineHeight, 16> faceHeights_{};
  std::size_t nextFaceHeight_ = 0;
};
