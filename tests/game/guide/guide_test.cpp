/*
 * Points a guide overlay at a button and checks the hole it opens, the touches it takes and how
 * the hole moves and shrinks. The fixture builds canvas, button and overlay; Guide picks a circle
 * or a rectangle, and the tests read the result from the guide components and the material values.
 * Gliding and shrinking go on in later frames, so those tests step until a flag falls. The last
 * ones cover the panels that start a guide or hide level controls.
 */
#include "game/guide/guide_base.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "game/guide/guide_controller.h"
#include "game/level/speed_up_btn.h"
#include "tests/game/level/level_test_support.h"

namespace {

using G = GlobalValuesManager;

// A canvas on a 1280 x 720 screen with a 200 x 100 button and the guide overlay.
class GuideTest : public LevelTest {
 protected:
  GuideTest() {
    // Set before the canvas refreshes, so that its scale factor comes from this screen size.
    Input::setScreenSize({1280.0f, 720.0f});
    GameObject* canvasObject = uiObject("Canvas");
    canvas = canvasObject->addComponent<Canvas>();
    canvas->refresh();
    GameObject* buttonObject = uiObject("AccelerateButton", canvasObject->transform());
    button = static_cast<RectTransform*>(buttonObject->transform());
    button->setSize({200.0f, 100.0f});
    // In canvas units from the centre, the button covers x 500 to 700 and y -350 to -250; the
    // touch points below are chosen against these edges.
    button->setAnchoredPosition({600.0f, -300.0f});

    // Stays inactive until its components and materials are in place, because a controller added
    // to an active object looks for its Image at once.
    overlayObject = uiObject("GuidePanel", canvasObject->transform(), false);
    auto* overlayRect = static_cast<RectTransform*>(overlayObject->transform());
    overlayRect->setAnchorMin({0.0f, 0.0f});
    overlayRect->setAnchorMax({1.0f, 1.0f});
    overlayRect->setSizeDelta({0.0f, 0.0f});
    overlayObject->addComponent<Image>();
    circle = overlayObject->addComponent<CircleGuide>();
    rect = overlayObject->addComponent<RectGuide>();
    controller = overlayObject->addComponent<GuideController>();
    // The circle guide is not handed over, so the controller has to find that one on its own
    // object.
    controller->rectGuide = rect;
    circleMat = std::make_shared<Material>();
    circleMat->shader = "GuideMask";
    rectMat = std::make_shared<Material>();
    rectMat->shader = "GuideMask";
    rectMat->hole = "Rect";
    controller->circleMat = circleMat;
    controller->rectMat = rectMat;
    overlayObject->setActive(true);
  }
  // The screen size is static and would otherwise carry over into later tests.
  ~GuideTest() override { Input::setScreenSize({1920.0f, 1080.0f}); }

  // The canvas origin is the screen centre, (640, 360). At a scale of 1, for example, (600, -300)
  // becomes (1240, 60).
  Vec2 screenOf(Vec2 canvasPoint) const {
    const float s = canvas->scaleFactor();
    return {640.0f + canvasPoint.x * s, 360.0f + canvasPoint.y * s};
  }

