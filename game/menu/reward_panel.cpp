/*
 * Opens and closes the coin-reward panel and pays out for a watched video. Show swaps the menu's
 * widgets for a banner and slides the panel in; Close puts the widgets back and slides it out.
 * RewardCoin starts the video, and its callbacks add the coins and raise a message.
 */
#include "game/menu/reward_panel.h"
#include "game/common/object_refs.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/common/screen_slide.h"
#include "game/state/global_values_manager.h"

namespace {
constexpr float kIconTop = 300.0f;

}  // namespace

void RewardPanel::Show() {
  QmAdManager* ads = GameServices::ads();
  if (ads != nullptr) ads->showBannerAd(QmAdLocation::Skin);
  GameServices::hideMoreGames();
  if (ads != nullptr) ads->hideNativeIcon();
  showAD();
  ScreenSlide::in(bk.get());
}

void RewardPanel::showAD() {
  // The default is false, so without this setting no interstitial is shown.
  if (!QmUtils::getConfigBooleanValue("isInterstitialGold", false)) return;
  if (QmAdManager* ads = GameServices::ads()) ads->showIntersititialAd(QmAdLocation::Skin);
}

void RewardPanel::Close() {
  GameObject* parent = mainPanel.get();
  GameServices::showMoreGamesUnder(parent != nullptr ? parent->transform() : nullptr);
  GameServices::showNativeIconAt(kIconTop);
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  ScreenSlide::out(bk.get());
}

void RewardPanel::RewardCoin() {
  Log::info("领取金币");
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  // The Ref lets the callbacks find out whether the panel still exists; only the messages depend
  // on it.
  Ref<RewardPanel> self(this);
  RewardVideoCallBack callBack(
      [self] {
        // The video was watched: it pays even when the panel (its scene) has gone
        // before the video reported back. The game state outlives every scene.
        if (GlobalValuesManager* state = GlobalValuesManager::instance.get()) state->AddCoin(kVideoCoins);
        if (RewardPanel* panel = self.get()) setActive(panel->watchVideoSuccessMsg, true);
        Log::info("激励视频播放成功");
      },
      [self](const std::string&) {
        if (RewardPanel* panel = self.get()) setActive(panel->watchVideoFailMsg, true);
        Log::info("激励视频播放失败");
      });
  if (QmAdManager* ads = GameServices::ads()) {
    ads->showReardVideoAd(std::move(callBack));
  } else {
    // With no ad manager the request fails at once, which shows the failure message and pays
    // nothing.
    callBack.fail("no ad manager");
  }
}
