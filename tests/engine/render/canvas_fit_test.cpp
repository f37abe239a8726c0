#include "engine/render/canvas_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasFitTest, TheCanvasKeepsSixteenByNineCentredInAnyTarget) {
  struct Case {
    int targetWidth, targetHeight;
    int x, y, width, height;
  };
  const Case cases[] = {
      {1280, 720, 0, 0, 1280, 720},     // exactly 16:9
      {1920, 1080, 0, 0, 1920, 1080},   //
      {1600, 700, 178, 0, 1244, 700},   // wider: bars left and right (1244.4 rounds down)
      {1000, 1000, 0, 218, 1000, 563},  // taller: bars above and below (562.5 rounds up)
      {1366, 768, 0, 0, 1365, 768},     // one pixel short of 16:9: a pixel of bar
      {2560, 1600, 0, 80, 2560, 1440},  // 16:10
      {1, 1, 0, 0, 1, 1},               // never an empty canvas in a real target
      {0, 0, 0, 0, 0, 0},               // a minimised window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.targetWidth) + "x" + std::to_string(c.targetHeight));
    const CanvasRect r = fitCanvas(c.targetWidth, c.targetHeight);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.targetWidth, c.targetWidth);
    EXPECT_EQ(r.targetHeight, c.targetHeight);
    EXPECT_LE(r.x + r.width, c.targetWidth);
    EXPECT_LE(r.y + r.height, c.targetHeight);
  }
  EXPECT_TRUE(fitCanvas(1280, 720).fillsTarget());
  EXPECT_FALSE(fitCanvas(1600, 700).fillsTarget());
}

}  // namespace