  Canvas* canvas = nullptr;
  RectTransform* button = nullptr;
  GameObject* overlayObject = nullptr;
  CircleGuide* circle = nullptr;
  RectGuide* rect = nullptr;
  GuideController* controller = nullptr;
  std::shared_ptr<Material> circleMat;
  std::shared_ptr<Material> rectMat;
};

TEST_F(GuideTest, HoleSizesFitTheTarget) {
  controller->Guide(canvas, button, GuideType::Circle, TranslateType::Direct, 1.0f);
  // Half the button's diagonal, sqrt(100 * 100 + 50 * 50) = 111.8: the smallest circle around all
  // four corners.
  EXPECT_NEAR(circle->r, 111.8f, 0.05f);
  EXPECT_NEAR(circleMat->getFloat("_Slider"), 111.8f, 0.05f);
  const Vec4 c = circleMat->getVector("_Center");
  EXPECT_NEAR(c.x, 600.0f, 0.01f);
  EXPECT_NEAR(c.y, -300.0f, 0.01f);
  EXPECT_EQ(overlayObject->getComponent<Image>()->material, circleMat);
  EXPECT_TRUE(log.contains("targetAccelerateButton (RectTransform)"));

  controller->Guide(canvas, button, GuideType::Rect, TranslateType::Direct, 1.0f);
  // Both are half sizes, measured from the centre: 200 / 2 and 100 / 2.
  EXPECT_NEAR(rect->width, 100.0f, 0.01f);
  EXPECT_NEAR(rect->height, 50.0f, 0.01f);
  EXPECT_NEAR(rectMat->getFloat("_SliderX"), 100.0f, 0.01f);
  EXPECT_NEAR(rectMat->getFloat("_SliderY"), 50.0f, 0.01f);
  EXPECT_EQ(overlayObject->getComponent<Image>()->material, rectMat);
  EXPECT_NEAR(controller->Center().x, 600.0f, 0.01f);
}

TEST_F(GuideTest, WithoutATargetTheHoleOpensWiderThanTheScreen) {
  controller->Guide(canvas, button, GuideType::Circle, TranslateType::Direct, 1.0f);
  controller->Guide(canvas, nullptr, GuideType::Circle, TranslateType::Direct, 1.0f);
  // About 2828, the half diagonal of a square reaching 2000 units to each side.
  EXPECT_NEAR(circle->r, 2000.0f * std::sqrt(2.0f), 0.1f);
  EXPECT_NEAR(circleMat->getVector("_Center").x, 600.0f, 0.01f);  // left where it was
}

TEST_F(GuideTest, TheOverlayLetsTouchesThroughOnlyOnTheTarget) {
  EXPECT_FALSE(controller->isRaycastLocationValid(screenOf({0.0f, 0.0f}), nullptr));  // no target yet
  controller->Guide(canvas, button, GuideType::Circle, TranslateType::Direct, 1.0f);
  // False means the overlay does not take the touch, so it reaches what lies below.
  EXPECT_FALSE(controller->isRaycastLocationValid(screenOf({600.0f, -300.0f}), nullptr));
  EXPECT_FALSE(controller->isRaycastLocationValid(screenOf({690.0f, -260.0f}), nullptr));
  // This point is 110 from the centre, inside the circle of 111.8 but 10 past the button's edge.
  // The button's rectangle decides, not the visible hole.
  EXPECT_TRUE(controller->isRaycastLocationValid(screenOf({710.0f, -300.0f}), nullptr));
  EXPECT_TRUE(controller->isRaycastLocationValid(screenOf({0.0f, 0.0f}), nullptr));
}

TEST_F(GuideTest, ASlowGlideTakesItsTimeAndEndsExactlyOnTheTarget) {
  // A glide starts from the centre the material already holds, so it is set before the call; Guide
  // itself leaves it there and the frames move it.
  circleMat->setVector("_Center", {-400.0f, 200.0f, 0.0f, 0.0f});
  controller->Guide(canvas, button, GuideType::Circle, TranslateType::Slow, 0.5f);
  EXPECT_FLOAT_EQ(circleMat->getVector("_Center").x, -400.0f);
  int steps = 0;
  // The cap of 100 turns a glide that never ends into a failed count instead of a hang.
  while (circle->isMoving && steps < 100) {
    frames(1);
    ++steps;
  }
  EXPECT_EQ(steps, 30);
  const Vec4 end = circleMat->getVector("_Center");
  // Compared exactly: the glide has to finish on the centre itself, not on a value close to it.
  EXPECT_EQ(end, (Vec4{circle->center.x, circle->center.y, 0.0f, 0.0f}));
  EXPECT_NEAR(end.x, 600.0f, 0.01f);
  EXPECT_NEAR(end.y, -300.0f, 0.01f);
}

TEST_F(GuideTest, AScaledCircleShrinksTowardItsRadiusAndTheLastFrameWritesNothing) {
  controller->Guide(canvas, button, GuideType::Circle, 3.0f, 1.0f, TranslateType::Direct, 1.0f);
  // The hole starts at three times its radius, about 335.4, and closes in from there.
  EXPECT_NEAR(circleMat->getFloat("_Slider"), 3.0f * circle->r, 0.01f);
  float previous = circleMat->getFloat("_Slider");
  float lastWritten = previous;
  while (circle->isScaling) {
    frames(1);
    const float now = circleMat->getFloat("_Slider");
    EXPECT_LE(now, previous + 1e-3f);
    // The frame that clears isScaling writes no radius, so only values seen while the flag is
    // still up count as written.
    if (circle->isScaling) lastWritten = now;
    previous = now;
  }
  EXPECT_FLOAT_EQ(circleMat->getFloat("_Slider"), lastWritten);
  // The hole therefore stops a little wide, between 111.8 and about 123, and never gets its exact
  // radius.
  EXPECT_GT(lastWritten, circle->r);
  EXPECT_LT(lastWritten, circle->r * 1.1f);
}

TEST_F(GuideTest, ADirectGuideOpensWhileTimeIsFrozen) {
  Time::setTimeScale(0.0f);
  controller->Guide(canvas, button, GuideType::Circle, TranslateType::Direct, 1.0f);
  frames(1);
  EXPECT_NEAR(circleMat->getVector("_Center").x, 600.0f, 0.01f);
  EXPECT_NEAR(circleMat->getFloat("_Slider"), 111.8f, 0.05f);
}

TEST_F(GuideTest, TheGuidePanelHighlightsItsButtonBeforeTheFirstFrame) {
  auto* panel = overlayObject->addComponent<GuidePanel>();
  panel->canvas = canvas;
  panel->showBtn = button->gameObject();
  // The panel's fields are set after it was added, so it may read them only once this frame runs;
  // it finds the controller by itself.
  frames(1);
  EXPECT_EQ(panel->guideController.get(), controller);
  EXPECT_EQ(controller->target.get(), button);
  EXPECT_NEAR(circleMat->getVector("_Center").x, 600.0f, 0.01f);
}

TEST_F(GuideTest, AnOverlayWithoutAnImageSaysSo) {
  GameObject* bare = uiObject("Bare");
  bare->addComponent<GuideController>();
  // Logged as the component is added, with no frame run.
  EXPECT_TRUE(log.contains("mask 初始化失败!"));
}

TEST_F(GuideTest, LevelOneHidesTheOtherControlsOnTheFirstRunAndTheyBrake) {
  // Switched off first, so that finding it active later proves the panel turned it on.
  overlayObject->setActive(false);
  GameObject* panelObject = uiObject("InputPanel");
  GameObject* brake = uiObject("BrakeButton", panelObject->transform());
  brake->addComponent<SpeedUpBtn>()->moveEnum = Move::EnumisBraking;
  GameObject* cw = uiObject("RotateCWButton", panelObject->transform());
  GameObject* ccw = uiObject("RotateCCWButton", panelObject->transform());
  auto* levelOne = panelObject->addComponent<LevelOneInputPanel>();
  levelOne->BrakingBtn = brake;
  levelOne->RotatingCWBtn = cw;
  levelOne->RotatingCCWBtn = ccw;
  levelOne->GuidePanel = overlayObject;
  G::firstTimePlayLevelOne = true;
  frames(1);
  EXPECT_FALSE(brake->activeSelf());
  EXPECT_FALSE(cw->activeSelf());
  EXPECT_FALSE(ccw->activeSelf());
  EXPECT_TRUE(overlayObject->activeSelf());
  EXPECT_FALSE(G::firstTimePlayLevelOne);
  // No touch was made: hiding the brake button is what leaves braking on. The rotate buttons carry
  // no SpeedUpBtn and cannot be the cause.
  EXPECT_TRUE(G::IsBraking);
}

}  // namespace
