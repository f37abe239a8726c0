// Key presses travel the whole windowed path: SDL events, the window's event loop, the
// engine's input, the keyboard controls and the bike controller.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/window_runner.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/level/control_buttons_fade.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"
#include "tests/app/window_test_support.h"

namespace {

const Bike* findBike() {
  for (const auto& object : Engine::current().objects()) {
    if (const Bike* bike = object->getComponent<Bike>(); bike != nullptr && object->activeInHierarchy()) return bike;
  }
  return nullptr;
}

// Counter-clockwise positive, in -180..180.
float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// Lets the bike settle on the test track, holds `key` for a second in the window and
// returns how far the bike turned meanwhile (degrees, counter-clockwise positive).
std::optional<float> turnWhileHolding(SDL_Keycode key, const std::filesystem::path& store) {
  constexpr double kPressAt = 1.0;
  constexpr double kReleaseAt = 2.0;
  RunOptions options;
  options.scene = "TestTrack";
  options.store = store;
  options.followWindowFocus = false;  // other tests' windows take the focus
  enum class Phase { Settling, Holding, Released } phase = Phase::Settling;
  float before = 0.0f;
  std::optional<float> turned;
  [[maybe_unused]] IgnoreLeaksOfTheWindowLibraries ignoreLeaks;
  const int exitCode = runWindowed(options, [&] {
    const Bike* bike = findBike();
    if (bike == nullptr || Time::time() < kPressAt) return true;
    switch (phase) {
      case Phase::Settling:
        before = signedAngle(bike->BodyAngle());
        pushKey(key, true);
        phase = Phase::Holding;
        return true;
      case Phase::Holding:
        if (Time::time() < kReleaseAt) return true;
        turned = signedAngle(bike->BodyAngle()) - before;
        pushKey(key, false);
        phase = Phase::Released;
        return true;  // one more frame, so the release reaches the controls
      case Phase::Released: return false;
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  return turned;
}

TEST(WindowKeysTest, RotationKeysTurnTheBikeTheirOwnWayOnly) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run the tests under xvfb-run)";
  const auto store =
      std::filesystem::temp_directory_path() / ("bikegame-window-keys-" + std::to_string(getpid()) + ".db");
  struct Case {
    const char* name;
    SDL_Keycode key;
    bool clockwise;
  };
  const Case cases[] = {
      {"W", SDLK_w, true},
      {"Up", SDLK_UP, true},
      {"S", SDLK_s, false},
      {"Down", SDLK_DOWN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(store);
    const std::optional<float> turned = turnWhileHolding(c.key, store);
    ASSERT_TRUE(turned.has_value()) << "the run ended before the key was released";
    if (c.clockwise) {
      EXPECT_LT(*turned, -1.0f);
    } else {
      EXPECT_GT(*turned, 1.0f);
    }
    // Every control is released again: nothing carries over to the next run.
    EXPECT_FALSE(GlobalValuesManager::IsRotatingCW);
    EXPECT_FALSE(GlobalValuesManager::IsRotatingCCW);
  }
  std::filesystem::remove(store);
}

const ControlButtonsFade* findFade() {
  for (const auto& object : Engine::current().objects()) {
    if (const auto* fade = object->getComponent<ControlButtonsFade>(); fade != nullptr && object->activeInHierarchy())
      return fade;
  }
  return nullptr;
}

// Riding a level with the keys fades its control buttons; a mouse press brings them back.
TEST(WindowKeysTest, KeysFadeTheControlButtonsAndAClickBringsThemBack) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run the tests under xvfb-run)";
  const auto store =
      std::filesystem::temp_directory_path() / ("bikegame-window-fade-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(store);
  ControlButtonsFade::KeysInUseCleared();
  RunOptions options;
  options.level = 5;
  options.store = store;
  options.followWindowFocus = false;  // other tests' windows take the focus
  float whileRiding = -1.0f;
  float afterClick = -1.0f;
  int step = 0;
  [[maybe_unused]] IgnoreLeaksOfTheWindowLibraries ignoreLeaks;
  const int exitCode = runWindowed(options, [&] {
    const ControlButtonsFade* fade = findFade();
    if (fade == nullptr || Time::time() < 0.5) return true;
    if (step == 0) {
      pushKey(SDLK_RIGHT, true);
      step = 1;
    } else if (step == 1 && Time::time() >= 1.5) {
      whileRiding = fade->opacity();
      pushKey(SDLK_RIGHT, false);
      SDL_Event press{};
      press.type = SDL_MOUSEBUTTONDOWN;
      press.button.button = SDL_BUTTON_LEFT;
      press.button.state = SDL_PRESSED;
      press.button.x = 10;
      press.button.y = 300;
      SDL_PushEvent(&press);
      SDL_Event release = press;
      release.type = SDL_MOUSEBUTTONUP;
      release.button.state = SDL_RELEASED;
      SDL_PushEvent(&release);
      step = 2;
    } else if (step == 2 && Time::time() >= 2.2) {
      afterClick = fade->opacity();
      return false;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_NEAR(whileRiding, 0.33f, 0.01f);
  EXPECT_NEAR(afterClick, 1.0f, 0.01f);
  ControlButtonsFade::KeysInUseCleared();
  std::filesystem::remove(store);
}

}  // namespace
