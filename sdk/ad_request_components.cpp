#include "sdk/ad_request_components.h"

#include "sdk/qm_utils.h"

// Without a started SDK (a scene opened on its own) there is nobody to ask.
void bannerad::onEnable() {
  if (QmUtils::adManager) QmUtils::adManager->showBannerAd(pos);
}

void bannerad::onDisable() {
  if (QmUtils::adManager) QmUtils::adManager->hideBannerAd();
}

void insterad::onEnable() {
  if (QmUtils::adManager) QmUtils::adManager->showIntersititialAd(pos);
}
