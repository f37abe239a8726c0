// Keyboard menus, Escape and the pause on leaving the window, in a real window: SDL's
// key and window events travel the window's event loop, the engine's input, the event
// system's navigation and the game's screens.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/level/level_screens.h"
#include "game/state/global_values_manager.h"
#include "tests/app/window_test_support.h"

namespace {

void pushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

const char* focusedName() {
  const Button* b = EventSystem::focusedButton();
  return b != nullptr ? b->gameObject()->name().c_str() : "";
}

// One step of a scripted session: runs once, at or after `at` seconds of real time since
// the scene `scene` was first seen.
struct Step {
  double at;
  std::function<void()> act;
};

// Runs `options` in a window and plays `steps` from the moment `scene` is active; ends
// two frames after the last step (or when the game quits). Returns the exit code.
int play(RunOptions options, const std::string& scene, const std::vector<Step>& steps) {
  std::size_t next = 0;
  double began = -1.0;
  int after = 0;
  [[maybe_unused]] IgnoreLeaksOfTheWindowLibraries ignoreLeaks;
  return runWindowed(options, [&] {
    if (began < 0.0) {
      if (SceneManager::activeSceneName() != scene) return true;
      began = Time::unscaledTime();
    }
    const double t = Time::unscaledTime() - began;
    if (next < steps.size()) {
      if (t >= steps[next].at) steps[next++].act();
      return t < 30.0;
    }
    return ++after < 3;
  });
}

std::filesystem::path storeFor(const char* what) {
  return std::filesystem::temp_directory_path() /
         ("bikegame-window-nav-" + std::string(what) + "-" + std::to_string(getpid()) + ".db");
}

class WindowNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run the tests under xvfb-run)";
  }
};

// Other tests' windows on the same display may take the focus too (there is no window
// manager to keep it), so this test asserts only what follows the focus loss it sends.
TEST_F(WindowNavigationTest, LosingTheWindowsFocusDuringARidePausesIt) {
  RunOptions options;
  options.level = 3;
  options.store = storeFor("focus");
  std::filesystem::remove(*options.store);
  LevelScreen after = LevelScreen::None;
  float remainAtLoss = 0.0f;
  const int exit = play(options, "Level3", {
      {0.6, [&] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }},
      {0.7, [&] { remainAtLoss = GlobalValuesManager::remainTime; }},
      {2.0, [&] { after = describeLevelScreens().screen; }},
  });
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(after, LevelScreen::Pause);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_GT(GlobalValuesManager::remainTime, remainAtLoss - 0.6f);  // frozen 0.5 s after, as the button does
  std::filesystem::remove(*options.store);
}

TEST_F(WindowNavigationTest, EscapePausesAndResumesAndTheArrowsAndSpaceWorkThePauseScreen) {
  RunOptions options;
  options.level = 3;
  options.store = storeFor("escape");
  options.followWindowFocus = false;  // other tests' windows take the focus
  std::filesystem::remove(*options.store);
  std::vector<LevelScreen> screens;
  std::vector<std::string> focus;
  auto look = [&] {
    screens.push_back(describeLevelScreens().screen);
    focus.emplace_back(focusedName());
  };
  std::string sceneAfter;
  const int exit = play(options, "Level3", {
      {0.3, [] { pushKey(SDLK_ESCAPE, true); }},
      {0.35, [] { pushKey(SDLK_ESCAPE, false); }},
      {1.2, look},  // paused, the ring on Resume
      {1.3, [] { pushKey(SDLK_ESCAPE, true); }},
      {1.35, [] { pushKey(SDLK_ESCAPE, false); }},
      {1.8, look},  // riding again
      {1.9, [] { pushKey(SDLK_ESCAPE, true); }},
      {1.95, [] { pushKey(SDLK_ESCAPE, false); }},
      {2.8, [] { pushKey(SDLK_DOWN, true); }},
      {2.85, [] { pushKey(SDLK_DOWN, false); }},
      {2.9, [] { pushKey(SDLK_RIGHT, true); }},
      {2.95, [] { pushKey(SDLK_RIGHT, false); }},
      {3.0, look},  // on Home; Right held no accelerator meanwhile
      {3.1, [] { pushKey(SDLK_SPACE, true); }},
      {3.15, [] { pushKey(SDLK_SPACE, false); }},
      {3.8, [&] { sceneAfter = SceneManager::activeSceneName(); }},
  });
  EXPECT_EQ(exit, 0);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[0], LevelScreen::Pause);
  EXPECT_EQ(focus[0], "ResumeButton");
  EXPECT_EQ(screens[1], LevelScreen::None);
  EXPECT_EQ(screens[2], LevelScreen::Pause);
  EXPECT_EQ(focus[2], "HomeButton");
  EXPECT_EQ(sceneAfter, "Main");
  std::filesystem::remove(*options.store);
}

TEST_F(WindowNavigationTest, EscapeInTheMainMenuAsksAndQuitYesEndsTheGameWithTheStoreSaved) {
  RunOptions options;
  options.scene = "Main";
  options.store = storeFor("quit");
  options.followWindowFocus = false;
  options.screenshot = std::filesystem::temp_directory_path() / ("bikegame-quit-box-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(*options.store);
  bool boxShown = false;
  std::string focusInBox;
  const Uint64 started = SDL_GetTicks64();
  const int exit = play(options, "Main", {
      {0.8, [] { pushKey(SDLK_ESCAPE, true); }},
      {0.85, [] { pushKey(SDLK_ESCAPE, false); }},
      {1.2, [&] {
         const GameObject* box = GameObject::find("QuitBox");
         boxShown = box != nullptr && box->activeInHierarchy();
         focusInBox = focusedName();
       }},
      {1.3, [] { pushKey(SDLK_LEFT, true); }},
      {1.35, [] { pushKey(SDLK_LEFT, false); }},
      {1.4, [] { pushKey(SDLK_RETURN, true); }},
      {1.45, [] { pushKey(SDLK_RETURN, false); }},
      {10.0, [] {}},  // not reached: the game quits
  });
  EXPECT_EQ(exit, 0);
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(focusInBox, "QuitNoButton");
  EXPECT_LT(SDL_GetTicks64() - started, 9000u);  // it ended by itself, long before the last step
  SettingsStore reopened(*options.store);
  EXPECT_TRUE(reopened.hasKey("UnlockLevel"));  // the store was written on the way out
  std::filesystem::remove(*options.store);
}

}  // namespace
