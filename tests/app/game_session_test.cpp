#include "app/game_session.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

// The services count their grace periods on the run's own clock: a headless run
// simulates 40 s in a fraction of that, and its ads must behave as after 40 s of play.
TEST(GameSessionTest, HeadlessServicesClockFollowsTheEnginesUnscaledTime) {
  Log::setEchoToStderr(false);
  RunOptions options;
  options.headless = true;
  options.platform = RuntimePlatform::LinuxEditor;  // common init at once, every SDK line printed
  std::string error;
  {
    GameSession session(options, error);
    ASSERT_EQ(error, "") << error;
    ASSERT_TRUE(QmUtils::checkCommonIsInit());
    const double dt = 1.0 / 60.0;
    Log::Capture log;
    session.engine().runFrames(29 * 60 + 30, dt);
    QmUtils::adManager->showBannerAd(1);
    EXPECT_TRUE(log.contains("[QmCommon]:验证当前广告显示时间：#showAdTime=30 #interval=29"));
    session.engine().runFrames(10 * 60 + 30, dt);
    QmUtils::adManager->showBannerAd(1);
    EXPECT_TRUE(log.contains("[QmCommon]:验证当前广告显示时间：#showAdTime=30 #interval=40"));
  }
  QmUtils::Reset();
  QmTimer::Reset();
  Log::setEchoToStderr(true);
}

}  // namespace
