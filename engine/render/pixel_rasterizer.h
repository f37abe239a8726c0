#pragma once

// Fills flat-coloured triangles straight into 32-bit pixels: what SDL's software
// renderer would do for them, at the speed of a row fill. SDL's triangle filler tests
// every pixel of a triangle's bounding box, and on targets without a format of its own
// (RGBA32 among them) fills even opaque rectangles through its generic blender; a row
// of one colour is one fill here.
//
// Coverage: a pixel is inside when its centre is (left and top edges in, right and
// bottom edges out), so triangles sharing an edge never cover a pixel twice and a
// translucent mesh blends every pixel once. Opaque triangles overwrite; translucent
// ones blend over the target ("over", the target's alpha included), with the same
// integer rounding for every channel. Nothing allocates.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/renderer.h"

// Where each 8-bit channel sits in a 32-bit pixel (bit shifts); alphaShift < 0 for a
// target without alpha.
struct PixelLayout {
  int redShift = 0;
  int greenShift = 8;
  int blueShift = 16;
  int alphaShift = 24;
};

class PixelRasterizer {
 public:
  // `pixels` rows are `pitchBytes` apart; drawing keeps to the target and the clip.
  PixelRasterizer(void* pixels, int width, int height, int pitchBytes, PixelLayout layout);

  int width() const { return width_; }
  int height() const { return height_; }

  // Restricts drawing to a pixel rectangle (intersected with the target); clearClip()
  // lifts it.
  void setClip(int x, int y, int w, int h);
  void clearClip() { setClip(0, 0, width_, height_); }

  // One triangle in pixel coordinates, in the colour of its first vertex.
  void fillTriangle(const RenderVertex* triangle);

  // Calls span(row, first, end) for every row of the triangle inside the target and the
  // clip, with the pixels [first, end) whose centres it covers (first < end); the same
  // pixels fillTriangle() writes.
  template <typename Span>
  void forEachSpan(const RenderVertex* triangle, Span&& span) const;

  // Calls span(row, first, end) for every row of the convex polygon `corners` (in
  // order round it, `count` of them, every row crossing its outline twice) inside the
  // target and the clip: exactly the pixels a fan of triangles from a point inside it to
  // each side would cover, in one span a row.
  template <typename Span>
  void forEachConvexSpan(const RenderVertex* const* corners, int count, Span&& span) const;

  // Pixels [first, end) of `row` set to `color` (alpha 255) or `color` blended over them.
  // Inline: a frame fills many short pieces of rows.
  void fillRow(int row, int first, int end, std::uint32_t color, std::uint32_t alpha) {
    std::uint32_t* pixel = rowPixels(row) + first;
    const int count = end - first;
    pixelsWritten_ += count;
    if (alpha == 255) {
      fillPixels(pixel, count, color);
    } else {
      blendPixels(pixel, count, color, alpha);
    }
  }

  // The target's pixel for an opaque colour.
  std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  // `color` at `alpha` over the pixel `target`, exactly as fillRow() blends it.
  static std::uint32_t blend(std::uint32_t target, std::uint32_t color, std::uint32_t alpha);

  // The pixels of `row` (a row of the target), left to right.
  std::uint32_t* rowPixels(int row) const {
    return reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(row) * pitch_);
  }
  const PixelLayout& layout() const { return layout_; }
  int clipLeft() const { return clipLeft_; }
  int clipTop() const { return clipTop_; }
  int clipRight() const { return clipRight_; }
  int clipBottom() const { return clipBottom_; }

  // Pixels filled or blended so far.
  std::int64_t pixelsWritten() const { return pixelsWritten_; }

  // `count` pixels from `pixel` on set to `color`.
  static void fillPixels(std::uint32_t* pixel, int count, std::uint32_t color);
  // `count` pixels from `pixel` on with `color` at `alpha` (below 255) blended over them.
  static void blendPixels(std::uint32_t* pixel, int count, std::uint32_t color, std::uint32_t alpha);

  // The first pixel whose centre is at or past `edge` (pixel centres sit at i + 0.5).
  // Written so that a NaN, from edges of overflowing length, lands on the far left, and
  // without std::ceil, a library call on the baseline x86-64 target.
  static int firstCentreAtOrAfter(float edge);

 private:

  std::uint8_t* pixels_;
  int width_;
  int height_;
  int pitch_;
  PixelLayout layout_;
  int clipLeft_ = 0;
  int clipTop_ = 0;
  int clipRight_ = 0;
  int clipBottom_ = 0;
  std::int64_t pixelsWritten_ = 0;
};

inline void PixelRasterizer::fillPixels(std::uint32_t* pixel, int count, std::uint32_t color) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels a store: the compiler leaves a plain fill loop scalar at -O2.
  const __m128i four = _mm_set1_epi32(static_cast<int>(color));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + i), four);
#endif
  for (; i < count; ++i) pixel[i] = color;
}

