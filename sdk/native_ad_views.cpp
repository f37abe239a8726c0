/*
 * Handles button presses in the substitute ad views. OnBtnClickListener() reduces the current
 * selection to a name, and handleButton() logs it through the subclass's logButtonLine() before
 * acting on it.
 */
#include "sdk/native_ad_views.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "sdk/qm_utils.h"

void NativeAdView::OnBtnClickListener() {
  // With nothing selected the name is empty: the line is still logged, but no button matches.
  const GameObject* selected = EventSystem::currentSelectedGameObject();
  handleButton(selected != nullptr ? std::string_view(selected->name()) : std::string_view());
}

void NativeAdView::handleButton(std::string_view buttonName) {
  logButtonLine(buttonName);
  if (buttonName == "BtnClose") {
    GameObject::destroy(gameObject());
  } else if (buttonName == "BtnDownLoad" || buttonName == "BtnHideDownLoad") {
    QmUtils::showLog(clickText());
  }
}

// The banner and the icon write their button lines to the engine log, unfiltered.
void NativeBannerAd::logButtonLine(std::string_view buttonName) const {
  Log::info("NativeBanner btnName >>>" + std::string(buttonName));
}

void NativeIconAd::logButtonLine(std::string_view buttonName) const {
  Log::info("NativeIcon btnName >>>" + std::string(buttonName));
}

// Goes through QmUtils::showLog(), unlike the banner and the icon, so this line is subject to
// whatever that function does with log output.
void NativeIntersititialAd::logButtonLine(std::string_view buttonName) const {
  QmUtils::showLog("NativeIntersititialAd btnName >>>" + std::string(buttonName));
}
