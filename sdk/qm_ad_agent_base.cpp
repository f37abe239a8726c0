/*
 * Carries the logic that ad back ends share: per-location switches, refresh timers and the timed
 * interstitial. readAdConfigs() fills the map that showBannerAd() and showIntersititialAd()
 * consult, so it has to run before them; the actual display is left to showBannerTimerTask() and
 * presentIntersititial(). The banner and the icon each keep one timer id, where -1 means that no
 * timer is running.
 */
#include "sdk/qm_ad_agent_base.h"

#include "engine/core/log.h"
#include "sdk/qm_ad_location.h"
#include "sdk/qm_config_text.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

constexpr int kDefaultIconRefreshSeconds = 15;
constexpr int kMinIconRefreshSeconds = 3;

// The check has to come first, because operator[] on a const json object is undefined for a
// missing key. The result refers into element and is valid only as long as that is.
const nlohmann::json& requireMember(const nlohmann::json& element, const char* name) {
  if (!element.is_object() || !element.contains(name)) {
    throw QmConfigFormatError(std::string("missing \"") + name + "\"");
  }
  return element[name];
}

}  // namespace

// The banner callback captures this, so its timer must not outlive the object.
QmAdAgentBase::~QmAdAgentBase() {
  cancelBannerTimer();
  cancelIconTimer();
}

// A location without a record gets a default-constructed QmAdConfig, so callers need no separate
// case for it.
QmAdConfig QmAdAgentBase::lookUpConfig(int location) const {
  auto it = adConfigs_.find(location);
  return it != adConfigs_.end() ? it->second : QmAdConfig{};
}

bool QmAdAgentBase::readAdConfigs(ConfigsLine line, bool stopWhenEmpty) {
  adConfigs_.clear();
  const nlohmann::json configs = QmUtils::getConfigJsonArryValue("ad_location_configs");
  if (line != ConfigsLine::None) {
    const std::string text = "ad_location_configs:" + QmUtils::getConfigStrValue("ad_location_configs", "no value");
    if (line == ConfigsLine::EngineLog) {
      Log::info(text);
    } else {
      QmUtils::showLog(text);
    }
  }
  // An empty configuration is not a format error; stopWhenEmpty only decides whether the caller is
  // told to go on.
  if (qmJsonText(configs).empty()) return !stopWhenEmpty;
  try {
    if (!configs.is_array()) throw QmConfigFormatError("not an array");
    for (const nlohmann::json& element : configs) {
      QmAdConfig config;
      config.show_banner_ad = qmParseBool(qmJsonText(requireMember(element, "show_banner_ad")));
      config.show_intersitial_ad = qmParseBool(qmJsonText(requireMember(element, "show_intersitial_ad")));
      config.location = qmParseInt(qmJsonText(requireMember(element, "location")));
      // emplace() does not overwrite, so a repeated location is detected here and ends the reading
      // with an error. Records stored before a bad element stay in the map, although the result is
      // false.
      if (!adConfigs_.emplace(config.location, config).second) {
        throw QmConfigFormatError("location " + std::to_string(config.location) + " given twice");
      }
    }
  } catch (const QmConfigFormatError& e) {
    QmUtils::showErrorLog(std::string("erro ad_location_configs 配置格式错误！ #msg=") + e.what());
    return false;
  }
  return true;
}

void QmAdAgentBase::startTimedInterstitial(float seconds) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(seconds > 0.0f)) return;
  QmTimer::SetInterval(
      seconds,
      [] {
        QmUtils::showLog("定时调用插屏广告！");
        // Goes through the manager instead of this object, so the location's interstitial switch
        // is looked up again on each tick.
        if (QmUtils::adManager) QmUtils::adManager->showIntersititialAd(kTimedInterstitialLocation);
      },
      -1);
}

void QmAdAgentBase::showBannerAd(QmAdParame param) {
  const QmAdConfig config = lookUpConfig(param.location);
  QmUtils::showLog("当前位置服务器Banner的配置：" + config.ToString());
  if (!config.show_banner_ad) {
    QmUtils::showLog("当前位置不显示Banner！");
    hideBannerAd();
    return;
  }
  const int location = param.location;
  // Shows the banner at once with false; the timer's later calls pass true.
  showBannerTimerTask(location, false);
  cancelBannerTimer();
  const int refresh = QmUtils::getConfigIntValue("banner_refresh_time", -1);
  QmUtils::showLog(std::string("服务器Banner 配置：#refreshBannerTime") + bannerRefreshLogSeparator() +
                   std::to_string(refresh));
  // For example, 30 refreshes every 30 seconds, while 0 or the default -1 leaves the banner
  // without a timer. The old timer is already cancelled by then, so repeated calls never leave two
  // running.
  if (refresh > 0) {
    refreshBannerTimer_ = QmTimer::SetInterval(
        static_cast<float>(refresh),
        [this, refresh, location] {
          QmUtils::showLog("定时" + std::to_string(refresh) + "秒刷新Banner！");
          showBannerTimerTask(location, true);
        },
        -1);
  }
}

void QmAdAgentBase::showIntersititialAd(QmAdParame param) {
  const QmAdConfig config = lookUpConfig(param.location);
  QmUtils::showLog("当前位置服务器插屏的配置：" + config.ToString());
  if (!config.show_intersitial_ad) {
    QmUtils::showLog("当前位置不显示插屏！");
    return;
  }
  presentIntersititial(param);
}

void QmAdAgentBase::cancelBannerTimer() {
  if (refreshBannerTimer_ == -1) return;
  QmTimer::ClearTimer(refreshBannerTimer_);
  // Resetting the id keeps a later cancel from clearing the same timer twice.
  refreshBannerTimer_ = -1;
}

void QmAdAgentBase::cancelIconTimer() {
  if (refreshIconTimer_ == -1) return;
  QmTimer::ClearTimer(refreshIconTimer_);
  refreshIconTimer_ = -1;
}

void QmAdAgentBase::startIconRefresh(std::function<void()> refresh, bool logConfig) {
  cancelIconTimer();
  int period = QmUtils::getConfigIntValue("native_icon_refresh_time", kDefaultIconRefreshSeconds);
  if (logConfig) QmUtils::showLog("服务器原生悬浮ICON 配置：#native_icon_refresh_time=" + std::to_string(period));
  // A period of 3 or less becomes 15, while 4 is kept. The configuration line above logs the value
  // as read, before this replacement.
  if (period <= kMinIconRefreshSeconds) {
    QmUtils::showLog("悬浮ICON必须大于3秒，当前默认为15秒刷新");
    period = kDefaultIconRefreshSeconds;
  }
  refreshIconTimer_ = QmTimer::SetInterval(
      static_cast<float>(period),
      [period, refresh = std::move(refresh)] {
        QmUtils::showLog("定时" + std::to_string(period) + "秒刷新ICON！");
        // An empty refresh function is allowed; the timer then only writes its log line.
        if (refresh) refresh();
      },
      -1);
}
