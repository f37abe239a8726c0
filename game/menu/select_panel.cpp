#include "game/menu/select_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/common/screen_slide.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;

void playClick() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
}
}  // namespace

void startSavedLevel() {
  const int level = SettingsStore::active().getInt(SaveKeys::CurrentLevel, 0);
  // The saved level is the one played next; a level won and left by Home has moved it
  // past the level last played, and the level's screens rate and unlock by this one.
  if (level >= 1) G::currentLevel = level;
  GameServices::reportGameStart(G::currentLevel);
  SceneManager::loadScene(SceneNames::level(level));
}

void SelectPanel::Show() {
  if (QmAdManager* ads = GameServices::ads()) ads->showBannerAd(QmAdLocation::Level);
  showAD();
  ScreenSlide::in(bk.get());
  // The carousel reads the pointer anywhere on the screen: it must not scroll under
  // the level cells. Close brings it back.
  if (GameObject* scroll = bikeScroll.get()) scroll->setActive(false);
}

void SelectPanel::showAD() {
  if (!QmUtils::getConfigBooleanValue("isInterstitialLevel", false)) return;
  if (QmAdManager* ads = GameServices::ads()) ads->showIntersititialAd(QmAdLocation::Level);
}

void SelectPanel::Close() {
  ShowAd();
  ScreenSlide::out(bk.get());
  playClick();
  if (GameObject* scroll = bikeScroll.get()) scroll->setActive(true);
}

void SelectPanel::ShowAd() {
  GameObject* parent = mainPanel.get();
  GameServices::showMoreGamesUnder(parent != nullptr ? parent->transform() : nullptr);
  GameServices::showNativeIconAt(kIconTop);
  QmAdParame privacy = GameServices::placement();
  privacy.parent = transform();
  privacy.right = 0.0f;
  privacy.bottom = kPrivacyBottom;
  QmUtils::showPrivacyWidget(&privacy);
}

void SelectPanel::HideAd() {
  if (QmAdManager* ads = GameServices::ads()) {
    ads->hideBannerAd();
    ads->hideCustomAd(1);
  }
}

void SelectPanel::LoadScene(int levelnum) {
  G::showUnlockBike = false;
  playClick();
  G::currentLevel = levelnum;
  SettingsStore::active().setInt(SaveKeys::CurrentLevel, levelnum);
  HideAd();
  GameServices::reportGameStart(G::currentLevel);
  SceneManager::loadScene(SceneNames::level(levelnum));
  G::isOverPanelShow = false;
}

void SelectPanel::StartGame() {
  G::showUnlockBike = false;
  playClick();
  HideAd();
  startSavedLevel();
}
