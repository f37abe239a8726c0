/*
 * Tests the arithmetic that places ad views on a canvas whose origin is the centre and whose y
 * axis points up. Positions are those of the view's centre, and an edge distance of -1 means that
 * the edge is not set.
 */
#include "sdk/qm_edge_layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
  const char* name;
  float left, top, right, bottom, scale;
  Vec2 expected;
};

TEST(QmEdgeLayout, PlacesTheScaledViewByItsEdgeDistances) {
  const Vec2 panel{1080.0f, 1920.0f};
  const Vec2 widget{200.0f, 100.0f};
  // In the first case x = -540 + 200 * 0.8 / 2 = -460 and y = 960 - 500 - 100 * 0.8 / 2 = 420. The
  // scale shrinks the view before its half size is taken.
  const LayoutCase cases[] = {
      {"left and top", 0, 500, -1, -1, 0.8f, {-460.0f, 420.0f}},
      {"right and bottom", -1, -1, 0, 700, 1.0f, {440.0f, -210.0f}},
      {"all unset: centre", -1, -1, -1, -1, 1.0f, {0.0f, 0.0f}},
      {"top wins over bottom, left over right", 10, 0, 30, 40, 1.0f, {-430.0f, 910.0f}},
      {"flush bottom-right", -1, -1, 0, 0, 2.0f, {340.0f, -860.0f}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QmAdParame param(nullptr, c.left, c.top, c.right, c.bottom, c.scale);
    const Vec2 p = qmEdgeLayoutPosition(widget, panel, param);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
  }
}

TEST(QmEdgeLayout, NativeAdRatioUsesWholeNumberDivisions) {
  struct RatioCase {
    int width, height;
    float ratio;
  };
  // The width is divided as an integer: 1280 / 1920 gives 0, and 3840 / 1920 = 2 is multiplied by
  // 0.7 to give 1.4.
  const RatioCase cases[] = {
      {720, 1280, 0.0f},   // portrait, narrower than 1080
      {1080, 1920, 1.0f},  // portrait reference
      {2400, 1080, 0.7f},  // landscape: 2400 / 1920 = 1
      {1280, 720, 0.0f},   // landscape narrower than 1920
      {3840, 2160, 1.4f},
  };
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_FLOAT_EQ(qmNativeAdRatio(c.width, c.height), c.ratio);
  }
}

TEST(QmEdgeLayout, NativeBannerSitsOnTheCanvasBottom) {
  // R = 0: scale 1 and the view's centre on the bottom edge.
  EXPECT_FLOAT_EQ(qmNativeAdScale(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(qmNativeBannerY(1920.0f, 200.0f, 0.0f), -960.0f);
  // R = 1: the view's bottom edge on the bottom edge.
  EXPECT_FLOAT_EQ(qmNativeAdScale(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(qmNativeBannerY(1920.0f, 200.0f, 1.0f), -860.0f);
}

}  // namespace
