#include "sdk/qm_tool_wechat.h"

#include <cstdlib>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/platform/minigame_platform.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/web_request.h"
#include "sdk/qm_constant.h"
#include "sdk/qm_tool_debug.h"
#include "sdk/qm_utils.h"

namespace {

std::string requiredText(const nlohmann::json& config, const char* key) {
  if (!config.is_object() || !config.contains(key)) {
    throw std::runtime_error(std::string("本地配置缺少参数 ") + key);
  }
  return qmJsonText(config.at(key));
}

// The uid of a login reply: an integer, or a text holding one, above 0.
std::optional<int> replyUid(const nlohmann::json& reply) {
  if (!reply.is_object() || !reply.contains("uid")) return std::nullopt;
  const nlohmann::json& value = reply.at("uid");
  long long uid = 0;
  if (value.is_number_integer()) {
    uid = value.get<long long>();
  } else if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    uid = std::strtoll(text.c_str(), &end, 10);
    // The number must fill the whole text: "42" gives 42, while "42a" stops at the letter and is
    // refused.
    if (end == nullptr || *end != '\0') return std::nullopt;
  } else {
    return std::nullopt;
  }
  // This also catches digits too long for strtoll, which returns the largest long long for them,
  // far above the int range the uid is kept in.
  if (uid <= 0 || uid > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(uid);
}

}  // namespace

QmToolWechat::QmToolWechat() = default;

// Pending callbacks test expired(), which turns true when alive_ is destroyed just after this
// body. alive_ must therefore stay the only shared owner; a shared_ptr copy held elsewhere would
// let late replies reach a destroyed object.
QmToolWechat::~QmToolWechat() { *alive_ = false; }

bool QmToolWechat::isAcceptableServerUrl(const std::string& url) {
  // The request's own query is appended to the address, so it must end in "gss?" with
  // nothing after the path: no query and no fragment that would swallow it.
  if (url.size() < 4 || url.compare(url.size() - 4, 4, "gss?") != 0) return false;
  // The host is the one libcurl will connect to, not what the text seems to start with
  // ("http://127.0.0.1:x@example.com/" goes to example.com).
  const std::optional<WebUrlParts> parts = WebRequest::parseUrl(url);
  if (!parts || parts->host.empty() || parts->hasQuery || parts->hasFragment) return false;
  if (parts->path.size() < 3 || parts->path.compare(parts->path.size() - 3, 3, "gss") != 0) return false;
  if (parts->scheme == "https") return true;
  // Plain HTTP carries the login in the clear: only to this machine.
  return parts->scheme == "http" &&
         (parts->host == "127.0.0.1" || parts->host == "localhost" || parts->host == "[::1]");
}

const std::string& QmToolWechat::serverUrl() {
  // The first result is kept, the fallback included, so later changes to the variable or the
  // resource have no effect until ST_ServerUrl is emptied.
  if (!ST_ServerUrl.empty()) return ST_ServerUrl;
  std::string url;
  // A non-empty variable wins over the resource. If it is then found unacceptable, the fallback is
  // used and the resource is not consulted.
  if (const char* env = std::getenv("BIKEGAME_SERVICES_URL"); env != nullptr && *env != '\0') {
    url = env;
  } else if (const std::optional<std::string> text = Resources::loadText("QmConfig/services")) {
    // Malformed text gives a discarded value instead of an exception; url then stays empty, fails
    // the check below and ends as the fallback.
    const nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
    if (settings.is_object() && settings.contains("server_url") && settings["server_url"].is_string()) {
      url = settings["server_url"].get<std::string>();
    }
  }
  if (!isAcceptableServerUrl(url)) {
    QmUtils::showLog("erro 服务器地址配置无效，使用默认地址！ #url=" + url);
    url = kFallbackServerUrl;
  }
  ST_ServerUrl = url;
  return ST_ServerUrl;
}

// An empty code stays empty, so the log still shows whether the platform delivered one.
std::string QmToolWechat::maskCode(const std::string& code) {
  return code.empty() ? std::string() : std::string("***");
}

// Begins with "&" because it follows the request's own query. uid is read at each call, so a
// request sent after login carries the newly assigned one.
std::string QmToolWechat::commonQuery() const {
  return "&pog=true&app_id=" + appId + "&channel=wechat&device_uid=0&uid=" + std::to_string(uid) +
         "&game_version=" + version;
}

void QmToolWechat::init(const nlohmann::json& config) {
  // Stored before the steps that can throw, so getConfig can answer from the local section even
  // when they fail.
  config_ = config;
  try {
    appId = requiredText(config, "app_id");
    version = requiredText(config, "version");
    MiniGamePlatform* platform = MiniGamePlatform::installed();
    if (platform == nullptr) throw std::runtime_error("no mini-game platform");
    std::weak_ptr<bool> alive = alive_;
    platform->initSdk([this, alive](int /*code*/) {
      if (!alive.expired()) onSdkReady();
    });
  } catch (const std::exception& e) {
    QmUtils::showLog(std::string("erro 微信SDK初始化异常！ #msg=") + e.what());
  }
}

void QmToolWechat::onSdkReady() {
  MiniGamePlatform* platform = MiniGamePlatform::installed();
  // Filled before login starts, since sendLogin sends it as device_data.
  systemInfo = platform != nullptr ? platform->getSystemInfoSync() : nlohmann::json::object();
  QmUtils::showLog("微信SDK初始化成功！");
  uid = SettingsStore::active().getInt(QmConstant::ST_KEY_UID, 0);
  // A uid stored by an earlier run skips the login; 0 stands for none stored.
  if (uid <= 0) {
    login();
  } else {
    loadServerConfig();
  }
  QmUtils::showLog("打印设备信息:" + qmJsonDump(systemInfo));
}

