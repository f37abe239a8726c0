#include "app/keyboard_controls.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "game/state/global_values_manager.h"

namespace {

TEST(KeyboardControlsTest, KeysSetFlagsOnTransitionsOnly) {
  Engine engine;
  KeyboardControls keys;
  GlobalValuesManager::isSpeedUp = false;
  GlobalValuesManager::IsRotatingCW = false;
  auto frame = [&] {
    engine.frame(1.0 / 60);
    keys.apply();
  };
  Input::queueKey(KeyCode::RightArrow, true);
  Input::queueKey(KeyCode::W, true);
  frame();
  EXPECT_TRUE(GlobalValuesManager::isSpeedUp);
  EXPECT_TRUE(GlobalValuesManager::IsRotatingCW);  // W leans forward, as the bike controller reads it

  Input::queueKey(KeyCode::D, true);  // second key for the same control
  Input::queueKey(KeyCode::RightArrow, false);
  frame();
  EXPECT_TRUE(GlobalValuesManager::isSpeedUp);  // D still held
  Input::queueKey(KeyCode::D, false);
  frame();
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp);

  GlobalValuesManager::IsBraking = true;  // an on-screen button held: keys leave it alone
  frame();
  EXPECT_TRUE(GlobalValuesManager::IsBraking);
  GlobalValuesManager::IsBraking = false;
  GlobalValuesManager::IsRotatingCW = false;
}

}  // namespace
