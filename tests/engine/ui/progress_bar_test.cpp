/*
 * Loads a small scene from JSON text, renders it headless and probes pixels to see how much of a
 * progress bar's track is filled. Types are registered first, then the scene is built, adopted by
 * the engine and searched by path. The one bar is reused for a table of values, some out of range,
 * and at last for a tint.
 */
#include "engine/ui/progress_bar/progress_bar.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.h"
#include "engine/data/data_types.h"
#include "engine/data/scene_loader.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// A loading-screen bar: 1000 x 60 canvas units (500 x 30 px) centred on the screen,
// dark track, 10 units of padding, green fill.
constexpr const char* kScene = R"({
  "objects": [
    {"id": "canvas", "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
     "children": [
       {"id": "bar", "name": "Bar", "rect": {"sizeDelta": [1000, 60]},
        "components": [{"type": "ProgressBar", "color": "#202020", "fillColor": "#00ff00",
                        "padding": 10, "cornerRadius": 0, "value": 0.5}]}
     ]}
  ]
})";

// Matches pure green exactly, so the track colour and a blended edge pixel both count as not
// filled. Rows are flipped because y counts from the bottom.
bool isFill(const std::vector<std::uint8_t>& rgba, float x, float y) {
  const std::size_t i =
      (static_cast<std::size_t>(kHeight - 1 - static_cast<int>(y)) * kWidth + static_cast<std::size_t>(x)) * 4;
  return rgba[i] == 0 && rgba[i + 1] == 255 && rgba[i + 2] == 0;
}

TEST(ProgressBarTest, FillsTheLeftPartOfItsTrackByValue) {
  Engine engine;
  registerDataTypes();
  registerUiTypes();
  registerRenderTypes();
  auto render = RenderSystem::createHeadless(kWidth, kHeight);
  ASSERT_NE(render, nullptr);
  engine.addSubsystem(render.get());
  SceneBuild build = loadSceneFromText("bar.json", kScene);
  ASSERT_TRUE(build.error.empty()) << build.error;
  engine.adopt(build.objects);
  auto* bar = GameObject::find("Canvas/Bar")->getComponent<ProgressBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->value, 0.5f);
  // The scene text does not set this, so it checks the default: a bar takes no touches.
  EXPECT_FALSE(bar->raycastTarget);

  // The track spans x 230..730 px, the fill area 235..725 px (490 px wide).
  struct Case {
    float value;
    float lastFilledX;  // -1: nothing filled
  };
  // The edge lies at 235 + 490 * value with the value held to 0..1: 0.25 gives 357.5, 2 acts like
  // 1, and -1 and NaN leave the bar empty.
  const Case cases[] = {{0.0f, -1},
                        {0.25f, 235 + 490 * 0.25f},
                        {0.5f, 235 + 490 * 0.5f},
                        {1.0f, 725},
                        {2.0f, 725},
                        {-1.0f, -1},
                        {std::numeric_limits<float>::quiet_NaN(), -1}};
  std::vector<std::uint8_t> rgba;
  for (const Case& c : cases) {
    bar->value = c.value;
    ASSERT_TRUE(render->capture(rgba));
    EXPECT_FALSE(isFill(rgba, 232, 270)) << c.value;       // padding: track colour
    EXPECT_FALSE(isFill(rgba, 400, 270 + 13)) << c.value;  // padding above the fill
    if (c.lastFilledX < 0) {
      EXPECT_FALSE(isFill(rgba, 237, 270)) << c.value;
    } else {
      EXPECT_TRUE(isFill(rgba, 237, 270)) << c.value;
      // Probing 2 px to either side of the edge leaves room for a rounded or blended pixel on it.
      // A full bar gets no outer probe.
      EXPECT_TRUE(isFill(rgba, c.lastFilledX - 2, 270)) << c.value;
      if (c.lastFilledX < 725) {
        EXPECT_FALSE(isFill(rgba, c.lastFilledX + 2, 270)) << c.value;
      }
    }
  }
  // A Button's pressed look tints track and fill alike.
  bar->value = 1.0f;
  bar->tint = {0.5f, 0.5f, 0.5f, 1.0f};
  ASSERT_TRUE(render->capture(rgba));
  const std::size_t fillPixel = (static_cast<std::size_t>(kHeight - 1 - 270) * kWidth + 400) * 4;
  // Half of 255 is 127.5, so the tolerance absorbs the rounding.
  EXPECT_NEAR(rgba[fillPixel + 1], 128, 2);
  const std::size_t trackPixel = (static_cast<std::size_t>(kHeight - 1 - 270) * kWidth + 232) * 4;
  EXPECT_NEAR(rgba[trackPixel], 16, 2);  // 0x20 halved
  // The renderer is a later local than the engine and is destroyed first, so the engine has to let
  // go of it here.
  engine.removeSubsystem(render.get());
}

}  // namespace
