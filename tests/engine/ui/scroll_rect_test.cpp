/*
 * Drives a scroll view with queued pointer input and fixed frame steps, and checks how its content
 * follows, glides, springs back and maps to a normalized position; a last test checks grid cell
 * placement. The fixture builds the scene and runs one frame before a test body starts. Input is
 * queued first and takes effect in the next frame, so tests step the engine between acting and
 * reading. The canvas scale is 1, so a pointer pixel equals a canvas unit.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "ui_test_scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct ScrollFixture {
  // Declared first so that the engine exists before the constructor body builds the scene. The two
  // pointers below refer to scene objects and own nothing.
  Engine engine;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;

  explicit ScrollFixture(ScrollMovementType type) {
    Canvas* canvas = uitest::makeCanvas();
    GameObject::create("EventSystem")->addComponent<EventSystem>();
    // A 400 x 200 view at the screen centre; content 2000 wide, its left edge at the
    // view's left edge.
    RectTransform* view = uitest::makeRect("Scroll", canvas->transform(), {}, {400, 200});
    view->gameObject()->addComponent<Image>();
    content = uitest::makeRect("Content", view, {}, {2000, 200});
    // Anchor and pivot both sit at the middle of a left edge, so an anchored x of 0 lines up the
    // left edges and -1600 (400 - 2000) lines up the right ones.
    content->setAnchorMin({0, 0.5f});
    content->setAnchorMax({0, 0.5f});
    content->setPivot({0, 0.5f});
    content->setAnchoredPosition({});
    scroll = view->gameObject()->addComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = type;
    engine.frame(kFrame);
  }

  // Drags from x0 to x1 (screen pixels, at the view's height) in `steps` frames.
  void drag(float x0, float x1, int steps, bool release = true) {
    Input::queuePointerDown(1, {x0, 540});
    engine.frame(kFrame);
    // The pointer moves by equal steps, one per frame: 1100 to 900 in 10 steps is 20 pixels a
    // frame. The last step lands exactly on x1.
    for (int i = 1; i <= steps; ++i) {
      Input::queuePointerMove(1, {x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps), 540});
      engine.frame(kFrame);
    }
    // With release false the pointer stays down after the last move.
    if (release) {
      Input::queuePointerUp(1, {x1, 540});
      engine.frame(kFrame);
    }
  }
};

TEST(ScrollRectTest, DragMovesContentAndInertiaCarriesItOnWhileSlowing) {
  ScrollFixture f(ScrollMovementType::Unrestricted);
  f.drag(1100, 900, 10);
  const float released = f.content->anchoredPosition().x;
  EXPECT_LT(released, -150.0f);  // followed the pointer to the left
  EXPECT_LT(f.scroll->velocity.x, -100.0f);
  // Exactly zero, because the fixture turns vertical scrolling off.
  EXPECT_EQ(f.scroll->velocity.y, 0.0f);

  float previousSpeed = std::fabs(f.scroll->velocity.x);
  float previousX = released;
  for (int i = 0; i < 30; ++i) {
    f.engine.frame(kFrame);
    const float speed = std::fabs(f.scroll->velocity.x);
    // Speed must fall on every frame while the content still moves left.
    EXPECT_LT(speed, previousSpeed);
    EXPECT_LT(f.content->anchoredPosition().x, previousX);
    previousSpeed = speed;
    previousX = f.content->anchoredPosition().x;
  }
  // Ten more seconds of frames: the glide has to end at exactly zero, not just come close to it.
  f.engine.runFrames(600, kFrame);
  EXPECT_EQ(f.scroll->velocity.x, 0.0f);
}

TEST(ScrollRectTest, WritingVelocityStopsOrStartsTheGlide) {
  ScrollFixture f(ScrollMovementType::Unrestricted);
  // At 600 units a second one frame covers about 10 units, so the bound of 5 leaves room for
  // slowing.
  f.scroll->velocity = {-600.0f, 0.0f};
  f.engine.frame(kFrame);
  const float moved = f.content->anchoredPosition().x;
  EXPECT_LT(moved, -5.0f);
  f.scroll->velocity = {};
  f.engine.runFrames(5, kFrame);
  EXPECT_FLOAT_EQ(f.content->anchoredPosition().x, moved);
}

TEST(ScrollRectTest, ElasticContentSpringsBackInsideTheView) {
  ScrollFixture f(ScrollMovementType::Elastic);
  f.drag(900, 1100, 10);  // pulls the left edge into the view
  EXPECT_GT(f.content->anchoredPosition().x, 10.0f);
  EXPECT_LT(f.content->anchoredPosition().x, 200.0f);  // rubber band: less than the pointer moved
  // Two seconds is the time allowed for the spring to settle within one unit of the edge.
  f.engine.runFrames(120, kFrame);
  EXPECT_NEAR(f.content->anchoredPosition().x, 0.0f, 1.0f);
  EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 0.0f, 1e-2f);
}

TEST(ScrollRectTest, NormalizedPositionSpansTheContent) {
  ScrollFixture f(ScrollMovementType::Clamped);
  // The scrollable range is 2000 - 400 = 1600, so 1 maps to -1600 and 0.25 to -400. The setter
  // acts at once, with no frame run.
  f.scroll->setHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(f.content->anchoredPosition().x, -1600.0f, 1e-2f);
  f.scroll->setHorizontalNormalizedPosition(0.25f);
  EXPECT_NEAR(f.content->anchoredPosition().x, -400.0f, 1e-2f);
  EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST(ScrollRectTest, DragOnAButtonInsideTheViewCancelsItsClick) {
  ScrollFixture f(ScrollMovementType::Unrestricted);
  RectTransform* cell = uitest::makeRect("Cell", f.content, {150, 0}, {100, 100});
  cell->gameObject()->addComponent<Image>();
  auto* button = cell->gameObject()->addComponent<Button>();
  int clicks = 0;
  button->addListener([&] { ++clicks; });
  f.engine.frame(kFrame);
  const float cellX = cell->position().x;
  // The 40 pixel drag is less than half the cell's width of 100, so the pointer is still over the
  // button on release. The click is lost to the drag, not to leaving the button.
  f.drag(cellX, cellX - 40.0f, 4);
  EXPECT_EQ(clicks, 0);
  EXPECT_LT(f.content->anchoredPosition().x, -20.0f);
}

TEST(GridLayoutGroupTest, OneRowOfCellsWithSpacing) {
  Engine engine;
  Canvas* canvas = uitest::makeCanvas();
  RectTransform* content = uitest::makeRect("Content", canvas->transform(), {}, {1000, 300});
  // The 10 x 10 starting size is there to be overwritten by the grid's cell size.
  for (int i = 0; i < 3; ++i) uitest::makeRect("Cell" + std::to_string(i), content, {}, {10, 10});
  auto* grid = content->gameObject()->addComponent<GridLayoutGroup>();
  grid->cellSize = {300, 280};
  grid->spacing = {20, 0};
  grid->constraint = GridConstraint::FixedRowCount;
  grid->constraintCount = 1;
  // Called directly, so the result does not depend on a frame. The centres come out at x = -350,
  // -30 and 290, and y = 10 puts the row against the top edge.
  grid->layout();
  int columns = 0;
  int rows = 0;
  grid->gridSize(columns, rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 1);
  for (int i = 0; i < 3; ++i) {
    auto* cell = static_cast<RectTransform*>(content->child(i));
    EXPECT_EQ(cell->size(), (Vec2{300, 280}));
    // Cell centres from the content's left edge (-500), one pitch of 320 apart.
    EXPECT_NEAR(cell->localPosition().x, -500.0f + 150.0f + 320.0f * static_cast<float>(i), 1e-3f);
    EXPECT_NEAR(cell->localPosition().y, 150.0f - 140.0f, 1e-3f);
  }
}

}  // namespace
