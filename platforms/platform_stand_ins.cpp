#include "platforms/platform_stand_ins.h"

#include <memory>

#include "platforms/android/java_side_stand_in.h"
#include "platforms/minigame/minigame_platform_stand_in.h"

namespace {
std::unique_ptr<JavaSideStandIn> javaSide;
std::unique_ptr<MiniGamePlatformStandIn> miniGame;
}  // namespace

void installPlatformStandIns(RuntimePlatform platform) {
  // The null test keeps an existing object, so pointers handed out earlier stay valid across
  // repeated calls.
  if (platform == RuntimePlatform::Android && !javaSide) {
    javaSide = std::make_unique<JavaSideStandIn>(JavaSideStandIn::defaultConfigFile());
    JavaBridge::install(javaSide.get());
  }
  if (platform == RuntimePlatform::WeChatMiniGame && !miniGame) {
    miniGame = std::make_unique<MiniGamePlatformStandIn>(MiniGamePlatformStandIn::defaultConfigFile());
    MiniGamePlatform::install(miniGame.get());
  }
}

JavaSideStandIn* javaSideStandIn() { return javaSide.get(); }

MiniGamePlatformStandIn* miniGamePlatformStandIn() { return miniGame.get(); }
