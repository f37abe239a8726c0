// One run on a new store, from the loading screen through the menu, two levels and the
// shop, driven by the input script as a headless run drives it.

#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/input_script.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/web_request.h"
#include "engine/render/render_system.h"
#include "game/state/global_values_manager.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

using G = GlobalValuesManager;

// One GameSession, one parsed script and one frame counter last for the whole test; a test must
// set session and script before its first runTo.
class MenuFlowTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  MenuFlowTest() { Log::setEchoToStderr(false); }
  // Destroys the session before the QmUtils and QmTimer statics are reset, so no live scene object
  // outlasts that state.
  ~MenuFlowTest() override {
    session.reset();
    QmUtils::Reset();
    QmTimer::Reset();
    Log::setEchoToStderr(true);
  }

  // The target is absolute time since the start, not a duration, because frame keeps counting
  // between calls. The 1e-9 margin stops a product that rounds just below the target from costing
  // one more frame: runTo(3.3) ends at frame 198.
  void runTo(double seconds) {
    while (frame * kFrame < seconds - 1e-9) {
      // Input goes in before the frame that has to see it.
      script->apply(frame * kFrame);
      WebRequestSystem::completeInFlight();
      session->engine().frame(kFrame);
      ++frame;
    }
  }
  // Gives -1 for a missing key, so a key that was never saved cannot pass for a stored 0.
  int storeInt(const char* key) const { return session->store().getInt(key, -1); }
  static bool shown(const std::string& name) {
    for (const auto& object : Engine::current().objects()) {
      if (object->name() == name && object->activeInHierarchy()) return true;
    }
    return false;
  }

  std::unique_ptr<GameSession> session;
  std::optional<InputScript> script;
  int frame = 0;
};

TEST_F(MenuFlowTest, FromTheLoadingScreenToLevelTwoOnABoughtBike) {
  std::string error;
  script = InputScript::parse(
      "click:StartButton@3.5,accelerate@3.6-18.6,click:NextButton@19,click:PauseButton@20,click:HomeButton@21,"
      "click:CoinRewardButton@22,click:RewardVideoButton@23,click:MessageCloseButton@23.5,"
      "click:RewardCloseButton@24,click:Bike2Button@25,click:BuyButton@25.5,click:RideButton@26.5",
      error);
  ASSERT_TRUE(script) << error;
  RunOptions options;
  options.headless = true;
  session = std::make_unique<GameSession>(options, error);
  ASSERT_EQ(error, "");

  runTo(2.9);
  EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
  runTo(3.3);
  EXPECT_EQ(SceneManager::activeSceneName(), "Main");
  runTo(3.6);
  EXPECT_EQ(SceneManager::activeSceneName(), "Level1");
  runTo(18.9);
  EXPECT_EQ(storeInt("StarLevel1"), 3);
  runTo(19.5);
  EXPECT_EQ(SceneManager::activeSceneName(), "Level2");
  runTo(21.5);
  EXPECT_EQ(SceneManager::activeSceneName(), "Main");
  // Taken before the reward, so the later checks hold whatever the levels paid: the video adds
  // 2000, then Bike2 costs 2000 and brings the total back.
  const int coinsAfterTwoLevels = G::coin;
  runTo(23.2);
  EXPECT_EQ(G::coin, coinsAfterTwoLevels + 2000);
  runTo(26);
  EXPECT_EQ(storeInt("UnlockBike2"), 1);
  EXPECT_EQ(storeInt("Coin"), coinsAfterTwoLevels);
  EXPECT_TRUE(shown("Bike2Preview"));
  runTo(28);
  // The ride resumes Level2, which HomeButton left at 21 s.
  EXPECT_EQ(SceneManager::activeSceneName(), "Level2");
  EXPECT_EQ(storeInt("ChoseBike"), 2);
  EXPECT_TRUE(shown("Skin2"));
  for (const char* other : {"Skin1", "Skin3", "Skin4", "Skin5", "Skin6", "Skin7"}) EXPECT_FALSE(shown(other)) << other;
}

}  // namespace
