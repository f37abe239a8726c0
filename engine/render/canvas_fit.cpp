#include "engine/render/canvas_fit.h"

#include <algorithm>
#include <cstdint>

CanvasRect fitCanvas(int targetWidth, int targetHeight, int aspectWidth, int aspectHeight) {
  CanvasRect rect;
  rect.targetWidth = std::max(targetWidth, 0);
  rect.targetHeight = std::max(targetHeight, 0);
  if (rect.targetWidth == 0 || rect.targetHeight == 0 || aspectWidth <= 0 || aspectHeight <= 0) return rect;
  // 64-bit products: a target of many thousand pixels times the aspect stays exact.
  const std::int64_t w = rect.targetWidth;
  const std::int64_t h = rect.targetHeight;
  const std::int64_t aw = aspectWidth;
  const std::int64_t ah = aspectHeight;
  if (w * ah > h * aw) {
    // Wider than the canvas: full height, bars left and right; widths round to nearest.
    rect.height = rect.targetHeight;
    rect.width = static_cast<int>(std::min<std::int64_t>((2 * h * aw + ah) / (2 * ah), w));
  } else {
    rect.width = rect.targetWidth;
    rect.height = static_cast<int>(std::min<std::int64_t>((2 * w * ah + aw) / (2 * aw), h));
  }
  rect.width = std::max(rect.width, 1);
  rect.height = std::max(rect.height, 1);
  rect.x = (rect.targetWidth - rect.width) / 2;
  rect.y = (rect.targetHeight - rect.height) / 2;
  return rect;
}
