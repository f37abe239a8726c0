// The mini-game services chain against a local host that answers with arbitrary bytes
// (first line: the login reply, second line: the configuration reply, the rest: the
// level and event report replies): start-up always reaches common init, and the
// configuration read from any reply never stops the game.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/web_request.h"
#include "fuzz_support.h"
#include "platforms/minigame/minigame_platform_stand_in.h"
#include "platforms/services_host/services_host_stand_in.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_tool_wechat.h"
#include "sdk/qm_utils.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Two seconds of game time at most for start-up.
constexpr int kMaxStartFrames = 120;
constexpr int kFramesAfterInit = 30;

ServicesHostStandIn* host = nullptr;
MiniGamePlatformStandIn* platform = nullptr;

void runFrame(Engine& engine) {
  // Requests are completed ahead of the frame, so the frame limits do not hinge on how fast the
  // host answers.
  WebRequestSystem::completeInFlight();
  engine.frame(kFrameSeconds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  host = new ServicesHostStandIn();
  // Without a running host no input could be tested, so a failed start is reported with a nonzero
  // result.
  if (!host->start()) return 1;
  platform = new MiniGamePlatformStandIn();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [login, rest] = fuzz::firstLineAndRest(fuzz::text(data, size));
  const auto [config, reports] = fuzz::firstLineAndRest(rest);
  host->setRawReply("login", login);
  host->setRawReply("gconfig", config);
  host->setRawReply("rlevel", reports);
  host->setRawReply("revent", reports);

  Log::Capture log;
  SettingsStore store;
  SettingsStore::install(&store);
  MiniGamePlatform::install(platform);
  {
    Engine engine;
    setUpGame(RuntimePlatform::WeChatMiniGame);
    QmUtils::Reset();
    QmTimer::Reset();
    QmUtils::setClock([] { return static_cast<std::int64_t>(Time::unscaledTime() * 1000.0); });
    QmToolWechat::ST_ServerUrl = host->baseUrl();

    GameObject::create("QmUtils")->addComponent<QmUtils>();
    for (int i = 0; i < kMaxStartFrames && !QmUtils::commonIsInit; ++i) runFrame(engine);
    fuzz::check(QmUtils::commonIsInit, "common init comes whatever the host replies");
    if (QmUtils::qmTool) {
      QmUtils::qmTool->ReportLevel("complete", 1);
      QmUtils::qmTool->sendEvent("fuzz");
    }
    for (int i = 0; i < kFramesAfterInit; ++i) runFrame(engine);
    if (const auto working = QmUtils::qmTool ? QmUtils::qmTool->getWorkingConfig() : std::nullopt;
        working && working->is_object()) {
      for (const auto& [key, value] : working->items()) {
        QmUtils::getConfigStrValue(key, "fallback");
        QmUtils::getConfigIntValue(key, -1);
        QmUtils::getConfigFloatValue(key, -1.5f);
        QmUtils::getConfigBooleanValue(key, false);
      }
    }
    fuzz::printRunReport(log.lines());
    QmUtils::Reset();
    QmTimer::Reset();
    QmToolWechat::ST_ServerUrl.clear();
  }
  MiniGamePlatform::install(nullptr);
  SettingsStore::install(nullptr);
  // The stand-ins record every request and call; one input's records are no use to the
  // next, and kept they would grow the process with every input.
  host->clearRequests();
  platform->clearCalls();
  return 0;
}
