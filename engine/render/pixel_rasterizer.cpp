/*
 * Turns flat-coloured triangles into rows of 32-bit pixels written straight into the caller's
 * buffer. The header's span walker cuts each triangle to the clip set here, and each row then goes
 * to a plain fill or, when translucent, to the blender. Blending uses SSE2 for groups of four
 * pixels where available and plain words otherwise, with identical results.
 */
#include "engine/render/pixel_rasterizer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr std::uint32_t kEvenBytes = 0x00ff00ffu;

// Two channels at once in the even bytes of a word: (a * alpha + b * keep) / 255,
// rounded down. Each 16-bit lane holds at most 255 * 255, so lanes never carry into
// each other, and (x + 1 + (x >> 8)) >> 8 is x / 255 for every such x.
std::uint32_t mixLanes(std::uint32_t weightedSource, std::uint32_t target, std::uint32_t keep) {
  const std::uint32_t x = weightedSource + target * keep;
  return ((x + 0x00010001u + ((x >> 8) & kEvenBytes)) >> 8) & kEvenBytes;
}
}  // namespace

// Keeps only the pointer, so the pixels must outlive this object. A negative size becomes 0,
// leaving an empty clip that draws nothing.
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
  // Measured from the unclamped x, so a part cut off on the left is not added back on the right: x
  // = -10, w = 30 ends at 20.
  clipRight_ = std::clamp(x + std::max(w, 0), clipLeft_, width_);
  clipBottom_ = std::clamp(y + std::max(h, 0), clipTop_, height_);
}

std::uint32_t PixelRasterizer::pack(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  std::uint32_t p = (static_cast<std::uint32_t>(r) << layout_.redShift) |
                    (static_cast<std::uint32_t>(g) << layout_.greenShift) |
                    (static_cast<std::uint32_t>(b) << layout_.blueShift);
  // With this byte at 255, blending applies the "over" formula to the target's alpha too.
  if (layout_.alphaShift >= 0) p |= 255u << layout_.alphaShift;
  return p;
}

void PixelRasterizer::fillTriangle(const RenderVertex* v) {
  const std::uint32_t alpha = v->a;
  if (alpha == 0) return;
  const std::uint32_t color = pack(v->r, v->g, v->b);
  forEachSpan(v, [&](int row, int first, int end) { fillRow(row, first, end, color, alpha); });
}

std::uint32_t PixelRasterizer::blend(std::uint32_t target, std::uint32_t color, std::uint32_t alpha) {
  const std::uint32_t keep = 255 - alpha;
  // Alpha 128 with source 200 over target 100 gives 25600 + 12700 = 38300, which mixLanes turns
  // into 150.
  const std::uint32_t evenSource = (color & kEvenBytes) * alpha;
  const std::uint32_t oddSource = ((color >> 8) & kEvenBytes) * alpha;
  return mixLanes(evenSource, target & kEvenBytes, keep) | (mixLanes(oddSource, (target >> 8) & kEvenBytes, keep) << 8);
}

void PixelRasterizer::blendPixels(std::uint32_t* pixel, int count, std::uint32_t color, std::uint32_t alpha) {
  const std::uint32_t keep = 255 - alpha;
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at once, each channel in a 16-bit lane, with the same arithmetic as
  // mixLanes: (source * alpha + target * keep) / 255 rounded down as (x + 1 + (x >> 8)) >> 8.
  const __m128i zero = _mm_setzero_si128();
  const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  // The low 16 bits hold the whole product, at most 255 * 255 = 65025, read as unsigned.
  const __m128i weighted = _mm_mullo_epi16(source, _mm_set1_epi16(static_cast<short>(alpha)));
  const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i one = _mm_set1_epi16(1);
  const auto mix = [&](__m128i target) {
    const __m128i x = _mm_add_epi16(weighted, _mm_mullo_epi16(target, keepLanes));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + i));
    const __m128i low = mix(_mm_unpacklo_epi8(d, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(d, zero));
    // Lanes are at most 255 here, so the saturating pack changes nothing.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + i), _mm_packus_epi16(low, high));
  }
#endif
  const std::uint32_t evenSource = (color & kEvenBytes) * alpha;
  const std::uint32_t oddSource = ((color >> 8) & kEvenBytes) * alpha;
  // Finishes the last zero to three pixels after the SSE2 loop, or the whole run without it.
  for (; i < count; ++i) {
    const std::uint32_t d = pixel[i];
    pixel[i] = mixLanes(evenSource, d & kEvenBytes, keep) | (mixLanes(oddSource, (d >> 8) & kEvenBytes, keep) << 8);
  }
}
