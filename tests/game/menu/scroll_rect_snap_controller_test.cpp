/*
 * Checks a carousel that rests only on fixed snap positions, from the arithmetic of its positions
 * up to arrows, flicks and presses. The fixture builds a bare scroll view with a row of elements,
 * two arrows and two end markers, and rests the row on its first position. Tests then move the row
 * by an arrow, by a velocity or by setting its position, run frames, and compare its x with
 * snapPositions at currentCharacter. While lerping is set the controller glides the row; a held
 * pointer stops that until the release.
 */
#include "game/menu/scroll_rect_snap_controller.h"

#include "engine/core/input.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "tests/game/menu/menu_test_support.h"

namespace {

class SnapTest : public MenuTest {
 protected:
  // Plain pointers into the built tree, so copying this struct copies no objects.
  struct Carousel {
    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRectSnapController* snap = nullptr;
    GameObject* back = nullptr;
    GameObject* forward = nullptr;
    GameObject* start = nullptr;
    GameObject* end = nullptr;
    std::vector<GameObject*> elements;
  };

  Carousel build(float cell = 300.0f, int count = 7, float lerpingSpeed = 0.2f) {
    Carousel c;
    GameObject* canvas = uiObject("Canvas");
    GameObject* viewObject = uiObject("BikeScroll", canvas->transform());
    c.view = viewObject->addComponent<ScrollRect>();
    // Keeps the scroll view from pulling the row back to its own bounds, so resting places come
    // from the controller alone.
    c.view->movementType = ScrollMovementType::Unrestricted;
    GameObject* viewport = uiObject("Viewport", viewObject->transform());
    GameObject* contentObject = uiObject("Content", viewport->transform());
    c.content = contentObject->rectTransform();
    c.view->content = c.content;
    auto* grid = contentObject->addComponent<GridLayoutGroup>();
    grid->cellSize = {0.0f, 0.0f};
    for (int i = 0; i < count; ++i) c.elements.push_back(uiObject("Element", contentObject->transform()));
    c.back = uiObject("CarouselLeftButton", canvas->transform());
    c.back->addComponent<Image>();
    c.back->addComponent<Button>();
    c.forward = uiObject("CarouselRightButton", canvas->transform());
    c.forward->addComponent<Image>();
    c.forward->addComponent<Button>();
    c.start = uiObject("IndicatorStart", canvas->transform(), false);
    c.end = uiObject("IndicatorEnd", canvas->transform(), false);

    // Stays inactive until the fields are set and the set-up has run, so the controller does not
    // run with half of its values.
    contentObject->setActive(false);
    c.snap = contentObject->addComponent<ScrollRectSnapController>();
    c.snap->cellSizeX = cell;
    c.snap->cellSizeY = 400.0f;
    c.snap->lerpingSpeed = lerpingSpeed;
    c.snap->focusedElementScale = 1.2f;
    c.snap->unfocusedElementsScale = 0.8f;
    c.snap->useButtons = true;
    c.snap->useIndicators = true;
    c.snap->backwardButton = c.back;
    c.snap->forwardButton = c.forward;
    c.snap->indicatorStart = c.start;
    c.snap->indicatorEnd = c.end;
    // Scene data sets the fields before the component is created; here the creation
    // steps run again once they are set.
    c.snap->setUpCarousel();
    contentObject->setActive(true);
    // Puts the row exactly on the first snap position, so tests begin with element 0 at rest in
    // the middle.
    c.content->setLocalPosition({ScrollRectSnapController::kFirstSnapX, ScrollRectSnapController::kSnapY, 0.0f});
    return c;
  }

