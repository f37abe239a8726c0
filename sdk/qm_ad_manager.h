#pragma once

// QmAdManager: the one object through which the game and the SDK ask for ads.
//
// Callers name an ad location (QmAdLocation). The manager applies the SDK-wide rules
// and hands approved requests to the ad back end (AdAgent) chosen at construction:
//  - nothing before common init (a rewarded video then fails at once with
//    "激励视频加载失败！");
//  - banners, interstitials, interstitial videos, the native icon and template ads wait
//    "first_show_ad_time" whole seconds after QmUtils::luanch_time;
//  - interstitials keep "interstitial_show_interval_time" whole seconds between
//    approvals, and may be delayed by "interstitial_delay_show_time" seconds (SDK timer,
//    scaled time); approval time counts from the request, not the display.
// Times are wall-clock milliseconds from QmUtils::ConvertDateTimeToLong() (the engine's
// unscaled time in headless runs).
//
// Rewarded videos: each request's callback is settled at most once, by whichever
// outcome comes first (the back end's own events, or the Java side's report through
// rewardVideoAdCallBack). Every request replaces the pending callback, so a report that
// comes later belongs to the latest video: a request without a callback (the automatic
// end-of-level video) leaves nothing to pay, and the replaced callback is never called.
// Lives as long as the process (QmUtils::adManager). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ad_agent.h"
#include "sdk/qm_ad_parame.h"
#include "sdk/reward_video_call_back.h"

class GameObject;

class QmAdManager {
 public:
  // Runs init(): picks the back end by platform and calls its init().
  QmAdManager();
  // With a given back end (tests); its init() is called.
  explicit QmAdManager(std::unique_ptr<AdAgent> agent);
  ~QmAdManager();
  QmAdManager(const QmAdManager&) = delete;
  QmAdManager& operator=(const QmAdManager&) = delete;

  void init();
  void showBannerAd(int location);
  void showIntersititialAd(int location);
  void showReardVideoAd(std::optional<RewardVideoCallBack> callBack = std::nullopt);
  // Always nullptr; the back end's view is not handed out.
  GameObject* showNativeIconAd(QmAdParame param);
  void showIntersitialVideoAd();
  void hideBannerAd();
  void hideNativeIcon();
  void initAdConfig();
  // The Java side's report: {"code": 1 | other, "msg": text}. A report that is not a
  // JSON object, lacks either member or has a non-integer code is logged as an error
  // and leaves the pending callback in place.
  void rewardVideoAdCallBack(const std::string& result);
  void showCustomAd(QmAdParame param);
  void hideCustomAd(int location);

  AdAgent* agent() const { return agent_.get(); }
  bool hasPendingRewardVideo() const { return rewardVideoCallBackObj && !rewardVideoCallBackObj->settled; }
  std::int64_t insertLastShowTime() const { return _insertLastShowTime; }

 private:
  bool checkShowAdTime();
  bool checkInsertAdTime();

  // The caller's callback of one request, shared with the back end's copy.
  struct PendingRewardVideo {
    RewardVideoCallBack callBack;
    bool settled = false;
  };
  static void settle(const std::shared_ptr<PendingRewardVideo>& pending, bool granted, const std::string& reason);

  std::shared_ptr<PendingRewardVideo> rewardVideoCallBackObj;
  std::unique_ptr<AdAgent> agent_;
  std::int64_t _insertLastShowTime = 0;
  // Weakly held by delayed interstitials.
  std::shared_ptr<QmAdManager*> self_ = std::make_shared<QmAdManager*>(this);
};
