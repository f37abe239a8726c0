/*
 * Tests the way from SDL window coordinates to points on the 16:9 canvas, first as plain
 * arithmetic in both directions and then with mouse and finger events that pass through the input
 * queue. Window y runs down from the top and canvas y runs up from the bottom, so each mapping
 * flips y as well as taking off the bars.
 */
#include "app/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/input.h"

namespace {

TEST(SdlInputTest, WindowPointsMapIntoTheLetterboxedCanvas) {
  struct Case {
    const char* what;
    WindowCanvasMap map;
    float windowX, windowY;
    Vec2 screen;
  };
  // In a 1600 by 700 window the canvas is 1244 wide, leaving bars of (1600 - 1244) / 2 = 178 at
  // each side. In the 1000 by 1000 window it is 562 high with 219 above, so window y 100 becomes
  // 562 - (100 - 219) = 681, beyond the canvas and not clamped.
  const Case cases[] = {
      {"a 16:9 window: only y flips", {1280, 720, fitCanvas(1280, 720)}, 100.0f, 20.0f, {100.0f, 700.0f}},
      {"pillarbox: the left bar is cut off", {1600, 700, fitCanvas(1600, 700)}, 178.0f, 700.0f, {0.0f, 0.0f}},
      {"pillarbox: the canvas's top-right corner", {1600, 700, fitCanvas(1600, 700)}, 1422.0f, 0.0f, {1244.0f, 700.0f}},
      {"letterbox: the bar above lies above the screen",
       {1000, 1000, fitCanvas(1000, 1000)},
       500.0f,
       100.0f,
       {500.0f, 681.0f}},
      // A high-density display: the window's coordinates are half the target's pixels.
      {"double-density pillarbox", {800, 350, fitCanvas(1600, 700)}, 400.0f, 175.0f, {622.0f, 350.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 p = c.map.toScreen(c.windowX, c.windowY);
    EXPECT_FLOAT_EQ(p.x, c.screen.x);
    EXPECT_FLOAT_EQ(p.y, c.screen.y);
    // Mapping back must return the starting point, even for the point in the bar.
    const Vec2 back = c.map.toWindow(p);
    EXPECT_FLOAT_EQ(back.x, c.windowX);
    EXPECT_FLOAT_EQ(back.y, c.windowY);
  }
}

TEST(SdlInputTest, MouseAndFingerEventsArriveAtCanvasPoints) {
  Engine engine;
  const WindowCanvasMap map{1600, 700, fitCanvas(1600, 700)};
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 800;
  mouse.button.y = 350;
  ASSERT_TRUE(queueSdlInputEvent(mouse, map));
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 42;
  finger.tfinger.x = 0.25f;  // 400 px into the window, 222 into the canvas
  finger.tfinger.y = 0.5f;
  ASSERT_TRUE(queueSdlInputEvent(finger, map));
  engine.frame(1.0 / 60);
  const Pointer* mousePointer = Input::pointerById(0);
  ASSERT_NE(mousePointer, nullptr);
  EXPECT_FLOAT_EQ(mousePointer->position.x, 622.0f);
  EXPECT_FLOAT_EQ(mousePointer->position.y, 350.0f);
  ASSERT_EQ(Input::pointerCount(), 2);
  // The mouse has id 0, and the finger is whichever pointer isn't the mouse, so the order of the
  // list doesn't matter.
  const Pointer& touch = Input::pointer(0).id == 0 ? Input::pointer(1) : Input::pointer(0);
  EXPECT_FLOAT_EQ(touch.position.x, 222.0f);
  EXPECT_FLOAT_EQ(touch.position.y, 350.0f);
  // Both presses are released before the test ends, so neither is left held in the shared input
  // state.
  finger.type = SDL_FINGERUP;
  queueSdlInputEvent(finger, map);
  mouse.type = SDL_MOUSEBUTTONUP;
  queueSdlInputEvent(mouse, map);
  engine.frame(1.0 / 60);
  engine.frame(1.0 / 60);
}

}  // namespace
