#include "engine/render/render_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::vector<std::uint8_t> drawn(Renderer& renderer, const auto& draw) {
  RenderContext context(renderer);
  renderer.beginFrame(Color{0.2f, 0.4f, 0.6f, 1.0f});
  context.beginScreen();
  draw(context);
  context.flush();
  std::vector<std::uint8_t> rgba;
  EXPECT_TRUE(renderer.readPixels(rgba));
  renderer.endFrame();
  return rgba;
}

// A translucent ring around a disc of the colour the fill shows over the ring's colour
// looks like a translucent disc drawn over a full outline disc (each pixel is blended
// once instead of twice), and ring and disc meet without a gap or a doubled pixel.
TEST(RenderContextTest, RingAroundADiscMatchesADiscOverAnOutlineDisc) {
  std::unique_ptr<Renderer> renderer = Renderer::createHeadless(kWidth, kHeight);
  ASSERT_NE(renderer, nullptr);
  const Vec3 centre{160.3f, 119.6f, 0.0f};
  const Color outline{1.0f, 1.0f, 1.0f, 0.8f};
  const Color fill{0.2f, 0.6f, 0.86f, 0.53f};
  const auto stacked = drawn(*renderer, [&](RenderContext& c) {
    c.fillCircle(centre, 100.0f, outline, 50);
    c.fillCircle(centre, 92.0f, fill, 50);
  });
  const float a = fill.a + outline.a * (1.0f - fill.a);
  const float below = outline.a * (1.0f - fill.a);
  const Color composed{(fill.r * fill.a + outline.r * below) / a, (fill.g * fill.a + outline.g * below) / a,
                       (fill.b * fill.a + outline.b * below) / a, a};
  const auto ringed = drawn(*renderer, [&](RenderContext& c) {
    c.fillRing(centre, 100.0f, 92.0f, outline, 50);
    c.fillCircle(centre, 92.0f, composed, 50);
  });
  int worst = 0;
  for (std::size_t i = 0; i < stacked.size(); ++i) {
    if (i % 4 == 3) continue;
    worst = std::max(worst, std::abs(static_cast<int>(stacked[i]) - static_cast<int>(ringed[i])));
  }
  EXPECT_LE(worst, 2);

  // A zero inner radius is a full disc; an empty band draws nothing.
  const auto disc = drawn(*renderer, [&](RenderContext& c) { c.fillCircle(centre, 50.0f, outline, 40); });
  EXPECT_EQ(drawn(*renderer, [&](RenderContext& c) { c.fillRing(centre, 50.0f, 0.0f, outline, 40); }), disc);
  const auto empty = drawn(*renderer, [](RenderContext&) {});
  EXPECT_EQ(drawn(*renderer, [&](RenderContext& c) { c.fillRing(centre, 50.0f, 50.0f, outline, 40); }), empty);
}

// A filled strip, whose quads are cut into caps, sloped tops and blocks to step fewer
// rows, covers exactly the pixels of its tall quads, each standing on the base: hills
// and dips, flat runs, short and long quads, points at fractions of a pixel, parts off
// screen.
TEST(RenderContextTest, AFilledStripCoversThePixelsOfItsTallQuads) {
  std::unique_ptr<Renderer> renderer = Renderer::createHeadless(kWidth, kHeight);
  ASSERT_NE(renderer, nullptr);
  const Color dirt{0.8f, 0.5f, 0.2f, 1.0f};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int strip = 0; strip < 200; ++strip) {
    std::vector<Vec3> surface;
    float x = -30.0f + 20.0f * unit(random);
    float y = 40.0f + 180.0f * unit(random);
    while (x < kWidth + 30.0f) {
      surface.push_back({x, y, 0.0f});
      x += 1.0f + (strip % 2 == 0 ? 60.0f : 12.0f) * unit(random);
      // Every few points the surface keeps its height (a flat run).
      if (unit(random) > 0.25f) y = std::clamp(y + 80.0f * (unit(random) - 0.5f), -20.0f, kHeight + 20.0f);
    }
    const float base = -10.0f + 60.0f * unit(random);
    const auto cut = drawn(*renderer, [&](RenderContext& c) { c.fillStrip(surface, base, dirt); });
    const auto tall = drawn(*renderer, [&](RenderContext& c) {
      for (std::size_t i = 0; i + 1 < surface.size(); ++i) {
        const Vec3 a = surface[i];
        const Vec3 b = surface[i + 1];
        c.fillQuad(a, b, {b.x, base, 0.0f}, {a.x, base, 0.0f}, dirt);
      }
    });
    ASSERT_EQ(cut, tall) << "strip " << strip;
  }
}

}  // namespace
