// The Android services over a Java side that answers with arbitrary text (first line:
// the configuration "getLocalConfig" returns, each further line: a rewarded-video report
// delivered to the facade as the Java side sends it): nothing crashes, and a rewarded
// video's callback is settled at most once however many reports arrive.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/method_registry.h"
#include "engine/core/time.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/settings_store.h"
#include "fuzz_support.h"
#include "platforms/android/java_side_stand_in.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
JavaSideStandIn* javaSide = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  javaSide = new JavaSideStandIn();
  javaSide->setRewardVideoOutcome(std::nullopt);  // the reports come from the input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = fuzz::split(fuzz::text(data, size), '\n');
  javaSide->setLocalConfigText(lines[0]);
  javaSide->clearCalls();

  Log::Capture log;
  SettingsStore store;
  SettingsStore::install(&store);
  JavaBridge::install(javaSide);
  {
    Engine engine;
    setUpGame(RuntimePlatform::Android);
    QmUtils::Reset();
    QmTimer::Reset();
    // Far past every grace period, so a rewarded video may be requested at once.
    QmUtils::setClock([] { return static_cast<std::int64_t>(Time::unscaledTime() * 1000.0) + 3'600'000; });
    GameObject* facade = GameObject::create("QmUtils");
    facade->addComponent<QmUtils>();
    QmUtils::luanch_time = 0;
    engine.runFrames(2, kFrameSeconds);

    int settled = 0;
    if (QmUtils::adManager) {
      QmUtils::adManager->showReardVideoAd(
          RewardVideoCallBack([&settled] { ++settled; }, [&settled](const std::string&) { ++settled; }));
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
      facade->sendMessage("rewardVideoAdCallBack", MethodArg(lines[i]));
      engine.frame(kFrameSeconds);
    }
    fuzz::check(settled <= 1, "a rewarded video's callback is settled at most once");
    fuzz::printRunReport(log.lines());
    QmUtils::Reset();
    QmTimer::Reset();
  }
  JavaBridge::install(nullptr);
  SettingsStore::install(nullptr);
  return 0;
}
