#include "engine/render/pixel_rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr std::uint32_t kBackground = 0xff204060u;  // RGBA32 bytes: r 0x60, g 0x40, b 0x20, a 0xff

struct Target {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, kBackground);
  PixelRasterizer raster{pixels.data(), kSize, kSize, kSize * 4, PixelLayout{}};

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kSize + x)]; }
  int changed() const {
    int n = 0;
    for (std::uint32_t p : pixels) n += p != kBackground ? 1 : 0;
    return n;
  }
};

RenderVertex vertex(float x, float y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  RenderVertex v;
  v.x = x;
  v.y = y;
  v.r = r;
  v.g = g;
  v.b = b;
  v.a = a;
  return v;
}

void fill(Target& target, std::initializer_list<std::pair<float, float>> corners, std::uint8_t alpha) {
  std::vector<RenderVertex> v;
  for (auto [x, y] : corners) v.push_back(vertex(x, y, 200, 100, 50, alpha));
  target.raster.fillTriangle(v.data());
}

// (a * alpha + b * (255 - alpha)) / 255, rounded down: what every channel becomes.
std::uint32_t over(std::uint32_t source, std::uint32_t target, std::uint32_t alpha) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = (source >> shift) & 0xff;
    const std::uint32_t d = (target >> shift) & 0xff;
    out |= ((s * alpha + d * (255 - alpha)) / 255) << shift;
  }
  return out;
}

// Pixel centres decide: a square of two triangles covers exactly its 10 x 10 pixels,
// each once, whichever diagonal it is cut along and whether its edges sit on pixel
// borders or between centres.
TEST(PixelRasterizerTest, TrianglesSharingAnEdgeCoverEveryPixelOnce) {
  struct Case {
    float left, top;
    bool otherDiagonal;
  };
  for (const Case c : {Case{10, 10, false}, Case{10, 10, true}, Case{10.3f, 9.8f, false}, Case{9.6f, 10.4f, true}}) {
    Target t;
    const float l = c.left;
    const float u = c.top;
    const float r = l + 10;
    const float b = u + 10;
    if (c.otherDiagonal) {
      fill(t, {{l, u}, {r, u}, {l, b}}, 128);
      fill(t, {{r, u}, {r, b}, {l, b}}, 128);
    } else {
      fill(t, {{l, u}, {r, u}, {r, b}}, 128);
      fill(t, {{l, u}, {r, b}, {l, b}}, 128);
    }
    const std::uint32_t once = over(0xff3264c8u, kBackground, 128);
    EXPECT_EQ(t.changed(), 100) << l << "," << u;
    const int x0 = static_cast<int>(std::ceil(l - 0.5f));
    const int y0 = static_cast<int>(std::ceil(u - 0.5f));
    for (int y = y0; y < y0 + 10; ++y) {
      for (int x = x0; x < x0 + 10; ++x) ASSERT_EQ(t.at(x, y), once) << x << "," << y;
    }
  }
}

// A translucent disc made as a fan blends each pixel once: no seams between slices.
TEST(PixelRasterizerTest, AFanBlendsWithoutSeams) {
  Target t;
  constexpr int kSlices = 37;
  const float cx = 31.7f;
  const float cy = 32.2f;
  for (int i = 0; i < kSlices; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / kSlices;
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSlices;
    fill(t,
         {{cx, cy}, {cx + 25 * std::cos(a0), cy + 25 * std::sin(a0)}, {cx + 25 * std::cos(a1), cy + 25 * std::sin(a1)}},
         90);
  }
  const std::uint32_t once = over(0xff3264c8u, kBackground, 90);
  int covered = 0;
  for (std::uint32_t p : t.pixels) {
    if (p == kBackground) continue;
    ++covered;
    ASSERT_EQ(p, once);
  }
  EXPECT_NEAR(covered, 3.14159 * 25 * 25, 60);
}

// Opaque colours overwrite; translucent ones mix every channel (the target's alpha
// included) with the same rounding, wherever the channels sit in the pixel.
TEST(PixelRasterizerTest, OpaqueOverwritesAndTranslucentMixesEveryChannel) {
  struct Case {
    std::uint8_t alpha;
    PixelLayout layout;
    std::uint32_t source;  // the colour (200, 100, 50) packed with alpha 255 in `layout`
  };
  const Case cases[] = {
      {255, PixelLayout{0, 8, 16, 24}, 0xff3264c8u}, {1, PixelLayout{0, 8, 16, 24}, 0xff3264c8u},
      {77, PixelLayout{16, 8, 0, 24}, 0xffc86432u},  {254, PixelLayout{24, 16, 8, 0}, 0xc86432ffu},
      {128, PixelLayout{16, 8, 0, -1}, 0x00c86432u},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> pixels(16, 0x80ff0010u);
    PixelRasterizer raster(pixels.data(), 4, 4, 16, c.layout);
    const RenderVertex tri[3] = {vertex(0, 0, 200, 100, 50, c.alpha), vertex(4, 0, 200, 100, 50, c.alpha),
                                 vertex(0, 4, 200, 100, 50, c.alpha)};
    raster.fillTriangle(tri);
    EXPECT_EQ(raster.pack(200, 100, 50), c.source);
    const std::uint32_t expected = c.alpha == 255 ? c.source : over(c.source, 0x80ff0010u, c.alpha);
    EXPECT_EQ(pixels[0], expected) << int(c.alpha);
    EXPECT_EQ(pixels[15], 0x80ff0010u);
  }
}

// Nothing is drawn outside the clip or the target, and coordinates far off, infinite
// or not numbers draw what is on the target or nothing, without a fault.
TEST(PixelRasterizerTest, KeepsToTheClipAndSurvivesWildCoordinates) {
  Target t;
  t.raster.setClip(8, 8, 16, 16);
  fill(t, {{-1e9f, -1e9f}, {1e9f, -1e9f}, {0, 1e9f}}, 255);
  EXPECT_EQ(t.changed(), 16 * 16);
  EXPECT_EQ(t.at(7, 8), kBackground);
  EXPECT_NE(t.at(8, 8), kBackground);

  Target wild;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  fill(wild, {{nan, 0}, {10, 10}, {0, 10}}, 255);
  fill(wild, {{0, nan}, {10, 10}, {0, 10}}, 255);
  fill(wild, {{0, -inf}, {10, 10}, {0, inf}}, 128);
  fill(wild, {{5, 5}, {5, 5}, {5, 5}}, 255);
  SUCCEED();
  wild.raster.setClip(0, 0, 0, 0);
  fill(wild, {{0, 0}, {64, 0}, {0, 64}}, 255);
  EXPECT_EQ(wild.at(1, 1), kBackground);
}

}  // namespace
