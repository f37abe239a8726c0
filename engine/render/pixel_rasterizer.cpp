#include "engine/render/pixel_rasterizer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr float kFarPixels = 16777216.0f;  // beyond any target; keeps float to int conversions defined
constexpr std::uint32_t kEvenBytes = 0x00ff00ffu;

// The first pixel whose centre is at or past `edge` (pixel centres sit at i + 0.5).
// Written so that a NaN, from edges of overflowing length, lands on the far left, and
// without std::ceil, a library call on the baseline x86-64 target.
int firstCentreAtOrAfter(float edge) {
  if (!(edge > -kFarPixels)) edge = -kFarPixels;
  if (edge > kFarPixels) edge = kFarPixels;
  const float v = edge - 0.5f;
  const int truncated = static_cast<int>(v);
  return static_cast<float>(truncated) < v ? truncated + 1 : truncated;
}

// The edge from `top` to `bottom` (top.y < bottom.y). Every triangle sharing an edge
// makes it from the same two points in the same order, so neighbours split each row at
// exactly the same x.
struct Edge {
  float x;
  float y;
  float slope;  // x per y

  Edge(const RenderVertex& top, const RenderVertex& bottom)
      : x(top.x), y(top.y), slope((bottom.x - top.x) / (bottom.y - top.y)) {}
  float at(float rowY) const { return x + slope * (rowY - y); }
};

// Two channels at once in the even bytes of a word: (a * alpha + b * keep) / 255,
// rounded down. Each 16-bit lane holds at most 255 * 255, so lanes never carry into
// each other, and (x + 1 + (x >> 8)) >> 8 is x / 255 for every such x.
std::uint32_t mixLanes(std::uint32_t weightedSource, std::uint32_t target, std::uint32_t keep) {
  const std::uint32_t x = weightedSource + target * keep;
  return ((x + 0x00010001u + ((x >> 8) & kEvenBytes)) >> 8) & kEvenBytes;
}
}  // namespace

PixelRasterizer::PixelRasterizer(void* pixels, int width, int height, int pitchBytes, PixelLayout layout)
    : pixels_(static_cast<std::uint8_t*>(pixels)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pitch_(pitchBytes),
      layout_(layout),
      clipRight_(width_),
      clipBottom_(height_) {}

void PixelRasterizer::setClip(int x, int y, int w, int h) {
  clipLeft_ = std::clamp(x, 0, width_);
  clipTop_ = std::clamp(y, 0, height_);
  clipRight_ = std::clamp(x + std::max(w, 0), clipLeft_, width_);
  clipBottom_ = std::clamp(y + std::max(h, 0), clipTop_, height_);
}

std::uint32_t PixelRasterizer::pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  std::uint32_t p = (static_cast<std::uint32_t>(r) << layout_.redShift) |
                    (static_cast<std::uint32_t>(g) << layout_.greenShift) |
                    (static_cast<std::uint32_t>(b) << layout_.blueShift);
  if (layout_.alphaShift >= 0) p |= 255u << layout_.alphaShift;
  return p;
}

void PixelRasterizer::fillTriangle(const RenderVertex* v) {
  const std::uint32_t alpha = v->a;
  if (alpha == 0) return;
  const RenderVertex* p[3] = {v, v + 1, v + 2};
  std::sort(p, p + 3, [](const RenderVertex* a, const RenderVertex* b) { return a->y < b->y; });
  const float y0 = p[0]->y;
  const float y1 = p[1]->y;
  const float y2 = p[2]->y;
  if (!(y2 > y0)) return;  // flat
  for (const RenderVertex* q : p) {
    if (!std::isfinite(q->x) || !std::isfinite(q->y)) return;
  }
  const std::uint32_t color = pack(v->r, v->g, v->b);
  const int rowFirst = std::max(clipTop_, firstCentreAtOrAfter(y0));
  const int rowMiddle = std::clamp(firstCentreAtOrAfter(y1), rowFirst, std::max(rowFirst, clipBottom_));
  const int rowEnd = std::min(clipBottom_, firstCentreAtOrAfter(y2));
  const Edge longEdge(*p[0], *p[2]);
  const auto span = [&](int rowBegin, int rowStop, const Edge& shortEdge) {
    for (int row = rowBegin; row < rowStop; ++row) {
      const float y = static_cast<float>(row) + 0.5f;
      const float xLong = longEdge.at(y);
      const float xShort = shortEdge.at(y);
      const int first = std::max(clipLeft_, firstCentreAtOrAfter(std::min(xLong, xShort)));
      const int end = std::min(clipRight_, firstCentreAtOrAfter(std::max(xLong, xShort)));
      if (first < end) fillRow(row, first, end, color, alpha);
    }
  };
  // Rows whose centres lie above the middle vertex meet the upper short edge, the rest
  // the lower one; a flat half has no rows.
  if (y1 > y0) span(rowFirst, std::min(rowMiddle, rowEnd), Edge(*p[0], *p[1]));
  if (y2 > y1) span(std::max(rowMiddle, rowFirst), rowEnd, Edge(*p[1], *p[2]));
}

void PixelRasterizer::fillPixels(std::uint32_t* pixel, int count, std::uint32_t color) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels a store: the compiler leaves a plain fill loop scalar at -O2.
  const __m128i four = _mm_set1_epi32(static_cast<int>(color));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + i), four);
#endif
  for (; i < count; ++i) pixel[i] = color;
}

void PixelRasterizer::fillRow(int row, int first, int end, std::uint32_t color, std::uint32_t alpha) {
  auto* pixel = reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(row) * pitch_) + first;
  const int count = end - first;
  pixelsWritten_ += count;
  if (alpha == 255) {
    fillPixels(pixel, count, color);
    return;
  }
  const std::uint32_t keep = 255 - alpha;
  const std::uint32_t evenSource = (color & kEvenBytes) * alpha;
  const std::uint32_t oddSource = ((color >> 8) & kEvenBytes) * alpha;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t d = pixel[i];
    pixel[i] = mixLanes(evenSource, d & kEvenBytes, keep) | (mixLanes(oddSource, (d >> 8) & kEvenBytes, keep) << 8);
  }
}
