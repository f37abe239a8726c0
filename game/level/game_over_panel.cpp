/*
 * Slides the lose screen in and out and keeps showing_ as the state that other code can query.
 * Show also reports the failure and hides finishPanel, and Close brings that object back. The coin
 * text is written on enable, then again when the shared changeCoin flag is raised.
 */
#include "game/level/game_over_panel.h"
#include "game/common/object_refs.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/common/screen_slide.h"
#include "game/menu/reward_panel.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;
constexpr float kIconTop = 300.0f;

}  // namespace

void GameOverPanel::Show() {
  showing_ = true;
  ShowAd();
  GameServices::reportGameFail(G::currentLevel);
  // Unless the flag is raised again, the control panel's next enable starts from its full time
  // instead of the 30 s of a time-over continue.
  G::isContinueTime = false;
  setActive(finishPanel, false);
  ScreenSlide::in(bk.get());
}

void GameOverPanel::ShowAd() {
  if (QmAdManager* ads = GameServices::ads()) ads->showBannerAd(QmAdLocation::Over);
  GameServices::showMoreGamesUnder(transform());
  GameServices::showNativeIconAt(kIconTop);
}

void GameOverPanel::Close() {
  showing_ = false;
  setActive(finishPanel, true);
  ScreenSlide::out(bk.get());
}

void GameOverPanel::onEnable() {
  // update writes the text only after a coin change, so the current amount has to be put in here.
  if (Text* text = cointxt.get()) text->text = std::to_string(G::coin);
}

void GameOverPanel::update() {
  if (!G::changeCoin) return;
  if (Text* text = cointxt.get()) text->text = std::to_string(G::coin);
  G::changeCoin = false;
}

void GameOverPanel::RewardBtn() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  if (GameObject* panel = rewardPanel.get()) {
    if (auto* reward = panel->getComponent<RewardPanel>()) reward->Show();
  }
  setActive(coverPanel, true);
}
