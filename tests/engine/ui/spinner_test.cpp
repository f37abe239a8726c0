#include "engine/ui/spinner/spinner.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace {

TEST(SpinnerTest, TurnsAtItsRateOnUnscaledTimeAlsoWhileTheGameIsFrozen) {
  Engine engine;
  GameObject* wheel = GameObject::create("Wheel");
  auto* spinner = wheel->addComponent<Spinner>();
  spinner->degreesPerSecond = -90.0f;  // clockwise, a quarter turn a second
  engine.runFrames(30, 1.0 / 60.0);
  EXPECT_NEAR(wheel->transform()->localRotation(), 315.0f, 0.01f);

  Time::setTimeScale(0.0f);
  engine.runFrames(60, 1.0 / 60.0);
  EXPECT_NEAR(wheel->transform()->localRotation(), 225.0f, 0.01f);
  Time::setTimeScale(1.0f);

  // Many turns on, the angle still reads within one turn.
  engine.runFrames(60 * 100, 1.0 / 60.0);
  EXPECT_NEAR(wheel->transform()->localRotation(), 225.0f, 0.05f);
}

}  // namespace