void QmToolWechat::login() {
  QmUtils::showLog("开始微信登录");
  MiniGamePlatform* platform = MiniGamePlatform::installed();
  if (platform == nullptr) {
    QmUtils::showLog("微信登录失败：no mini-game platform");
    loadServerConfig();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  platform->login(
      [this, alive](const std::string& code) {
        // Checked by hand here because these callbacks go straight to the platform and do not pass
        // through the guard in send.
        if (alive.expired()) return;
        QmUtils::showLog("微信登录成功：" + maskCode(code));
        sendLogin(code);
      },
      [this, alive](const std::string& errMsg) {
        if (alive.expired()) return;
        QmUtils::showLog("微信登录失败：" + errMsg);
        loadServerConfig();
      });
}

void QmToolWechat::sendLogin(const std::string& code) {
  // The code is form-encoded like every other value, so that no reply of the platform
  // can add parameters to the query.
  const std::string query =
      "m=login&device_data=" + WebRequest::formEncode(qmJsonDump(systemInfo)) + "&code=" + WebRequest::formEncode(code);
  // The handlers may capture a bare this, because send wraps them in a lifetime check. Both go on
  // to loadServerConfig, so a failed login does not hold up start-up.
  send(
      query,
      [this](const std::string& reply) {
        QmUtils::showLog("上报登录成功 result:" + reply);
        // A malformed reply parses to a discarded value, which replyUid refuses like a reply
        // without a uid.
        const std::optional<int> assigned = replyUid(nlohmann::json::parse(reply, nullptr, false));
        if (!assigned) {
          QmUtils::showLog("erro 登录返回数据中没有有效的uid！ result:" + reply);
        } else {
          uid = *assigned;
          SettingsStore& store = SettingsStore::active();
          store.setInt(QmConstant::ST_KEY_UID, uid);
          // Written out at once, so that the next start finds the uid and needs no login.
          store.save();
        }
        loadServerConfig();
      },
      [this](const std::string& error) {
        QmUtils::showLog("上报登录失败 result:" + error);
        loadServerConfig();
      });
}

void QmToolWechat::loadServerConfig() {
  send(
      "m=gconfig",
      [this](const std::string& reply) {
        QmUtils::showLog("获取配置成功！result:" + reply);
        nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
        // Only an object may replace the local section: key lookups find nothing in an array or a
        // plain value.
        if (parsed.is_object()) {
          config_ = std::move(parsed);
        } else {
          QmUtils::showLog("erro 配置数据格式错误,使用本地配置！result:" + reply);
        }
        // Announced after config_ is settled, since the queued actions may read it straight away.
        QmUtils::emitServerInit();
      },
      [](const std::string& error) {
        QmUtils::showLog("获取配置失败,使用本地配置！result:" + error);
        QmUtils::emitServerInit();
      });
}

void QmToolWechat::send(const std::string& ownQuery, std::function<void(const std::string&)> success,
                        std::function<void(const std::string&)> fail) {
  std::weak_ptr<bool> alive = alive_;
  auto guard = [alive](std::function<void(const std::string&)> handler) -> HttpRequestCallBack::Handler {
    // An absent handler has to stay empty. Wrapped, it would pass a test for being set and then
    // throw when called, as with the null failure handler of ReportLevel.
    if (!handler) return {};
    return [alive, handler = std::move(handler)](const std::string& text) {
      if (!alive.expired()) handler(text);
    };
  };
  QmUtils::sendGetRequest(serverUrl() + ownQuery + commonQuery(),
                          HttpRequestCallBack(guard(std::move(success)), guard(std::move(fail))));
}

std::optional<nlohmann::json> QmToolWechat::getConfig(const std::string& key) const {
  return qmConfigLookup(config_, key);
}

std::optional<nlohmann::json> QmToolWechat::getWorkingConfig() const { return config_; }

void QmToolWechat::ReportLevel(const std::string& levelStatus, int level) {
  QmUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level) + "，成功！");
  // For level 3 and "fail" the own query is "m=rlevel&level_id=3&status=fail"; it follows the
  // "gss?" of the base address, and the common query comes after it.
  send(
      "m=rlevel&level_id=" + std::to_string(level) + "&status=" + WebRequest::formEncode(levelStatus),
      [](const std::string& reply) { QmUtils::showLog("上报关卡成功 result:" + reply); }, nullptr);
}

void QmToolWechat::sendEvent(const std::string& key) {
  send(
      "m=revent&event=" + WebRequest::formEncode(key),
      [](const std::string& reply) { QmUtils::showLog("上报自定义事件成功 result:" + reply); },
      [](const std::string& error) { QmUtils::showLog("上报自定义事件失败 result:" + error); });
}

void QmToolWechat::vibrate(VibrateType type) {
  MiniGamePlatform* platform = MiniGamePlatform::installed();
  if (type == VibrateType::Short) {
    // Without a platform the vibration is skipped and just the log line remains.
    if (platform != nullptr) platform->vibrateShort();
    QmUtils::showLog("调用了短震动");
  } else {
    if (platform != nullptr) platform->vibrateLong();
    QmUtils::showLog("调用了长震动");
  }
}

void QmToolWechat::jumpMoreGame() { QmUtils::showLog("点击了更多游戏挂件"); }

// No platform screen shows the agreement here: the game's own notice opens.
void QmToolWechat::jumpPravicy() {
  QmUtils::showLog("点击了隐私协议挂件");
  QmUtils::showPrivacyNotice();
}

void QmToolWechat::exitGame() { QmUtils::showLog("调用退出游戏功能"); }
