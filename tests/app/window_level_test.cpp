// A level in a real window: the keyboard, the mouse and several fingers reach the
// on-screen buttons through SDL's events, the window's event loop and the event system.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/sdl_input.h"
#include "app/window_runner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/level/level_screens.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"
#include "tests/app/window_test_support.h"

namespace {

using G = GlobalValuesManager;

// The button's centre in SDL window coordinates (origin top-left).
SDL_Point centreOf(const char* name) {
  // Sends back a point outside the window when the object is not found, so the press that uses it
  // lands on no button and the test's later check fails instead of a null pointer being read.
  GameObject* o = GameObject::find(name);
  if (o == nullptr) return {-1, -1};
  std::array<Vec3, 4> corners{};
  static_cast<RectTransform*>(o->transform())->getWorldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the rectangle.
  const float x = (corners[0].x + corners[2].x) * 0.5f;
  const float y = (corners[0].y + corners[2].y) * 0.5f;
  // World y grows upwards and SDL's y downwards, hence the flip: on a canvas 720 high, y 100
  // becomes 620. No bars are accounted for, so this holds only while the canvas fills the window;
  // after a resize use windowCentreOf.
  return {static_cast<int>(x), static_cast<int>(Input::screenSize().y - y)};
}

void pushMouse(SDL_Point p, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = p.x;
  e.button.y = p.y;
  // SDL copies the event into its queue, so the local may go out of scope. The game sees it only
  // when the window's event loop next polls, which is why results are read in a later step.
  SDL_PushEvent(&e);
}

void pushFinger(SDL_FingerID finger, SDL_Point p, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.fingerId = finger;
  // SDL gives touch positions as fractions of the window, not pixels: x 320 on a width of 1280 is
  // sent as 0.25.
  e.tfinger.x = static_cast<float>(p.x) / Input::screenSize().x;
  e.tfinger.y = static_cast<float>(p.y) / Input::screenSize().y;
  SDL_PushEvent(&e);
}

// The game's window (the runner makes one).
SDL_Window* gameWindow() {
  // The runner does not hand its window out, so ids 1 to 63 are tried and the first live window is
  // taken. This relies on the game's window being the only one open.
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

// How the game's window maps onto its canvas now.
WindowCanvasMap currentCanvasMap() {
  WindowCanvasMap map;
  SDL_Window* window = gameWindow();
  SDL_GetWindowSize(window, &map.windowWidth, &map.windowHeight);
  int w = 0;
  int h = 0;
  // The renderer's output is measured in pixels and can differ from the window size on a
  // high-density display, so the map needs both. They are read afresh on each call, which lets a
  // resize show up.
  SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
  map.canvas = fitCanvas(w, h);
  return map;
}

// The button's centre in window coordinates of a letterboxed or pillarboxed window.
SDL_Point windowCentreOf(const char* name) {
  GameObject* o = GameObject::find(name);
  if (o == nullptr) return {-1, -1};
  std::array<Vec3, 4> corners{};
  static_cast<RectTransform*>(o->transform())->getWorldCorners(corners);
  const Vec2 p =
      currentCanvasMap().toWindow({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

// One step of a scripted session: runs at or after `at` seconds of game time, once.
struct Step {
  // Steps must be listed in rising order of time, because only the next one is ever looked at.
  double at;
  std::function<void()> act;
};

// Runs level 3 in a window on a new store and plays `steps`; ends after the last one.
void playLevel(const std::vector<Step>& steps) {
  const auto store =
      std::filesystem::temp_directory_path() / ("bikegame-window-level-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(store);
  RunOptions options;
  options.level = 3;
  options.store = store;
  options.followWindowFocus = false;  // other tests' windows take the focus
  std::size_t next = 0;
  int framesAfterLast = 0;
  [[maybe_unused]] IgnoreLeaksOfTheWindowLibraries ignoreLeaks;
  const int exitCode = runWindowed(options, [&] {
    if (GameObject::find("AccelerateButton") == nullptr) return true;  // still loading
    if (next < steps.size()) {
      // At most one step runs per frame, so two steps that are both overdue still run in order on
      // separate frames. The unscaled clock keeps the script moving while a pause holds the game's
      // own time still.
      if (Time::unscaledTime() >= steps[next].at) steps[next++].act();
      return true;
    }
    // Gives two more frames after the one that follows the last step, then ends the run on the
    // third count.
    return ++framesAfterLast < 3;  // let the last events reach the game
  });
  EXPECT_EQ(exitCode, 0);
  std::filesystem::remove(store);
}

class WindowLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run the tests under xvfb-run)";
  }
};

TEST_F(WindowLevelTest, TheRightArrowHoldsTheAcceleratorAndTheBikeRidesOff) {
  float startX = 0.0f;
  float rodeTo = 0.0f;
  bool heldWhilePressed = false;
  auto bikeX = [] {
    // A bike that is not found reads as 0 at both ends, so the distance comes out as 0 and the
    // test fails.
    GameObject* o = GameObject::find("BikeAndCharacter/Bike");
    return o != nullptr ? o->getComponent<Bike>()->BodyPosition().x : 0.0f;
  };
  playLevel({
      {0.5,
       [&] {
         startX = bikeX();
         pushKey(SDLK_RIGHT, true);
       }},
      {2.0,
       [&] {
         // Sampled 1.5 s after the press with the key still down; the bike has to cover more than
         // 5 units in that time.
         heldWhilePressed = G::isSpeedUp;
         rodeTo = bikeX();
         pushKey(SDLK_RIGHT, false);
       }},
      {2.2, [] {}},
  });
  EXPECT_TRUE(heldWhilePressed);
  EXPECT_GT(rodeTo - startX, 5.0f);
  // Checked after the run: the empty step at 2.2 keeps frames coming so that the release queued at
  // 2.0 has been handled.
  EXPECT_FALSE(G::isSpeedUp);
}

TEST_F(WindowLevelTest, TwoFingersHoldTwoButtonsAtOnce) {
  bool both = false;
  bool released = false;
  // The finger ids are arbitrary but must differ, and each release must repeat the id of its
  // press. Finger 9 goes down and up while finger 7 stays on the brake, so the holds overlap.
  playLevel({
      {0.5, [] { pushFinger(7, centreOf("BrakeButton"), true); }},
      {0.6, [] { pushFinger(9, centreOf("RotateCWButton"), true); }},
      {0.8,
       [&] {
         both = G::IsBraking && G::IsRotatingCW;
         pushFinger(9, centreOf("RotateCWButton"), false);
       }},
      {0.9, [] { pushFinger(7, centreOf("BrakeButton"), false); }},
      {1.0, [&] { released = !G::IsBraking && !G::IsRotatingCW; }},
  });
  EXPECT_TRUE(both);
  EXPECT_TRUE(released);
}

TEST_F(WindowLevelTest, AMouseClickOnPauseOpensThePauseScreen) {
  LevelScreen shown = LevelScreen::None;
  // Press and release are separate steps, so they reach the button on different frames. The screen
  // is read about a second later, once it has had time to open.
  playLevel({
      {0.5, [] { pushMouse(centreOf("PauseButton"), true); }},
      {0.55, [] { pushMouse(centreOf("PauseButton"), false); }},
      {1.5, [&] { shown = describeLevelScreens().screen; }},
  });
  EXPECT_EQ(shown, LevelScreen::Pause);
}

TEST_F(WindowLevelTest, AResizedWindowKeepsTheSixteenByNineCanvasAndItsButtons) {
  Vec2 pillarboxed{};
  Vec2 letterboxed{};
  LevelScreen shown = LevelScreen::None;
  playLevel({
      {0.3, [] { SDL_SetWindowSize(gameWindow(), 1600, 700); }},
      {0.6,
       [&] {
         // Read 0.3 s after the resize, so the event loop has had time to fit the canvas to the
         // new window.
         pillarboxed = Input::screenSize();
         // The pause button sits inside the pillarboxed canvas, not where an unmapped
         // window point would put it.
         pushMouse(windowCentreOf("PauseButton"), true);
       }},
      {0.65, [] { pushMouse(windowCentreOf("PauseButton"), false); }},
      {1.6, [&] { shown = describeLevelScreens().screen; }},
      {1.7, [] { SDL_SetWindowSize(gameWindow(), 900, 900); }},
      {2.0, [&] { letterboxed = Input::screenSize(); }},
  });
  // 700 high allows 700 * 16 / 9 = 1244.4 across, cut to 1244 whole pixels, which leaves 356 of
  // the 1600 for the side bars.
  EXPECT_EQ(pillarboxed.x, 1244.0f);
  EXPECT_EQ(pillarboxed.y, 700.0f);
  EXPECT_EQ(shown, LevelScreen::Pause);
  EXPECT_EQ(letterboxed.x, 900.0f);
  // Here the width is the limit: 900 * 9 / 16 = 506.25, cut to 506.
  EXPECT_EQ(letterboxed.y, 506.0f);
}

TEST_F(WindowLevelTest, FElevenTogglesDesktopFullscreen) {
  Uint32 during = 0;
  Uint32 after = 0;
  playLevel({
      {0.3, [] { pushKey(SDLK_F11, true); }},
      {0.35, [] { pushKey(SDLK_F11, false); }},
      {0.6,
       [&] {
         during = SDL_GetWindowFlags(gameWindow());
         pushKey(SDLK_F11, true);
       }},
      {0.65, [] { pushKey(SDLK_F11, false); }},
      {0.9, [&] { after = SDL_GetWindowFlags(gameWindow()); }},
  });
  // The desktop fullscreen flag is made of more than one bit and shares one with ordinary
  // fullscreen, so the whole mask is compared rather than tested for non-zero.
  EXPECT_EQ(during & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  EXPECT_EQ(after & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

TEST_F(WindowLevelTest, AMouseClickOnTheLoseScreensHomeOpensTheMenu) {
  const auto store =
      std::filesystem::temp_directory_path() / ("bikegame-window-home-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(store);
  // playLevel sets its own options and takes no scripted input, so this test drives the window
  // with its own step counter.
  RunOptions options;
  options.level = 3;
  options.store = store;
  options.followWindowFocus = false;  // other tests' windows take the focus
  options.input = "accelerate@0-4,ccw@1-4";  // loops the bike over onto the rider's head
  LevelScreen before = LevelScreen::None;
  std::string sceneAfter;
  int step = 0;
  [[maybe_unused]] IgnoreLeaksOfTheWindowLibraries ignoreLeaks;
  const int exitCode = runWindowed(options, [&] {
    const double t = Time::unscaledTime();
    // The full path picks the lose screen's button, since the pause screen has a HomeButton too.
    const char* home = "LevelCanvas/LoseScreen/bk/HomeButton";
    // The scripted riding ends at 4 s; the wait until 6 leaves time for the crash to bring up the
    // lose screen.
    if (step == 0 && t >= 6.0) {
      before = describeLevelScreens().screen;
      pushMouse(windowCentreOf(home), true);
      ++step;
    } else if (step == 1 && t >= 6.05) {
      pushMouse(windowCentreOf(home), false);
      ++step;
    } else if (step == 2 && t >= 7.0) {
      // Read almost a second after the release, to let the change of scene finish before the run
      // is ended.
      sceneAfter = SceneManager::activeSceneName();
      return false;
    }
    return t < 20.0;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(before, LevelScreen::Lose);
  EXPECT_EQ(sceneAfter, "Main");
  std::filesystem::remove(store);
}

}  // namespace
