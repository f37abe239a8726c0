// Start-up of the services SDK: runs when a facade component wakes in the first scene.

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "sdk/plat_utils.h"
#include "sdk/qm_tool_debug.h"
#include "sdk/qm_tool_native_android.h"
#include "sdk/qm_tool_wechat.h"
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

  if (PlatUtils::isAndroid()) {
    showLog("当前平台为：Android");
    qmTool = std::make_unique<QmToolNativeAndroid>();
    try {
      jniClass = std::make_unique<JavaClass>(std::string(QmConstant::JniClassName));
    } catch (const std::exception& e) {
      showLog(std::string("erro JNI类没有找到！ #msg=") + e.what());
    }
  } else if (PlatUtils::isWechat()) {
    showLog("当前平台为：微信小游戏");
    qmTool = std::make_unique<QmToolWechat>();
    showLog("本地配置文件：" + qmJsonDump(localConfig_));
  } else {
    showLog("当前平台为：编辑器");
    qmTool = std::make_unique<QmToolDebug>();
  }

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
