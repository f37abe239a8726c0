#pragma once

// The skeleton that the three ad back ends share: the per-location switches read from
// "ad_location_configs", one banner refresh timer, one native-icon refresh timer and the
// timed interstitial. Each back end supplies what a display means for it.
//
// Timers are SDK timers (QmTimer, scaled frame time). At most one banner and one icon
// refresh timer run per back end: a show cancels the previous one first, a hide cancels
// and forgets it, and destroying the back end cancels both.

#include <functional>
#include <map>
#include <string>

#include "sdk/ad_agent.h"
#include "sdk/qm_ad_config.h"

class QmAdAgentBase : public AdAgent {
 public:
  ~QmAdAgentBase() override;

  void showBannerAd(QmAdParame param) override;
  void showIntersititialAd(QmAdParame param) override;

  const std::map<int, QmAdConfig>& adConfigs() const { return adConfigs_; }
  int refreshBannerTimer() const { return refreshBannerTimer_; }
  int refreshIconTimer() const { return refreshIconTimer_; }

 protected:
  // How the "ad_location_configs:" line of initAdConfig is written.
  enum class ConfigsLine { EngineLog, SdkLog, None };

  // One banner display (also each refresh).
  virtual void showBannerTimerTask(int location, bool isTimerRefresh) = 0;
  // The display of an interstitial the location's switch allows.
  virtual void presentIntersititial(const QmAdParame& param) = 0;
  // "服务器Banner 配置：#refreshBannerTime" followed by this text and the period.
  virtual const char* bannerRefreshLogSeparator() const { return ""; }

  // The entry for `location`, or a default record (both switches on).
  QmAdConfig lookUpConfig(int location) const;

  // Steps shared by every initAdConfig: rebuilds the switches from
  // "ad_location_configs". False when initAdConfig must stop here: a malformed element
  // (logged; the entries before it stay), or, with stopWhenEmpty, an empty value.
  bool readAdConfigs(ConfigsLine line, bool stopWhenEmpty);
  // Requests an interstitial at the timed location every `seconds` while the process
  // runs, when `seconds` > 0. The tag is not kept.
  static void startTimedInterstitial(float seconds);

  void cancelBannerTimer();
  void cancelIconTimer();
  // Steps 3 to 6 of the native icon: cancels the running icon timer, reads the period
  // ("native_icon_refresh_time", default 15; 3 or less becomes 15) and starts the
  // refresh timer, whose action logs and runs `refresh`.
  void startIconRefresh(std::function<void()> refresh, bool logConfig);

 private:
  std::map<int, QmAdConfig> adConfigs_;
  int refreshBannerTimer_ = -1;
  int refreshIconTimer_ = -1;
};