  static float x(const Carousel& c) { return c.content->localPosition().x; }
  static float scaleOf(const Carousel& c, int i) {
    return c.elements[static_cast<std::size_t>(i)]->transform()->localScale().x;
  }
};

// Position i is -615 - 300 * i, so the seventh is -615 - 1800 = -2415. Half of the 300 pitch gives
// the 150 of the window check.
TEST_F(SnapTest, SnapPositionsStepByOneCellAndWindowsHalfAPitchEachSide) {
  Carousel c = build(300.0f);
  EXPECT_EQ(c.snap->snapPositions,
            (std::vector<float>{-615.0f, -915.0f, -1215.0f, -1515.0f, -1815.0f, -2115.0f, -2415.0f}));
  EXPECT_FLOAT_EQ(c.snap->currentCharCheckTemp, 150.0f);
  EXPECT_EQ(c.view->vertical, false);
  EXPECT_EQ(c.view->horizontal, true);
  auto* viewRect = c.view->rectTransform();
  EXPECT_FLOAT_EQ(viewRect->size().x, 300.0f);
  struct Case {
    float x;
    int index;
  };
  // The near edge belongs to the window: -615 + 150 = -465 gives 0, and -464.9 is already outside
  // with -1. On the far side -765.5 still gives 0 and -766 gives 1. Past the last window the
  // answer is -1 again.
  for (Case k : {Case{-615.0f, 0}, Case{-465.0f, 0}, Case{-464.9f, -1}, Case{-765.5f, 0}, Case{-766.0f, 1},
                 Case{-2415.0f, 6}, Case{-2565.0f, 6}, Case{-2566.0f, -1}}) {
    EXPECT_EQ(c.snap->windowIndex(k.x), k.index) << k.x;
  }
}

TEST_F(SnapTest, ElementsShrinkWithTheirDistanceFromTheCentre) {
  Carousel c = build(400.0f);
  struct Case {
    float distance;
    float scale;
  };
  // The scale falls evenly from 1.2 to 0.8 over one cell of 400: at 100 it is 1.2 - 0.4 * 100 /
  // 400 = 1.1. Beyond one cell it stays at 0.8.
  for (Case k : {Case{0.0f, 1.2f}, Case{100.0f, 1.1f}, Case{200.0f, 1.0f}, Case{400.0f, 0.8f}, Case{600.0f, 0.8f}}) {
    EXPECT_NEAR(c.snap->scaleAt(k.distance), k.scale, 1e-5f) << k.distance;
  }
  // With the row 100 to the left, element 0 is 100 from the middle and element 1 is 400 - 100 =
  // 300 from it, hence 1.1 and 0.9.
  c.content->setLocalPosition({-615.0f - 100.0f, 265.0f, 0.0f});
  c.snap->lerpingSpeed = 0.0f;  // hold the row where it is
  c.snap->lerping = true;
  frames(1);
  EXPECT_NEAR(scaleOf(c, 0), 1.1f, 1e-5f);
  EXPECT_NEAR(scaleOf(c, 1), 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(scaleOf(c, 2), 1.0f);  // further away: not scaled
}

TEST_F(SnapTest, AtTheFirstElementTheBackArrowIsDimmedAndTheStartMarkerShown) {
  Carousel c = build();
  frames(1);
  EXPECT_FLOAT_EQ(c.back->getComponent<Image>()->color.a, 0.3f);
  EXPECT_FALSE(c.back->getComponent<Button>()->interactable);
  EXPECT_TRUE(c.start->activeSelf());
  EXPECT_FLOAT_EQ(c.forward->getComponent<Image>()->color.a, 1.0f);
  EXPECT_FALSE(c.end->activeSelf());
  // The press is logged even at the first element, but the index does not go below 0.
  c.snap->BackwardButtonPressed();
  frames(1);
  EXPECT_EQ(c.snap->currentCharacter, 0);
  EXPECT_TRUE(log.contains("向左滑动"));
}

TEST_F(SnapTest, TwoForwardPressesWithin04sMoveOneCell) {
  Carousel c = build();
  frames(1);
  c.snap->ForwardButtonPressed();
  frames(3);
  // Three frames after the first press, well inside the wait. Both presses are logged but only the
  // first moves the row: it rests at -915, not -1215.
  c.snap->ForwardButtonPressed();
  EXPECT_EQ(log.count("向右滑动"), 2);
  seconds(1.0);
  EXPECT_EQ(c.snap->currentCharacter, 1);
  EXPECT_FLOAT_EQ(x(c), -915.0f);
  EXPECT_FALSE(c.snap->lerping);
  EXPECT_FLOAT_EQ(c.back->getComponent<Image>()->color.a, 1.0f);
  c.snap->ForwardButtonPressed();
  seconds(1.0);
  EXPECT_FLOAT_EQ(x(c), -1215.0f);
}

TEST_F(SnapTest, AtTheLastElementTheForwardArrowLocksAndTheEndMarkerShows) {
  // With two elements a single forward move reaches the end.
  Carousel c = build(300.0f, 2);
  frames(1);
  c.snap->ForwardButtonPressed();
  seconds(1.0);
  EXPECT_FLOAT_EQ(x(c), -915.0f);
  EXPECT_TRUE(c.end->activeSelf());
  EXPECT_FALSE(c.forward->getComponent<Button>()->interactable);
  EXPECT_FALSE(c.start->activeSelf());
}

TEST_F(SnapTest, AFastReleaseSnapsOnlyOnceTheRowIsSlow) {
  Carousel c = build();
  frames(1);
  c.content->setLocalPosition({-700.0f, 265.0f, 0.0f});
  c.view->velocity = {-1500.0f, 0.0f};  // a flick to the left
  frames(1);
  EXPECT_FALSE(c.snap->lerping);
  // The row must not start to snap at speeds of 100 or more; the loop lets the flick run down
  // frame by frame and checks this on the way.
  while (std::abs(c.view->velocity.x) >= 100.0f) {
    ASSERT_FALSE(c.snap->lerping);
    frames(1);
  }
  frames(1);
  EXPECT_TRUE(c.snap->lerping);
  seconds(1.5);
  EXPECT_FALSE(c.snap->lerping);
  EXPECT_EQ(c.snap->windowIndex(x(c)), c.snap->currentCharacter);
  EXPECT_FLOAT_EQ(x(c), c.snap->snapPositions[static_cast<std::size_t>(c.snap->currentCharacter)]);
  // The flick has to carry the row out of the first window, so it must not spring back to where it
  // started.
  EXPECT_GT(c.snap->currentCharacter, 0);
}

TEST_F(SnapTest, APressAnywhereStopsAGlideAndTheRowSnapsAfterTheRelease) {
  // A low gliding speed, so that the row is still moving when the press comes 0.45 s later.
  Carousel c = build(300.0f, 7, 0.05f);
  frames(1);
  c.snap->ForwardButtonPressed();
  seconds(0.45);  // past the arrow wait, still gliding
  ASSERT_TRUE(c.snap->lerping);
  Input::queuePointerDown(1, {100.0f, 100.0f});
  frames(1);
  // Read after the frame that takes in the press, so the row is compared with the place where it
  // was stopped.
  const float held = x(c);
  frames(10);
  EXPECT_FLOAT_EQ(x(c), held);
  EXPECT_TRUE(c.snap->holdingRect);
  Input::queuePointerUp(1, {100.0f, 100.0f});
  frames(1);
  EXPECT_FALSE(c.snap->holdingRect);
  seconds(3.0);
  // Which element it rests on is left open; what counts is that x lies exactly on that element's
  // position.
  EXPECT_FLOAT_EQ(x(c), c.snap->snapPositions[static_cast<std::size_t>(c.snap->currentCharacter)]);
}

}  // namespace
