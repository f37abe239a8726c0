/*
 * Obtains its configuration as JSON text over the Java bridge and passes reports, jumps, vibration
 * and exit back over it. init does the fetching, parsing and reading of required members in one
 * try block, so an exception there returns before common init is announced. Later actions log
 * first and then go through callJava, so their log line does not depend on the bridge.
 */
#include "sdk/qm_tool_native_android.h"

#include <exception>
#include <stdexcept>

#include "sdk/plat_utils.h"
#include "sdk/qm_constant.h"
#include "sdk/qm_tool_debug.h"
#include "sdk/qm_utils.h"

namespace {

// An absent key throws, which init turns into its error line; a present value of another type is
// converted by qmJsonText.
std::string requiredText(const nlohmann::json& config, const char* key) {
  const auto it = config.find(key);
  if (it == config.end()) throw std::runtime_error(std::string("missing member \"") + key + "\"");
  return qmJsonText(*it);
}

}  // namespace

void QmToolNativeAndroid::init(const nlohmann::json& /*config*/) {
  try {
    javaClass_ = std::make_unique<JavaClass>(std::string(QmConstant::JniClassName));
    const std::string text = javaClass_->callStaticString("getLocalConfig");
    QmUtils::showLog("获取到原生端服务器配置:" + text);
    // Parsing throws on malformed text, so bad JSON takes the same way out as a failed bridge
    // call.
    nlohmann::json parsed = nlohmann::json::parse(text);
    if (!parsed.is_object()) throw std::runtime_error("configuration is not a JSON object");
    config_ = std::move(parsed);
    appId = requiredText(*config_, "app_id");
    version = requiredText(*config_, "version");
    channel = requiredText(*config_, "channel");
    PlatUtils::native_channel = channel;
  } catch (const std::exception& e) {
    QmUtils::showLog(std::string("erro 初始化安卓端工具类异常！ #msg=") + e.what());
    return;
  }
  // Kept outside the try block: an exception from a queued action must not be logged as a failed
  // initialisation.
  QmUtils::emitServerInit();
}

std::optional<nlohmann::json> QmToolNativeAndroid::getConfig(const std::string& key) const {
  return qmConfigLookup(config_, key);
}

std::optional<nlohmann::json> QmToolNativeAndroid::getWorkingConfig() const { return config_; }

void QmToolNativeAndroid::callJava(const char* method, const std::vector<JavaArg>& args) {
  // A broken bridge must not take a button press or a level report down with it.
  try {
    // Opens the class again when init could not, so each later call makes a new attempt.
    if (!javaClass_) javaClass_ = std::make_unique<JavaClass>(std::string(QmConstant::JniClassName));
    javaClass_->call(method, args);
  } catch (const std::exception& e) {
    QmUtils::showLog(std::string("erro 安卓端调用失败！ #method=") + method + " #msg=" + e.what());
  }
}

void QmToolNativeAndroid::ReportLevel(const std::string& levelStatus, int level) {
  QmUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level));
  callJava("eventLevel", {JavaArg(level), JavaArg(levelStatus)});
}

void QmToolNativeAndroid::jumpMoreGame() {
  QmUtils::showLog("点击了更多游戏挂件");
  callJava("showNativeMoreGame");
}

void QmToolNativeAndroid::jumpPravicy() {
  QmUtils::showLog("点击了隐私协议挂件");
  callJava("showPrivacyAgreement");
}

void QmToolNativeAndroid::exitGame() {
  QmUtils::showLog("调用退出游戏功能");
  callJava("gameExit");
}

void QmToolNativeAndroid::vibrate(VibrateType type) {
  if (type == VibrateType::Short) {
    QmUtils::showLog("调用了短震动");
    callJava("vibrateShort");
  } else {
    QmUtils::showLog("调用了长震动");
    callJava("vibrateLong");
  }
}

void QmToolNativeAndroid::sendEvent(const std::string& /*key*/) {}
