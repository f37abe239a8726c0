// Start-up of the services SDK: runs when a facade component wakes in the first scene.

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "sdk/qm_platform_backends.h"
#include "sdk/qm_tool.h"
#include "sdk/qm_utils.h"

void QmUtils::awake() { startUp(); }

void QmUtils::startUp() {
  // Every facade refreshes the start-up time, so the ad grace period of a scene that
  // brings its own facade counts from that scene's start.
  luanch_time = ConvertDateTimeToLong();
  if (instance) return;

  showLog("Qm广告组件， 版本：" + version + " init");
  instance = this;
  Log::info("==== QmSdk start-up ====");

  localConfig_ = loadConfig();
  adManager = std::make_unique<QmAdManager>();

  const QmPlatformBackends& backends = QmPlatformBackends::current();
  showLog(backends.startUpLog);
  qmTool = backends.makeTool();
  if (backends.afterToolMade) backends.afterToolMade(localConfig_);

  registerServerInitEvent([] {
    showLog("组件配置初始化完成，执行广告配置初始化！");
    show_log_to_console = getConfigBooleanValue("show_log_to_console", false);
    if (adManager) adManager->initAdConfig();
  });

  qmTool->init(localConfig_);
  GameObject::dontDestroyOnLoad(gameObject());
}

// Bound by name through MethodRegistry, whose calls pass the report by value.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void QmUtils::rewardVideoAdCallBack(std::string result) {
  showLog("rewardVideoAdCallBack result：" + result);
  if (adManager) adManager->rewardVideoAdCallBack(result);
}
