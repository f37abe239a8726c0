#pragma once

// Ad back end of the WeChat mini-game build. Rewarded videos play through the
// platform's rewarded-video ad object (set up at the end of initAdConfig); banners,
// interstitials and template ads go to the facade's mini-game hooks, the native icon
// only logs and times its refresh.
//
// At most one rewarded-video callback is pending; every outcome (close, error, failed
// show) settles and clears it, and a new request replaces it.

#include <memory>
#include <optional>

#include "engine/platform/minigame_platform.h"
#include "sdk/qm_ad_agent_base.h"

class QmAdAgentWechat : public QmAdAgentBase {
 public:
  ~QmAdAgentWechat() override;

  void init() override;
  void hideBannerAd() override;
  void showReardVideo(std::optional<RewardVideoCallBack> callBack) override;
  GameObject* showNativeIcon(QmAdParame& param) override;
  void hideNativeIcon() override;
  void showIntersititialVideoAd() override;
  void initAdConfig() override;
  void showCustomAd(QmAdParame param) override;
  void hideCustomAd(int location) override;

  bool hasPendingCallBack() const { return pending_.has_value(); }

 protected:
  void showBannerTimerTask(int location, bool isTimerRefresh) override;
  void presentIntersititial(const QmAdParame& param) override;

 private:
  void initRewardVideoAd();
  // Settles and clears the pending callback.
  void settleFail(const char* reason);
  void settleClose(bool isEnded);

  std::shared_ptr<MiniGameRewardedVideoAd> rewardVideoAd_;
  std::optional<RewardVideoCallBack> pending_;
  // Platform handlers outlive nothing: they hold this weakly.
  std::shared_ptr<QmAdAgentWechat*> self_ = std::make_shared<QmAdAgentWechat*>(this);
};
