#pragma once

// Interface of an ad back end (debug, Android, WeChat). The ad manager creates exactly
// one, calls init() at once and initAdConfig() at common init; every other operation
// only after common init. Main thread only.

#include <optional>

#include "sdk/qm_ad_parame.h"
#include "sdk/reward_video_call_back.h"

class GameObject;

class AdAgent {
 public:
  virtual ~AdAgent() = default;

  // Prepares the back end; called once, when the manager is built.
  virtual void init() = 0;
  // Shows or refreshes the banner of the record's location.
  virtual void showBannerAd(QmAdParame param) = 0;
  // Hides the banner and stops its refresh timer.
  virtual void hideBannerAd() = 0;
  virtual void showIntersititialAd(QmAdParame param) = 0;
  // Plays a rewarded video; callBack may be none.
  virtual void showReardVideo(std::optional<RewardVideoCallBack> callBack) = 0;
  // Shows the floating native icon and refreshes it periodically; the record may be
  // changed (window size, parent). Returns a scene object or nullptr.
  virtual GameObject* showNativeIcon(QmAdParame& param) = 0;
  // Hides the icon and stops its refresh timer.
  virtual void hideNativeIcon() = 0;
  virtual void showIntersititialVideoAd() = 0;
  // Reads the per-location switches and starts the timed interstitial (common init).
  virtual void initAdConfig() = 0;
  virtual void showCustomAd(QmAdParame param) = 0;
  virtual void hideCustomAd(int location) = 0;
};
