/*
 * Plays rewarded videos through the mini-game platform and passes interstitials and template ads
 * to the facade. initAdConfig has to run first, because it creates the ad object; until then a
 * video request fails at once. showReardVideo stores the caller's callback in pending_, and the
 * close, error and failed-show handlers end in the two settle methods, which report at most once
 * per stored callback.
 */
#include "sdk/qm_ad_agent_wechat.h"

#include <string>

#include "sdk/qm_utils.h"

namespace {

constexpr const char* kLoadFailed = "激励视频加载失败！";
constexpr const char* kLoadError = "激励视频加载异常！";
constexpr const char* kNotWatched = "播放完整激励视频才能获取到奖励！";

}  // namespace

QmAdAgentWechat::~QmAdAgentWechat() {
  if (rewardVideoAd_) {
    // The platform may keep the ad object; its handlers must not reach a dead back end.
    rewardVideoAd_->onError({});
    rewardVideoAd_->onClose({});
    rewardVideoAd_->onLoad({});
  }
}

void QmAdAgentWechat::init() {}

void QmAdAgentWechat::initAdConfig() {
  if (!readAdConfigs(ConfigsLine::SdkLog, false)) return;
  startTimedInterstitial(static_cast<float>(QmUtils::getConfigIntValue("interval_time_show_cp", -1)));
  initRewardVideoAd();
}

void QmAdAgentWechat::initRewardVideoAd() {
  const std::string adUnitId = QmUtils::getConfigStrValue("video_pos_id", "");
  QmUtils::showLog("Wechat initRewardVideoAd id=" + adUnitId);
  MiniGamePlatform* platform = MiniGamePlatform::installed();
  if (platform == nullptr) {
    QmUtils::showErrorLog("erro 小游戏平台不存在，激励视频不可用！");
    return;
  }
  rewardVideoAd_ = platform->createRewardedVideoAd(adUnitId);
  if (!rewardVideoAd_) return;
  std::weak_ptr<QmAdAgentWechat*> self = self_;
  rewardVideoAd_->onError([self](const std::string& errMsg) {
    QmUtils::showLog("reward videoAd error:" + errMsg);
    if (auto live = self.lock()) (*live)->settleFail(kLoadError);
  });
  rewardVideoAd_->onClose([self](bool isEnded) {
    QmUtils::showLog(std::string("reward videoAd close:") + (isEnded ? "True" : "False"));
    if (auto live = self.lock()) (*live)->settleClose(isEnded);
  });
  rewardVideoAd_->onLoad([] { QmUtils::showLog("reward video OnLoad"); });
}

void QmAdAgentWechat::settleFail(const char* reason) {
  if (!pending_) return;
  // Moved out and cleared before the call: fail() runs caller code that may request the next
  // video, and clearing afterwards would erase that new callback.
  RewardVideoCallBack callBack = std::move(*pending_);
  pending_.reset();
  callBack.fail(reason);
}

void QmAdAgentWechat::settleClose(bool isEnded) {
  // A close that follows an error, with no new request in between, finds nothing pending and is
  // ignored.
  if (!pending_) return;
  RewardVideoCallBack callBack = std::move(*pending_);
  pending_.reset();
  if (isEnded) {
    callBack.succeed();
  } else {
    callBack.fail(kNotWatched);
  }
}

void QmAdAgentWechat::showReardVideo(std::optional<RewardVideoCallBack> callBack) {
  // Stored before the ad check so that a missing ad is reported through settleFail as well. A
  // request without a callback clears the earlier one.
  pending_ = std::move(callBack);
  if (!rewardVideoAd_) {
    settleFail(kLoadFailed);
    return;
  }
  std::weak_ptr<QmAdAgentWechat*> self = self_;
  std::shared_ptr<MiniGameRewardedVideoAd> ad = rewardVideoAd_;
  // The failure handler is handed to the ad itself, so a strong reference inside it could keep the
  // ad alive in a cycle.
  std::weak_ptr<MiniGameRewardedVideoAd> weakAd = ad;
  ad->show([] { QmUtils::showLog("激励视频展示成功！"); },
           [self, weakAd](const std::string&) {
             QmUtils::showLog("激励视频展示失败！");
             // Loads again so that a later show has a video to try. If load() reports an error
             // straight away, onError settles with kLoadError and the call below finds nothing
             // pending.
             if (auto adObject = weakAd.lock()) adObject->load();
             if (auto live = self.lock()) (*live)->settleFail(kLoadFailed);
           });
}

void QmAdAgentWechat::showBannerTimerTask(int, bool) {
  QmUtils::showLog("Wechat showBannerTimerTask id=" + QmUtils::getConfigStrValue("banner_pos_id", ""));
}

void QmAdAgentWechat::hideBannerAd() {
  cancelBannerTimer();
  QmUtils::hidePogBannerAd();
}

void QmAdAgentWechat::presentIntersititial(const QmAdParame& param) { QmUtils::showPogIntersititialAd(param.location); }

void QmAdAgentWechat::showIntersititialVideoAd() {}

GameObject* QmAdAgentWechat::showNativeIcon(QmAdParame& param) {
  param.refreshWinSize();
  param.parent = nullptr;
  startIconRefresh({}, true);
  return nullptr;
}

void QmAdAgentWechat::hideNativeIcon() { cancelIconTimer(); }

void QmAdAgentWechat::showCustomAd(QmAdParame param) { QmUtils::showPogCustomAd(param.toJsonText()); }

void QmAdAgentWechat::hideCustomAd(int location) { QmUtils::hidePogCustomAd(location); }
