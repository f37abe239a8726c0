/*
 * Renders small canvases with a headless RenderSystem and compares single pixels of the captured
 * image with expected colours. The fixture joins engine, renderer and canvas; a test adds graphics
 * to the canvas, calls capture() and reads the result through atScreen(). Covered are drawing
 * order and clipping, material programs picked by shader name, and mask parameters that are
 * infinite or NaN.
 */
#include "engine/render/ui_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/ui_draw_context.h"
#include "engine/render/ui_material_program.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace {

// 960 x 540 pixels with a 1920 x 1080 canvas: one canvas unit is half a pixel.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

// Screen y grows upwards while the buffer starts with the top row, hence the flip: y 270 lies in
// row 540 - 1 - 270 = 269. Coordinates are cut to whole pixels and must lie inside the image,
// since nothing checks them here. Alpha is dropped.
Pixel atScreen(const std::vector<std::uint8_t>& rgba, float x, float y) {
  const std::size_t row = static_cast<std::size_t>(kHeight - 1 - static_cast<int>(y));
  const std::size_t i = (row * kWidth + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Also the colour of pixels that nothing has drawn on, so it stands for "not drawn" below.
constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kBlue{0, 0, 255};

// A widget the painter has never heard of: a cross of two bars in its colour.
class Cross : public Graphic {
 public:
  // Lets a test tell a widget that was skipped from one that was asked to draw but left nothing
  // visible.
  int draws = 0;
  void drawUi(UiDrawContext& context) override {
    ++draws;
    const ScreenBox b = UiDrawContext::box(*rectTransform());
    const Vec2 c = b.center();
    context.fillBox({b.left, c.y - 2.0f, b.right, c.y + 2.0f}, drawColor());
    context.fillBox({c.x - 2.0f, b.bottom, c.x + 2.0f, b.top}, drawColor());
  }
};

// A material program of a test: fills the left half of the graphic in "_Tone" grey.
class LeftHalfProgram : public UiMaterialProgram {
 public:
  void draw(UiDrawContext& context, const Graphic& graphic, const Material& m) const override {
    ScreenBox b = UiDrawContext::box(*graphic.rectTransform());
    // The centre is taken from the full box before the right edge moves: a box from 380 to 580 px
    // shrinks to 380 to 480.
    b.right = b.center().x;
    const float tone = m.getFloat("_Tone");
    context.fillBox(b, {tone, tone, tone, 1.0f});
  }
};

class UiPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render_ = RenderSystem::createHeadless(kWidth, kHeight);
    ASSERT_NE(render_, nullptr);
    engine_.addSubsystem(render_.get());
    canvas_ = uitest::makeCanvas({kWidth, kHeight});
  }
  // The engine was given a raw pointer, and render_ is destroyed before engine_ because it is
  // declared after it, so the renderer has to be unregistered first.
  void TearDown() override { engine_.removeSubsystem(render_.get()); }

  // Returns the shared buffer by reference, so pixels must be read before the next call overwrites
  // them. A failed capture is recorded as a test failure, but the test goes on.
  const std::vector<std::uint8_t>& capture() {
    EXPECT_TRUE(render_->capture(rgba_));
    return rgba_;
  }

  Engine engine_;
  std::unique_ptr<RenderSystem> render_;
  Canvas* canvas_ = nullptr;
  std::vector<std::uint8_t> rgba_;
};

