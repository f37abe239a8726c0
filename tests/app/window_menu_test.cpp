// The menu's bike carousel in a real window: a mouse drag and a finger drag reach the
// scroll view through SDL's events, and the row snaps to a bike further on.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/sdl_input.h"
#include "app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/scroll_rect_snap_controller.h"
#include "tests/app/window_test_support.h"

namespace {

SDL_Window* gameWindow() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

// The centre of the object `name` in window coordinates (origin top-left).
SDL_Point windowCentreOf(const char* name) {
  GameObject* o = GameObject::find(name);
  if (o == nullptr) return {-1, -1};
  WindowCanvasMap map;
  SDL_Window* window = gameWindow();
  SDL_GetWindowSize(window, &map.windowWidth, &map.windowHeight);
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
  map.canvas = fitCanvas(w, h);
  std::array<Vec3, 4> corners{};
  static_cast<RectTransform*>(o->transform())->getWorldCorners(corners);
  const Vec2 p = map.toWindow({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

enum class Phase { Down, Move, Up };

void pushMouse(SDL_Point p, Phase phase) {
  SDL_Event e{};
  if (phase == Phase::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.x = p.x;
    e.motion.y = p.y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.type = phase == Phase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = phase == Phase::Down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = p.x;
    e.button.y = p.y;
  }
  SDL_PushEvent(&e);
}

void pushFinger(SDL_Point p, Phase phase) {
  SDL_Window* window = gameWindow();
  int w = 1;
  int h = 1;
  SDL_GetWindowSize(window, &w, &h);
  SDL_Event e{};
  e.type = phase == Phase::Down ? SDL_FINGERDOWN : phase == Phase::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.fingerId = 5;
  e.tfinger.x = static_cast<float>(p.x) / static_cast<float>(w);
  e.tfinger.y = static_cast<float>(p.y) / static_cast<float>(h);
  SDL_PushEvent(&e);
}

class WindowMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run the tests under xvfb-run)";
  }

  // Opens the menu in a window on a new store, drags the carousel 300 window pixels to
  // the left over 0.4 s with `push`, and returns the element in focus once it rests.
  int dragCarousel(const std::function<void(SDL_Point, Phase)>& push) {
    const auto store =
        std::filesystem::temp_directory_path() / ("bikegame-window-menu-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(store);
    RunOptions options;
    options.scene = "Main";
    options.store = store;
    options.followWindowFocus = false;  // other tests' windows take the focus
    SDL_Point start{};
    double began = -1.0;
    int step = 0;
    int focus = -1;
    [[maybe_unused]] IgnoreLeaksOfTheWindowLibraries ignoreLeaks;
    const int exitCode = runWindowed(options, [&] {
      GameObject* content = GameObject::find("Content");
      if (content == nullptr) return true;  // still loading
      const double now = Time::unscaledTime();
      if (began < 0.0) {
        began = now + 0.3;  // the menu has slid in
        return true;
      }
      const double t = now - began;
      if (t < 0.0) return true;
      if (step == 0) {
        start = windowCentreOf("BikeScroll");
        push(start, Phase::Down);
        ++step;
      } else if (step <= 8 && t >= 0.05 * step) {
        push({start.x - 300 * step / 8, start.y}, Phase::Move);
        ++step;
      } else if (step == 9 && t >= 0.5) {
        push({start.x - 300, start.y}, Phase::Up);
        ++step;
      } else if (step == 10 && t >= 3.0) {
        auto* snap = content->getComponent<ScrollRectSnapController>();
        if (!snap->lerping) focus = snap->currentCharacter;
        return false;
      }
      return true;
    });
    EXPECT_EQ(exitCode, 0);
    std::filesystem::remove(store);
    return focus;
  }
};

TEST_F(WindowMenuTest, AMouseDragMovesTheCarouselOnAndItSnaps) { EXPECT_GE(dragCarousel(pushMouse), 1); }

TEST_F(WindowMenuTest, AFingerDragMovesTheCarouselOnAndItSnaps) { EXPECT_GE(dragCarousel(pushFinger), 1); }

}  // namespace