inline int PixelRasterizer::firstCentreAtOrAfter(float edge) {
  constexpr float kFarPixels = 16777216.0f;  // beyond any target; keeps float to int conversions defined
  if (!(edge > -kFarPixels)) edge = -kFarPixels;
  if (edge > kFarPixels) edge = kFarPixels;
  const float v = edge - 0.5f;
  const int truncated = static_cast<int>(v);
  // Added, not branched on: whether an edge falls left or right of a pixel centre is
  // anyone's guess, and a mispredicted branch on every row of every edge was a good part
  // of stepping a triangle.
  return truncated + static_cast<int>(static_cast<float>(truncated) < v);
}

namespace pixel_rasterizer_detail {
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
}  // namespace pixel_rasterizer_detail

template <typename Span>
void PixelRasterizer::forEachSpan(const RenderVertex* v, Span&& span) const {
  const RenderVertex* p[3] = {v, v + 1, v + 2};
  // Sorted by y in three compares (std::sort's set-up costs more for three).
  if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
  if (p[2]->y < p[1]->y) std::swap(p[1], p[2]);
  if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
  const float y0 = p[0]->y;
  const float y1 = p[1]->y;
  const float y2 = p[2]->y;
  if (!(y2 > y0)) return;  // flat, or NaN
  for (const RenderVertex* q : p) {
    // Finite: not NaN and not infinite (x - x is 0 only for finite x).
    if (!(q->x - q->x == 0.0f) || !(q->y - q->y == 0.0f)) return;
  }
  const int rowFirst = std::max(clipTop_, firstCentreAtOrAfter(y0));
  const int rowMiddle = std::clamp(firstCentreAtOrAfter(y1), rowFirst, std::max(rowFirst, clipBottom_));
  const int rowEnd = std::min(clipBottom_, firstCentreAtOrAfter(y2));
  using pixel_rasterizer_detail::Edge;
  const Edge longEdge(*p[0], *p[2]);
  const auto rows = [&](int rowBegin, int rowStop, const Edge& shortEdge) {
    for (int row = rowBegin; row < rowStop; ++row) {
      const float y = static_cast<float>(row) + 0.5f;
      const float xLong = longEdge.at(y);
      const float xShort = shortEdge.at(y);
      const int first = std::max(clipLeft_, firstCentreAtOrAfter(std::min(xLong, xShort)));
      const int end = std::min(clipRight_, firstCentreAtOrAfter(std::max(xLong, xShort)));
      if (first < end) span(row, first, end);
    }
  };
  // Rows whose centres lie above the middle vertex meet the upper short edge, the rest
  // the lower one; a flat half has no rows.
  if (y1 > y0) rows(rowFirst, std::min(rowMiddle, rowEnd), Edge(*p[0], *p[1]));
  if (y2 > y1) rows(std::max(rowMiddle, rowFirst), rowEnd, Edge(*p[1], *p[2]));
}

template <typename Span>
void PixelRasterizer::forEachConvexSpan(const RenderVertex* const* corners, int count, Span&& span) const {
  using pixel_rasterizer_detail::Edge;
  if (count < 3) return;
  int top = 0;
  int bottom = 0;
  for (int i = 1; i < count; ++i) {
    if (corners[i]->y < corners[top]->y) top = i;
    if (corners[i]->y > corners[bottom]->y) bottom = i;
  }
  if (!(corners[bottom]->y > corners[top]->y)) return;
  // Two chains from the top corner to the bottom one, each going down; a row meets one
  // edge of each, the edge whose rows [first centre at or past its top, ... past its
  // bottom) hold it, as in the triangles of a fan.
  struct Chain {
    const RenderVertex* const* corners;
    int count;
    int at;    // the corner the next edge starts from
    int step;  // +1 or -1 round the polygon
    int end;   // the bottom corner
    int rowEnd = INT32_MIN;
    float x = 0.0f;
    float y = 0.0f;
    float slope = 0.0f;
    // Moves to the edge holding `row`; false past the bottom.
    bool reach(int row) {
      while (row >= rowEnd) {
        if (at == end) return false;
        int next = at + step;
        if (next == count) next = 0;
        if (next < 0) next = count - 1;
        const RenderVertex& from = *corners[at];
        const RenderVertex& to = *corners[next];
        at = next;
        if (!(to.y > from.y)) continue;  // flat: no rows
        const Edge e(from, to);
        x = e.x;
        y = e.y;
        slope = e.slope;
        rowEnd = firstCentreAtOrAfter(to.y);
      }
      return true;
    }
    float atRow(float rowY) const { return x + slope * (rowY - y); }
  };
  Chain a{corners, count, top, 1, bottom};
  Chain b{corners, count, top, -1, bottom};
  const int rowFirst = std::max(clipTop_, firstCentreAtOrAfter(corners[top]->y));
  const int rowEnd = std::min(clipBottom_, firstCentreAtOrAfter(corners[bottom]->y));
  for (int row = rowFirst; row < rowEnd; ++row) {
    if (!a.reach(row) || !b.reach(row)) return;
    const float y = static_cast<float>(row) + 0.5f;
    const float xa = a.atRow(y);
    const float xb = b.atRow(y);
    const int first = std::max(clipLeft_, firstCentreAtOrAfter(std::min(xa, xb)));
    const int end = std::min(clipRight_, firstCentreAtOrAfter(std::max(xa, xb)));
    if (first < end) span(row, first, end);
  }
}
