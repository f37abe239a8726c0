/*
 * Gates ad requests by configuration and elapsed time, then passes the approved ones to one ad
 * back end. Showing needs common init and, except for rewarded videos, enough time since launch;
 * hiding needs common init alone. An interstitial must also clear a gap since the last approved
 * one and may then wait on a timer. A rewarded video's callback sits in a record shared with the
 * back end, so an outcome from either path ends in settle().
 */
#include "sdk/qm_ad_manager.h"

#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "sdk/qm_platform_backends.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

constexpr const char* kRewardVideoFailed = "激励视频加载失败！";

// Whole seconds between two epoch-millisecond times, truncated toward zero.
std::int64_t elapsedSeconds(std::int64_t now, std::int64_t since) { return (now - since) / 1000; }

}  // namespace

QmAdManager::QmAdManager() { init(); }

QmAdManager::QmAdManager(std::unique_ptr<AdAgent> agent) : agent_(std::move(agent)) {
  QmUtils::showLog("QmAdManager init!");
  agent_->init();
}

QmAdManager::~QmAdManager() = default;

// Calling it again replaces the back end but keeps the pending reward and the last interstitial
// time.
void QmAdManager::init() {
  QmUtils::showLog("QmAdManager init!");
  agent_ = QmPlatformBackends::current().makeAdAgent();
  agent_->init();
}

bool QmAdManager::checkShowAdTime() {
  if (!QmUtils::checkCommonIsInit()) return false;
  const std::int64_t now = QmUtils::ConvertDateTimeToLong();
  const float configured = QmUtils::getConfigFloatValue("first_show_ad_time", 0.0f);
  // A zero or negative setting means no wait. With 30 set, 29,999 ms since launch counts as 29 s
  // and is refused; 30,000 ms passes.
  const float first = configured > 0.0f ? configured : 0.0f;
  const std::int64_t elapsed = elapsedSeconds(now, QmUtils::luanch_time);
  QmUtils::showLog("验证当前广告显示时间：#showAdTime=" + qmFloatText(first) + " #interval=" + std::to_string(elapsed));
  return first <= static_cast<float>(elapsed);
}

bool QmAdManager::checkInsertAdTime() {
  if (!QmUtils::checkCommonIsInit()) return false;
  const float configured = QmUtils::getConfigFloatValue("interstitial_show_interval_time", 0.0f);
  const float gap = configured > 0.0f ? configured : -1.0f;
  const std::int64_t now = QmUtils::ConvertDateTimeToLong();
  const std::int64_t elapsed = elapsedSeconds(now, _insertLastShowTime);
  QmUtils::showLog("验证当前插屏广告显示时间：#showAdTime=" + qmFloatText(gap) +
                   " #interval=" + std::to_string(elapsed));
  if (gap > static_cast<float>(elapsed)) return false;
  // Stamped on approval only, so refused requests do not push the next one back. With a gap of 60,
  // a request 59 s after the last approval is refused and one at 60 s passes.
  _insertLastShowTime = now;
  return true;
}

void QmAdManager::showBannerAd(int location) {
  QmUtils::showLog("展示Banner广告 #location=" + std::to_string(location));
  if (QmUtils::checkCommonIsInit() && checkShowAdTime()) agent_->showBannerAd(QmAdParame(location, false));
}

void QmAdManager::showIntersititialAd(int location) {
  QmUtils::showLog("展示插屏广告 #location=" + std::to_string(location));
  // checkInsertAdTime() must stay last: it records the approval, and a request refused by an
  // earlier check must not use up the gap.
  if (!QmUtils::checkCommonIsInit() || !checkShowAdTime() || !checkInsertAdTime()) return;
  QmAdParame param(location, false);
  const float delay = QmUtils::getConfigFloatValue("interstitial_delay_show_time", 0.0f);
  if (delay > 0.0f) {
    QmUtils::showLog("延迟：" + qmFloatText(delay) + "秒，展示插屏广告 #location=" + std::to_string(location));
    // The timer outlives nothing it must not: a manager gone by then shows nothing.
    std::weak_ptr<QmAdManager*> self = self_;
    // No check is repeated when the timer fires; the record, with its screen size, dates from the
    // request.
    QmTimer::SetTimeout(delay, [self, param] {
      if (auto live = self.lock()) (*live)->agent_->showIntersititialAd(param);
    });
  } else {
    agent_->showIntersititialAd(param);
  }
}

