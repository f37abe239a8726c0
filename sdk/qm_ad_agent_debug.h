#pragma once

// Ad back end of the desktop and editor builds: shows the facade's local substitute
// views (QmUtils::createNativeBanner and friends) in place of real ads and grants every
// rewarded video at once, before showReardVideo returns.

#include "sdk/qm_ad_agent_base.h"

class QmAdAgentDebug : public QmAdAgentBase {
 public:
  void init() override;
  void hideBannerAd() override;
  void showReardVideo(std::optional<RewardVideoCallBack> callBack) override;
  GameObject* showNativeIcon(QmAdParame& param) override;
  void hideNativeIcon() override;
  void showIntersititialVideoAd() override;
  void initAdConfig() override;
  void showCustomAd(QmAdParame param) override;
  void hideCustomAd(int location) override;

 protected:
  void showBannerTimerTask(int location, bool isTimerRefresh) override;
  void presentIntersititial(const QmAdParame& param) override;
  const char* bannerRefreshLogSeparator() const override { return ":"; }
};
