/*
 * Runs the pause screen and its switches. Show slides the panel in and schedules StopTime, which
 * sets the time scale to 0; Close and HomeBtn both cancel that call and set the scale back to 1.
 * Each switch keeps three things in step: the flag in GlobalValuesManager, the stored value (1 on,
 * 0 off) and the "banned" object, which is active while the setting is off.
 */
#include "game/level/stop_panel.h"
#include "game/common/object_refs.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/common/screen_slide.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;

}  // namespace

void StopPanel::Show() {
  showing_ = true;
  if (QmAdManager* ads = GameServices::ads()) ads->showBannerAd(QmAdLocation::Pause);
  showAD();
  ScreenSlide::in(bk.get());
  invoke(&StopPanel::StopTime, kFreezeDelaySeconds);
}

void StopPanel::showAD() {
  // The fallback is false, so without a configured value no interstitial is requested; the banner
  // from Show does not depend on this.
  if (!QmUtils::getConfigBooleanValue("isInterstitialPast", false)) return;
  if (QmAdManager* ads = GameServices::ads()) ads->showIntersititialAd(QmAdLocation::Pause);
}

void StopPanel::StopTime() { Time::setTimeScale(0.0f); }

void StopPanel::onEnable() {
  // Only the off state is applied here. With a flag on, its object stays as it was, and the
  // switches are what hide it.
  if (!G::musicOn) setActive(musicBanned, true);
  if (!G::soundOn) setActive(soundBanned, true);
  if (MusicManager* sound = GameServices::sound()) sound->MuteCounterSound();
}

void StopPanel::Close() {
  // Closed within the freeze delay: the freeze must not come after the ride resumed.
  cancelInvoke(&StopPanel::StopTime);
  // UIManager::rideRunning reads this through showing(), so the ride counts as paused until it is
  // cleared.
  showing_ = false;
  ScreenSlide::out(bk.get());
  if (MusicManager* sound = GameServices::sound()) {
    sound->recoveyCounterSound();
    sound->PlayClickSound();
  }
  Time::setTimeScale(1.0f);
}

void StopPanel::SoundBtnClick() {
  SettingsStore& store = SettingsStore::active();
  if (G::soundOn) {
    Log::info("关闭音效");
    store.setInt(SaveKeys::SoundOn, 0);
    G::soundOn = false;
    setActive(soundBanned, true);
  } else {
    Log::info("开启音效");
    store.setInt(SaveKeys::SoundOn, 1);
    G::soundOn = true;
    setActive(soundBanned, false);
  }
}

void StopPanel::MusicBtnClick() {
  SettingsStore& store = SettingsStore::active();
  MusicManager* sound = GameServices::sound();
  if (G::musicOn) {
    Log::info("关闭音乐");
    store.setInt(SaveKeys::MusicOn, 0);
    G::musicOn = false;
    setActive(musicBanned, true);
    // The music switch also acts on the player at once; the sound switch only changes the flag and
    // the picture.
    if (sound != nullptr) sound->StopBKMusic();
  } else {
    Log::info("开启音乐");
    store.setInt(SaveKeys::MusicOn, 1);
    G::musicOn = true;
    setActive(musicBanned, false);
    if (sound != nullptr) sound->PlayBkMusic();
  }
}

void StopPanel::HomeBtn() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  cancelInvoke(&StopPanel::StopTime);
  // Close does not run on this path, so a freeze that has already happened is undone here.
  Time::setTimeScale(1.0f);
  G::isTrySkin = false;
  G::isOverPanelShow = false;
  G::isContinueTime = false;
  // Home is also offered on the time-over screen: left set, the flag would open the
  // time-over screen of the next level at once.
  G::isOverTime = false;
  G::tryBikes = {};
  HideAd();
  SceneManager::loadScene(SceneNames::Main);
}

void StopPanel::HideAd() {
  if (QmAdManager* ads = GameServices::ads()) ads->hideBannerAd();
}