void QmAdManager::showReardVideoAd(std::optional<RewardVideoCallBack> callBack) {
  QmUtils::showLog("展示激励视频广告");
  if (!QmUtils::checkCommonIsInit()) {
    if (callBack) callBack->fail(kRewardVideoFailed);
    return;
  }
  // The new video replaces any pending one; the replaced callback can no longer be paid,
  // whoever still holds it.
  if (rewardVideoCallBackObj) rewardVideoCallBackObj->settled = true;
  rewardVideoCallBackObj.reset();
  std::optional<RewardVideoCallBack> forAgent;
  if (callBack) {
    auto pending = std::make_shared<PendingRewardVideo>();
    pending->callBack = std::move(*callBack);
    // Stored before the back end is called, because a back end may report an outcome before
    // showReardVideo returns.
    rewardVideoCallBackObj = pending;
    // Both lambdas hold the record itself, not the manager, so a late event from a replaced video
    // meets its settled flag and pays nothing.
    forAgent = RewardVideoCallBack([pending] { settle(pending, true, {}); },
                                   [pending](const std::string& reason) { settle(pending, false, reason); });
  }
  agent_->showReardVideo(std::move(forAgent));
}

void QmAdManager::settle(const std::shared_ptr<PendingRewardVideo>& pending, bool granted, const std::string& reason) {
  if (pending->settled) return;
  // Set before the callback runs, so a second outcome reported from inside it returns above.
  pending->settled = true;
  // Moved out first: the callback may request the next video.
  const RewardVideoCallBack callBack = std::move(pending->callBack);
  if (granted) {
    callBack.succeed();
  } else {
    callBack.fail(reason);
  }
}

GameObject* QmAdManager::showNativeIconAd(QmAdParame param) {
  QmUtils::showLog("展示原生悬浮ICON广告");
  if (!QmUtils::checkCommonIsInit() || !checkShowAdTime()) return nullptr;
  // A zero or negative period turns the icon off here. A period of 2 passes, and a back end that
  // uses startIconRefresh then refreshes every 15 s.
  if (QmUtils::getConfigIntValue("native_icon_refresh_time", -1) <= 0) {
    QmUtils::showLog("服务器未开启原生悬浮ICON");
    return nullptr;
  }
  agent_->showNativeIcon(param);
  return nullptr;
}

void QmAdManager::showIntersitialVideoAd() {
  QmUtils::showLog("展示插屏视频广告");
  if (QmUtils::checkCommonIsInit() && checkShowAdTime()) agent_->showIntersititialVideoAd();
}

void QmAdManager::showCustomAd(QmAdParame param) {
  if (!QmUtils::checkCommonIsInit() || !checkShowAdTime()) return;
  QmUtils::showLog("显示原生模版广告");
  agent_->showCustomAd(param);
}

void QmAdManager::hideBannerAd() {
  if (!QmUtils::checkCommonIsInit()) return;
  QmUtils::showLog("隐藏Banner广告");
  agent_->hideBannerAd();
}

void QmAdManager::hideNativeIcon() {
  if (!QmUtils::checkCommonIsInit()) return;
  QmUtils::showLog("隐藏原生悬浮ICON广告");
  agent_->hideNativeIcon();
}

void QmAdManager::hideCustomAd(int location) {
  if (!QmUtils::checkCommonIsInit()) return;
  QmUtils::showLog("隐藏原生模版广告");
  agent_->hideCustomAd(location);
}

void QmAdManager::initAdConfig() { agent_->initAdConfig(); }

void QmAdManager::rewardVideoAdCallBack(const std::string& result) {
  // The report comes from outside the process: anything malformed is logged and the
  // pending callback is kept for a later, valid report.
  const nlohmann::json report = nlohmann::json::parse(result, nullptr, false);
  if (report.is_discarded() || !report.is_object() || !report.contains("code") || !report.contains("msg")) {
    QmUtils::showErrorLog("erro rewardVideoAdCallBack 回调数据格式错误！ #result=" + result);
    return;
  }
  const std::string codeText = qmJsonText(report["code"]);
  const std::string msg = qmJsonText(report["msg"]);
  int code = 0;
  try {
    std::size_t used = 0;
    const long long parsed = std::stoll(codeText, &used, 10);
    // The whole text must be a number within int range: "1x" stops after one of its two characters
    // and 3000000000 is too large, so both end in the catch below, as does a text with no digits.
    if (used != codeText.size() || parsed < INT32_MIN || parsed > INT32_MAX) throw std::invalid_argument("code");
    code = static_cast<int>(parsed);
  } catch (const std::exception&) {
    QmUtils::showErrorLog("erro rewardVideoAdCallBack code不是整数！ #code=" + codeText);
    return;
  }
  QmUtils::showLog("rewardVideoAdCallBack #code=" + std::to_string(code) + " #msg=" + msg);
  // Taken out before the call, so a callback that requests the next video keeps its own.
  const std::shared_ptr<PendingRewardVideo> pending = std::move(rewardVideoCallBackObj);
  rewardVideoCallBackObj.reset();
  // Null when the latest request had no callback or an earlier report already took it.
  if (!pending) return;
  // Only code 1 pays; a record the back end has already settled is left alone.
  settle(pending, code == 1, msg);
}
