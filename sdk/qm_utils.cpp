/*
 * Keeps the SDK's process-wide state and the static calls around it: local section, common-init
 * queue, log lines, typed configuration values and request start. The number and boolean getters
 * share readConfig, which asks the tool through lookUp, turns the value into text and parses that.
 * emitServerInit flips the one flag that decides both whether actions wait and whether showLog is
 * gated on a device. Without a tool, getters fall back and forwarded calls do nothing.
 */
#include "sdk/qm_utils.h"

#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/resources.h"
#include "sdk/plat_utils.h"
#include "sdk/qm_config_text.h"

namespace {

constexpr std::string_view kLogPrefix = "[QmCommon]:";

// A local static is built at first use, so the clock can be set or read whatever the order of
// static initialisation.
std::function<std::int64_t()>& clockOverride() {
  static std::function<std::int64_t()> clock;
  return clock;
}

// The key's value from the tool back end, with the getters' shared log lines.
std::optional<nlohmann::json> lookUp(const std::string& key) {
  if (!QmUtils::qmTool) {
    QmUtils::showLog("组件未初始化！");
    return std::nullopt;
  }
  std::optional<nlohmann::json> value = QmUtils::qmTool->getConfig(key);
  if (!value) QmUtils::showLog("配置中没有" + key + "参数！");
  return value;
}

template <class T, class Parse>
T readConfig(const std::string& key, T defaultValue, Parse parse) {
  std::optional<nlohmann::json> value = lookUp(key);
  if (!value) return defaultValue;
  const std::string text = qmJsonText(*value);
  // Only a format error becomes the default; any other exception from the parser reaches the
  // caller.
  try {
    return parse(text);
  } catch (const QmConfigFormatError& e) {
    QmUtils::showErrorLog("erro 配置参数格式错误！ #key=" + key + " #value=" + text + " #msg=" + e.what());
    return defaultValue;
  }
}

}  // namespace

nlohmann::json QmUtils::loadConfig() {
  const char* section = PlatUtils::isWechat() ? "wechat" : "test";
  std::optional<std::string> text = Resources::loadText("QmConfig/configs");
  if (!text) {
    Log::error("erro 本地配置文件不存在：QmConfig/configs");
    return nlohmann::json::object();
  }
  // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
  // handles.
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::error("erro 本地配置文件格式错误：QmConfig/configs");
    return nlohmann::json::object();
  }
  auto it = root.find(section);
  if (it == root.end() || !it->is_object()) {
    Log::error(std::string("erro 本地配置文件缺少配置段：") + section);
    return nlohmann::json::object();
  }
  return *it;
}

void QmUtils::registerServerInitEvent(Action action) {
  if (!action) return;
  if (commonIsInit) {
    action();
    return;
  }
  serverInitEvents.push_back(std::move(action));
}

void QmUtils::emitServerInit() {
  // Logged before the flag is set, so on the first announcement this line passes the device gate
  // even when show_log_to_console is false.
  showLog("组件初始化成功！");
  if (commonIsInit) return;
  // Set before the actions run: they must see common init as done, and a repeated announcement
  // from one of them returns above instead of running the queue again.
  commonIsInit = true;
  // Taken out first: an action may register further actions, which then run at once.
  std::vector<Action> waiting = std::move(serverInitEvents);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  serverInitEvents.clear();
  for (Action& action : waiting) action();
}

bool QmUtils::checkCommonIsInit() {
  if (!commonIsInit) showLog("组件未初始化成功！");
  return commonIsInit;
}

void QmUtils::showLog(std::string_view message) {
  if (!Application::isEditor() && commonIsInit && !show_log_to_console) return;
  std::string line;
  line.reserve(kLogPrefix.size() + message.size());
  line.append(kLogPrefix).append(message);
  Log::info(line);
}

void QmUtils::showErrorLog(std::string_view message) {
  std::string line;
  line.reserve(kLogPrefix.size() + message.size());
  line.append(kLogPrefix).append(message);
  Log::error(line);
}

std::string QmUtils::getConfigStrValue(const std::string& key, const std::string& defaultValue) {
  std::optional<nlohmann::json> value = lookUp(key);
  return value ? qmJsonText(*value) : defaultValue;
}

int QmUtils::getConfigIntValue(const std::string& key, int defaultValue) {
  return readConfig<int>(key, defaultValue, qmParseInt);
}

float QmUtils::getConfigFloatValue(const std::string& key, float defaultValue) {
  return readConfig<float>(key, defaultValue, qmParseFloat);
}

bool QmUtils::getConfigBooleanValue(const std::string& key, bool defaultValue) {
  return readConfig<bool>(key, defaultValue, qmParseBool);
}

nlohmann::json QmUtils::getConfigJsonArryValue(const std::string& key) {
  std::optional<nlohmann::json> value = lookUp(key);
  // A key that holds a JSON null looks the same to the caller as a missing key.
  return value ? *value : nlohmann::json();
}

void QmUtils::vibrate(VibrateType vibrateType) {
  if (qmTool) qmTool->vibrate(vibrateType);
}

void QmUtils::exitGame() {
  if (qmTool) qmTool->exitGame();
}

std::int64_t QmUtils::ConvertDateTimeToLong() {
  if (clockOverride()) return clockOverride()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void QmUtils::setClock(std::function<std::int64_t()> clock) { clockOverride() = std::move(clock); }

void QmUtils::sendGetRequest(std::string url, HttpRequestCallBack callBack) {
  QmUtils* facade = instance.get();
  if (facade == nullptr) {
    // The query can hold a login code, so the address is logged through loggableUrl and not as it
    // stands.
    showErrorLog("erro 服务组件不存在，请求未发送 #url=" + QmHttpRequest::loggableUrl(url));
    // onFail runs inside this call, so a caller must be ready for it before sendGetRequest
    // returns.
    if (callBack.onFail) callBack.onFail("no services facade");
    return;
  }
  facade->startCoroutine(QmHttpRequest::GetRequest(std::move(url), std::move(callBack)));
}

void QmUtils::showPogBannerAd(int) {}
void QmUtils::showPogIntersititialAd(int) {}
void QmUtils::hidePogBannerAd() {}
void QmUtils::showPogCustomAd(const std::string&) {}
void QmUtils::hidePogCustomAd(int) {}

void QmUtils::Reset() {
  // Cleared first, so that a request started while the manager or tool is being destroyed finds no
  // facade and is reported as failed.
  instance = nullptr;
  adManager.reset();
  qmTool.reset();
  jniClass.reset();
  show_log_to_console = false;
  luanch_time = 0;
  commonIsInit = false;
  serverInitEvents.clear();
  setClock({});
  resetWidgets();
}
