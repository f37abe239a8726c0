#include "game/menu/main_panel.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/state/global_values_manager.h"
#include "sdk/qm_ad_location.h"
#include "sdk/qm_ad_manager.h"
#include "sdk/qm_ad_parame.h"
#include "sdk/qm_utils.h"

namespace {
using G = GlobalValuesManager;
}

void MainPanel::onEnable() {
  ShowAd();
  if (Text* text = cointxt.get()) text->text = std::to_string(G::coin);
}

void MainPanel::update() {
  if (!G::changeCoin) return;
  if (Text* text = cointxt.get()) text->text = std::to_string(G::coin);
  G::changeCoin = false;
}

void MainPanel::ShowAd() {
  if (QmAdManager* ads = GameServices::ads()) ads->showBannerAd(QmAdLocation::Home);
  QmAdParame moreGames(transform(), 0.0f, kMoreGamesTop, -1.0f, -1.0f, 0.8f);
  QmUtils::showMoreGamesWidget(&moreGames);
  GameServices::showNativeIconAt(kIconTop);
  QmAdParame privacy(transform(), -1.0f, -1.0f, 0.0f, kPrivacyBottom);
  QmUtils::showPrivacyWidget(&privacy);
}

void MainPanel::HideAd() {
  QmUtils::hideMoreGamesWidget();
  if (QmAdManager* ads = GameServices::ads()) ads->hideNativeIcon();
  QmUtils::hidePrivacyWidget();
}

void MainPanel::StartGame() {
  HideAd();
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  G::showUnlockBike = false;
  GameServices::reportGameStart(G::currentLevel);
  SceneManager::loadScene(SceneNames::level(SettingsStore::active().getInt(SaveKeys::CurrentLevel, 0)));
}