TEST_F(UiPainterTest, NewWidgetDrawsInHierarchyOrderAndIsClipped) {
  // Screen centre is (480, 270). The cross is 200 x 200 units (100 px), at the centre.
  RectTransform* crossRect = uitest::makeRect("Cross", canvas_->transform(), {0, 0}, {200, 200});
  auto* cross = crossRect->gameObject()->addComponent<Cross>();
  cross->color = Color::fromRgba8(255, 0, 0);
  // A later sibling covers it; a masked one outside its mask draws nothing.
  RectTransform* cover = uitest::makeRect("Cover", canvas_->transform(), {60, 0}, {40, 40});
  // 60 units to the right are 30 px and 40 units are 20 px, so the cover hides x 500 to 520 of the
  // horizontal bar.
  cover->gameObject()->addComponent<Image>()->color = Color::fromRgba8(0, 0, 255);
  RectTransform* viewport = uitest::makeRect("Viewport", canvas_->transform(), {-300, 0}, {100, 100});
  viewport->gameObject()->addComponent<RectMask2D>();
  RectTransform* clipped = uitest::makeRect("Clipped", viewport, {0, 0}, {400, 400});
  clipped->gameObject()->addComponent<Cross>()->color = Color::fromRgba8(255, 0, 0);

  const auto& img = capture();
  // The bars are 4 px thick and reach 50 px from the centre, so an offset of 40 still hits them.
  EXPECT_EQ(atScreen(img, 480, 270 + 40), kRed);   // vertical bar
  EXPECT_EQ(atScreen(img, 480 + 40, 270), kRed);   // horizontal bar
  EXPECT_EQ(atScreen(img, 480 + 30, 270), kBlue);  // under the later sibling
  // Inside the widget's box but off both bars: this stays black only if the widget's own shape is
  // drawn and not a filled rectangle.
  EXPECT_EQ(atScreen(img, 480 + 40, 270 + 40), kBlack);
  // Clipped cross: centre (330, 270), mask 50 px wide; its bars reach 100 px out.
  EXPECT_EQ(atScreen(img, 330, 270 + 20), kRed);
  EXPECT_EQ(atScreen(img, 330, 270 + 40), kBlack);
  EXPECT_EQ(atScreen(img, 330 + 40, 270), kBlack);

  // Disabled or on an inactive object: not drawn, not even asked.
  const int before = cross->draws;
  cross->setEnabled(false);
  EXPECT_EQ(atScreen(capture(), 480, 270 + 40), kBlack);
  // Enabled again, so that only the inactive object can keep the next capture from drawing it.
  cross->setEnabled(true);
  crossRect->gameObject()->setActive(false);
  EXPECT_EQ(atScreen(capture(), 480, 270 + 40), kBlack);
  EXPECT_EQ(cross->draws, before);
}

TEST_F(UiPainterTest, MaterialProgramsReplaceTheShapeByName) {
  // Static storage keeps the program alive after this test, for as long as its name may be looked
  // up.
  static const LeftHalfProgram leftHalf;
  UiMaterialProgram::add("TestLeftHalf", leftHalf);
  RectTransform* rt = uitest::makeRect("Image", canvas_->transform(), {0, 0}, {400, 200});
  auto* image = rt->gameObject()->addComponent<Image>();
  image->color = Color::fromRgba8(0, 0, 255);
  auto material = std::make_shared<Material>();
  material->setFloat("_Tone", 1.0f);
  image->material = material;

  struct Case {
    const char* shader;
    Pixel left;
    Pixel right;
  };
  const Case cases[] = {
      {"TestLeftHalf", {255, 255, 255}, kBlack},
      {"NoSuchProgram", kBlue, kBlue},  // unknown: the plain shape
      {"", kBlue, kBlue},
  };
  for (const Case& c : cases) {
    // The image shares this material through a shared_ptr, so the next capture sees the new shader
    // name without assigning the material again.
    material->shader = c.shader;
    const auto& img = capture();
    // The image is 200 px wide, so 50 px to either side of the centre samples the middle of each
    // half.
    EXPECT_EQ(atScreen(img, 480 - 50, 270), c.left) << c.shader;
    EXPECT_EQ(atScreen(img, 480 + 50, 270), c.right) << c.shader;
  }
}

TEST_F(UiPainterTest, GuideMaskWithParametersOutOfRangeStaysDrawable) {
  registerRenderTypes();
  // Covers the whole screen, so a black pixel can only come from the hole.
  RectTransform* rt = uitest::makeRect("Mask", canvas_->transform(), {0, 0}, {1920, 1080});
  auto* image = rt->gameObject()->addComponent<Image>();
  image->color = Color::white();
  auto material = std::make_shared<Material>();
  material->shader = "GuideMask";
  image->material = material;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr Pixel kWhite{255, 255, 255};
  struct Case {
    const char* what;
    Vec4 center;
    float radius;
    Pixel atCentre;
    Pixel atCorner;
  };
  // White is the mask's own colour, black the background seen through the hole. The radius counts
  // by its size, so -1e30 opens the whole screen just as infinity does, while a NaN radius or a
  // centre that is not finite leaves no hole at all.
  const Case cases[] = {
      {"infinite radius masks nothing", {}, kInf, kBlack, kBlack},
      {"NaN radius is no hole", {}, kNaN, kWhite, kWhite},
      {"NaN centre masks everything", {kNaN, 0, 0, 0}, 100.0f, kWhite, kWhite},
      {"infinite centre masks everything", {kInf, 0, 0, 0}, 100.0f, kWhite, kWhite},
      {"huge negative radius counts as its size", {}, -1e30f, kBlack, kBlack},
  };
  for (const Case& c : cases) {
    material->setVector("_Center", c.center);
    material->setFloat("_Slider", c.radius);
    const auto& img = capture();
    EXPECT_EQ(atScreen(img, 480, 270), c.atCentre) << c.what;
    EXPECT_EQ(atScreen(img, 5, 5), c.atCorner) << c.what;
  }
}

}  // namespace
