#include "sdk/qm_platform_backends.h"

#include <exception>
#include <string>

#include "sdk/qm_ad_agent_debug.h"
#include "sdk/qm_ad_agent_native_android.h"
#include "sdk/qm_ad_agent_wechat.h"
#include "sdk/qm_config_text.h"
#include "sdk/qm_tool_debug.h"
#include "sdk/qm_tool_native_android.h"
#include "sdk/qm_tool_wechat.h"
#include "sdk/qm_utils.h"

namespace {

template <class T, class Base>
std::unique_ptr<Base> make() {
  return std::make_unique<T>();
}

// Android's tool talks to the Java side through the SDK's JNI class.
void findJniClass(const nlohmann::json&) {
  try {
    QmUtils::jniClass = std::make_unique<JavaClass>(std::string(QmConstant::JniClassName));
  } catch (const std::exception& e) {
    QmUtils::showLog(std::string("erro JNI类没有找到！ #msg=") + e.what());
  }
}

void logLocalConfig(const nlohmann::json& localConfig) { QmUtils::showLog("本地配置文件：" + qmJsonDump(localConfig)); }

constexpr const char* kDebugLog = "当前平台为：编辑器";

const QmPlatformBackends kBackends[] = {
    {RuntimePlatform::LinuxPlayer, kDebugLog, make<QmAdAgentDebug, AdAgent>, make<QmToolDebug, QmTool>, nullptr},
    {RuntimePlatform::LinuxEditor, kDebugLog, make<QmAdAgentDebug, AdAgent>, make<QmToolDebug, QmTool>, nullptr},
    {RuntimePlatform::Android, "当前平台为：Android", make<QmAdAgentNativeAndroid, AdAgent>,
     make<QmToolNativeAndroid, QmTool>, findJniClass},
    {RuntimePlatform::WeChatMiniGame, "当前平台为：微信小游戏", make<QmAdAgentWechat, AdAgent>,
     make<QmToolWechat, QmTool>, logLocalConfig},
};

}  // namespace

const QmPlatformBackends& QmPlatformBackends::current() {
  for (const QmPlatformBackends& row : kBackends) {
    if (row.platform == Application::platform()) return row;
  }
  return kBackends[0];
}
