// The shipped level screens take the pointer where they are drawn: a pointer on a
// result screen's button reaches that button, also while the first ride's guide is up.

#include <gtest/gtest.h>

#include "app/control_fingers.h"
#include "app/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "game/level/level_screens.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

TEST(ResultScreenPointerTest, TheTimeOverButtonsOfTheFirstRideAreNotUnderItsGuide) {
  Log::setEchoToStderr(false);
  {
    RunOptions options;
    options.headless = true;
    options.level = 1;
    std::string error;
    GameSession session(options, error);
    ASSERT_EQ(error, "");
    session.engine().runFrames(43 * 60, 1.0 / 60.0);  // the guide waits for the accelerator; time runs out
    ASSERT_EQ(describeLevelScreens().screen, LevelScreen::TimeOver);
    ASSERT_NE(GameObject::find("GuidePanel"), nullptr);
    ASSERT_TRUE(GameObject::find("GuidePanel")->activeInHierarchy());
    for (const char* name : {"HomeButton", "RestartButton", "MoreTimeButton"}) {
      const auto centre = screenCentreOfNamed(name);
      ASSERT_TRUE(centre) << name;
      Graphic* hit = EventSystem::raycast(*centre);
      ASSERT_NE(hit, nullptr) << name;
      EXPECT_EQ(hit->gameObject()->name(), name);
    }
  }
  QmUtils::Reset();
  QmTimer::Reset();
  Log::setEchoToStderr(true);
}

}  // namespace
