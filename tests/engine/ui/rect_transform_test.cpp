/*
 * Checks how a RectTransform turns anchors, pivot, size delta and anchored position into a local
 * position, a size and world corners, and how a Canvas scales the result to the screen. Every test
 * creates an Engine before its objects. The layout tests then set the screen size, mostly through
 * uitest::makeCanvas, and hang rects under the canvas. Expected values are worked out by hand from
 * a 1920 x 1080 reference resolution, with y running upwards.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "ui_test_scene.h"

namespace {

// Compares x and y only, so a difference in z goes unnoticed. The tolerance absorbs float rounding
// from the canvas scale.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(RectTransformTest, ObjectsAndComponentsGiveTheirRectOrNull) {
  Engine engine;
  GameObject* ui = GameObject::createWith<RectTransform>("Ui");
  GameObject* world = GameObject::create("World");
  RectTransform* rect = ui->rectTransform();
  // Stops the test here on null, since the later comparisons would then say nothing about a real
  // rect.
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect, ui->transform());
  EXPECT_EQ(ui->addComponent<Behaviour>()->rectTransform(), rect);
  EXPECT_EQ(world->rectTransform(), nullptr);
  EXPECT_EQ(world->addComponent<Behaviour>()->rectTransform(), nullptr);
}

TEST(RectTransformTest, WorldCornersFollowAnchorsPivotAndCanvasScale) {
  Engine engine;
  // Half the reference resolution: the canvas scales by 0.5 and world space is pixels.
  Canvas* canvas = uitest::makeCanvas({960.0f, 540.0f});
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->rectTransform()->size(), (Vec2{1920.0f, 1080.0f}));

  // Anchored to the top-right corner, pivot at its own top-right.
  RectTransform* rt = uitest::makeRect("Badge", canvas->transform(), {}, {200.0f, 100.0f});
  // Both anchors on one point make the size equal the size delta, 200 x 100, whatever the parent
  // measures.
  rt->setAnchorMin({1.0f, 1.0f});
  rt->setAnchorMax({1.0f, 1.0f});
  rt->setPivot({1.0f, 1.0f});
  rt->setAnchoredPosition({-20.0f, -40.0f});
  Vec3 corners[4];
  rt->getWorldCorners(corners);
  // Offsets and sizes are halved by the canvas scale: the top-right corner is (960 - 20 * 0.5, 540
  // - 40 * 0.5) = (950, 520), and the 100 x 50 pixel box reaches down to (850, 470).
  expectNear(corners[0], {960.0f - 10.0f - 100.0f, 540.0f - 20.0f - 50.0f});  // bottom-left
  expectNear(corners[1], {960.0f - 10.0f - 100.0f, 540.0f - 20.0f});          // top-left
  expectNear(corners[2], {960.0f - 10.0f, 540.0f - 20.0f});                   // top-right
  expectNear(corners[3], {960.0f - 10.0f, 540.0f - 20.0f - 50.0f});           // bottom-right
}

TEST(RectTransformTest, StretchedRectFollowsParentResize) {
  Engine engine;
  Canvas* canvas = uitest::makeCanvas();
  RectTransform* panel = uitest::makeRect("Panel", canvas->transform(), {}, {400.0f, 200.0f});
  RectTransform* fill = uitest::makeRect("Fill", panel, {}, {});
  // With a zero size delta the anchors alone give the size: half of 400 wide and all of 200 high.
  // The left pivot puts the local x on the panel's left edge, -200.
  fill->setAnchorMin({0.0f, 0.0f});
  fill->setAnchorMax({0.5f, 1.0f});
  fill->setPivot({0.0f, 0.5f});
  EXPECT_EQ(fill->size(), (Vec2{200.0f, 200.0f}));
  EXPECT_NEAR(fill->localPosition().x, -200.0f, 1e-3f);

  // Only the parent changes here; the child's size and local position must follow without a setter
  // being called on it.
  panel->setSizeDelta({800.0f, 100.0f});
  EXPECT_EQ(fill->size(), (Vec2{400.0f, 100.0f}));
  EXPECT_NEAR(fill->localPosition().x, -400.0f, 1e-3f);
  EXPECT_EQ(fill->anchoredPosition(), (Vec2{}));
}

TEST(RectTransformTest, LocalPositionAndAnchoredPositionStayInStep) {
  Engine engine;
  Canvas* canvas = uitest::makeCanvas();
  RectTransform* rt = uitest::makeRect("Box", canvas->transform(), {}, {100.0f, 100.0f});
  rt->setAnchorMin({0.0f, 0.0f});
  rt->setAnchorMax({0.0f, 0.0f});
  rt->setAnchoredPosition({50.0f, 60.0f});
  // The canvas's pivot is its centre: bottom-left anchors sit at (-960, -540).
  EXPECT_NEAR(rt->localPosition().x, -910.0f, 1e-3f);
  EXPECT_NEAR(rt->localPosition().y, -480.0f, 1e-3f);

  // Writing the local position must update the anchored one: measured from the anchor at (-960,
  // -540), the point (0, 1) is (960, 541).
  rt->setLocalPosition({0.0f, 1.0f, 0.0f});  // as a sliding screen does
  EXPECT_NEAR(rt->anchoredPosition().x, 960.0f, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 541.0f, 1e-3f);
}

TEST(RectTransformTest, ScreenPointToCanvasLocalPoint) {
  Engine engine;
  Canvas* canvas = uitest::makeCanvas({1280.0f, 720.0f});
  const float s = canvas->scaleFactor();
  EXPECT_NEAR(s, 720.0f / 1080.0f, 1e-5f);
  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(canvas->rectTransform(), {640.0f, 360.0f},
                                                                       nullptr, local));
  EXPECT_NEAR(local.x, 0.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
  // The top-left pixel is 640 left of and 360 above the centre; divided by the scale of 2/3 that
  // gives (-960, 540).
  ASSERT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(canvas->rectTransform(), {0.0f, 720.0f}, nullptr,
                                                                       local));
  EXPECT_NEAR(local.x, -960.0f, 1e-2f);
  EXPECT_NEAR(local.y, 540.0f, 1e-2f);

  // A target's corners brought into canvas-local units, as the guide mask needs them.
  RectTransform* target = uitest::makeRect("Target", canvas->transform(), {300.0f, -200.0f}, {200.0f, 100.0f});
  Vec3 corners[4];
  target->getWorldCorners(corners);
  const Vec2 screen = RectTransformUtility::worldToScreenPoint(nullptr, corners[0]);
  ASSERT_TRUE(
      RectTransformUtility::screenPointToLocalPointInRectangle(canvas->rectTransform(), screen, nullptr, local));
  // The bottom-left corner is the centre less half the size: (300 - 100, -200 - 50). The trip
  // through screen pixels must give it back in canvas units.
  EXPECT_NEAR(local.x, 200.0f, 1e-2f);
  EXPECT_NEAR(local.y, -250.0f, 1e-2f);
  // One pixel to either side of the corner pins down the edge without testing a point exactly on
  // it.
  EXPECT_TRUE(RectTransformUtility::rectangleContainsScreenPoint(target, screen + Vec2{1.0f, 1.0f}, nullptr));
  EXPECT_FALSE(RectTransformUtility::rectangleContainsScreenPoint(target, screen - Vec2{1.0f, 1.0f}, nullptr));
}

TEST(RectTransformTest, CanvasMatchesWidthOrHeight) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
  };
  // The last case tells a geometric blend from a linear one: the width ratio is 0.5 and the height
  // ratio 1, so a match of 0.5 gives sqrt(0.5), about 0.707, not 0.75.
  const Case cases[] = {
      {{1920.0f, 1080.0f}, 1.0f, 1.0f},
      {{2400.0f, 1080.0f}, 1.0f, 1.0f},   // wide screen, height matched
      {{2400.0f, 1080.0f}, 0.0f, 1.25f},  // width matched
      {{960.0f, 1080.0f}, 0.5f, std::sqrt(0.5f)},
  };
  for (const Case& c : cases) {
    Engine engine;
    Input::setScreenSize(c.screen);
    GameObject* go = GameObject::createWith<RectTransform>("Canvas");
    // The canvas is added while its object is inactive, so the match value is already set when the
    // object is activated.
    go->setActive(false);
    auto* canvas = go->addComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;
    go->setActive(true);
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // Whatever the match, the canvas must still span the screen: 2400 pixels at scale 1.25 make it
    // 1920 units wide.
    EXPECT_NEAR(canvas->rectTransform()->size().x * canvas->scaleFactor(), c.screen.x, 1e-2f);
  }
}

}  // namespace
