// A scene built from arbitrary text and, when it builds, run for half a second of game
// time: whatever the data holds, physics, rendering state and game code never crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/settings_store.h"
#include "fuzz_support.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {
constexpr int kFrames = 30;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::text(data, size));
  Log::Capture log;
  SettingsStore store;  // in memory: nothing of one input reaches the next
  SettingsStore::install(&store);
  {
    Engine engine;
    // A scene may bring the services facade; each input starts the SDK afresh.
    QmUtils::Reset();
    QmTimer::Reset();
    setUpGame(RuntimePlatform::LinuxPlayer);
    installSceneFiles();
    SceneManager::registerScene("Fuzz", [&text](std::string_view) { return loadSceneFromText("fuzz.json", text); });
    if (SceneManager::loadSceneNow("Fuzz")) engine.runFrames(kFrames);
    fuzz::printRunReport(log.lines());
    QmUtils::Reset();
    QmTimer::Reset();
  }
  SettingsStore::install(nullptr);
  return 0;
}
