/*
 * Shows ads through the facade's substitute views and leaves refresh timing to the base class.
 * Each display or hide looks the facade up afresh and skips the view call when there is none, so a
 * timer that fires after the facade is gone draws nothing.
 */
#include "sdk/qm_ad_agent_debug.h"

#include "sdk/qm_utils.h"

namespace {

QmUtils* facade() { return QmUtils::instance.get(); }

}  // namespace

void QmAdAgentDebug::init() {}

void QmAdAgentDebug::initAdConfig() {
  if (!readAdConfigs(ConfigsLine::None, true)) return;
  startTimedInterstitial(QmUtils::getConfigFloatValue("interval_time_show_cp", -1.0f));
}

void QmAdAgentDebug::showBannerTimerTask(int, bool) {
  if (QmUtils* f = facade()) f->createNativeBanner();
}

void QmAdAgentDebug::hideBannerAd() {
  cancelBannerTimer();
  if (QmUtils* f = facade()) f->destroyBanner();
}

void QmAdAgentDebug::presentIntersititial(const QmAdParame&) {
  if (QmUtils* f = facade()) f->createNativeIntersitial();
}

void QmAdAgentDebug::showIntersititialVideoAd() {}

void QmAdAgentDebug::showReardVideo(std::optional<RewardVideoCallBack> callBack) {
  if (callBack) callBack->succeed();
}

GameObject* QmAdAgentDebug::showNativeIcon(QmAdParame& param) {
  QmAdParame record = param;
  if (QmUtils* f = facade()) {
    // The first display gets its own copy, so whatever the call does to its argument, the closure
    // below still starts from the caller's values.
    QmAdParame first = record;
    f->createNativeIcon(first);
  }
  startIconRefresh(
      [record]() mutable {
        if (QmUtils* f = facade()) f->createNativeIcon(record);
      },
      false);
  return nullptr;
}

void QmAdAgentDebug::hideNativeIcon() {
  cancelIconTimer();
  if (QmUtils* f = facade()) f->destroyNativeIcon();
}

void QmAdAgentDebug::showCustomAd(QmAdParame) {}

void QmAdAgentDebug::hideCustomAd(int) {}
