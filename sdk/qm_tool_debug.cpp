#include "sdk/qm_tool_debug.h"

#include "sdk/qm_utils.h"

std::optional<nlohmann::json> qmConfigLookup(const std::optional<nlohmann::json>& config, const std::string& key) {
  if (!config || !config->is_object()) return std::nullopt;
  const auto it = config->find(key);
  if (it == config->end()) return std::nullopt;
  return *it;
}

void QmToolDebug::init(const nlohmann::json& config) {
  QmUtils::showLog("测试模式-本地配置文件：" + qmJsonDump(config));
  config_ = config;
  // The section is stored first because the queued actions run inside this call and may already
  // ask getConfig.
  QmUtils::emitServerInit();
}

std::optional<nlohmann::json> QmToolDebug::getConfig(const std::string& key) const {
  return qmConfigLookup(config_, key);
}

std::optional<nlohmann::json> QmToolDebug::getWorkingConfig() const { return config_; }

void QmToolDebug::ReportLevel(const std::string& levelStatus, int level) {
  QmUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level) + "，成功！");
}

void QmToolDebug::jumpMoreGame() { QmUtils::showLog("点击了更多游戏挂件"); }

// No platform screen shows the agreement here: the game's own notice opens.
void QmToolDebug::jumpPravicy() {
  QmUtils::showLog("点击了隐私协议挂件");
  QmUtils::showPrivacyNotice();
}

void QmToolDebug::exitGame() { QmUtils::showLog("调用退出游戏功能"); }

void QmToolDebug::vibrate(VibrateType type) {
  QmUtils::showLog(type == VibrateType::Short ? "调用了短震动" : "调用了长震动");
}

void QmToolDebug::sendEvent(const std::string& /*key*/) {}
