/*
 * Slides the settings panel in and out and flips the sound and music switches. Each switch lives
 * in three places that a click changes together: a flag in GlobalValuesManager, an int in the
 * settings store and the mark over the button. Show places the privacy widget under this panel,
 * and Close puts it back under the main panel.
 */
#include "game/menu/set_panel.h"
#include "game/common/object_refs.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/common/screen_slide.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;

Transform* transformOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o != nullptr ? o->transform() : nullptr;
}
}  // namespace

// Reads the global flags, not the store, so it relies on their being loaded before the panel is
// enabled.
void SetPanel::onEnable() {
  if (!G::musicOn) setActive(musicBanned, true);
  if (!G::soundOn) setActive(soundBanned, true);
}

void SetPanel::Show() {
  if (QmAdManager* ads = GameServices::ads()) ads->showBannerAd(QmAdLocation::Skin);
  QmAdParame privacy = GameServices::placement();
  privacy.parent = transform();
  privacy.right = 0.0f;
  privacy.bottom = kPrivacyBottom;
  QmUtils::showPrivacyWidget(&privacy);
  ScreenSlide::in(bk.get());
}

void SetPanel::Close() {
  // The widget still hangs under this panel from Show; it is hidden first, then placed again under
  // the main panel.
  QmUtils::hidePrivacyWidget();
  GameServices::showMoreGamesUnder(transformOf(mainPanel));
  GameServices::showNativeIconAt(kIconTop);
  QmAdParame privacy = GameServices::placement();
  privacy.parent = transformOf(mainPanel);
  privacy.right = 0.0f;
  privacy.bottom = kPrivacyBottom;
  QmUtils::showPrivacyWidget(&privacy);
  ScreenSlide::out(bk.get());
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
}

void SetPanel::SoundBtnClick() {
  SettingsStore& store = SettingsStore::active();
  if (G::soundOn) {
    store.setInt(SaveKeys::SoundOn, 0);
    Log::info("关闭音效");
    G::soundOn = false;
    setActive(soundBanned, true);
  } else {
    store.setInt(SaveKeys::SoundOn, 1);
    Log::info("开启音效");
    G::soundOn = true;
    setActive(soundBanned, false);
  }
}

void SetPanel::MusicBtnClick() {
  SettingsStore& store = SettingsStore::active();
  MusicManager* sound = GameServices::sound();
  if (G::musicOn) {
    store.setInt(SaveKeys::MusicOn, 0);
    Log::info("关闭音乐");
    G::musicOn = false;
    setActive(musicBanned, true);
    // Music already playing is stopped here; the sound switch has no such step. Without a
    // MusicManager the store, flag and mark still change.
    if (sound != nullptr) sound->StopBKMusic();
  } else {
    store.setInt(SaveKeys::MusicOn, 1);
    Log::info("开启音乐");
    G::musicOn = true;
    setActive(musicBanned, false);
    if (sound != nullptr) sound->PlayBkMusic();
  }
}
