/*
 * Offers more time once the countdown has run out. UIManager::update calls Show; a completed video
 * leads back through UIManager::AddTime, which restores the time scale and the controls.
 */
#include "game/level/time_over_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/common/screen_slide.h"
#include "game/level/ui_manager.h"
#include "game/state/global_values_manager.h"

void TimeOverPanel::Show() {
  showing_ = true;
  ScreenSlide::in(bk.get());
  if (MusicManager* sound = GameServices::sound()) sound->PlaySound(SoundId::TimeOver, false);
  invoke(&TimeOverPanel::StopTime, kFreezeDelaySeconds);
}

void TimeOverPanel::StopTime() { Time::setTimeScale(0.0f); }

void TimeOverPanel::WatchVideoToContinue() {
  Log::info("看视频继续游戏");
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  // The video outlasts this call and the panel may be gone when it ends, so the callbacks hold a
  // Ref and test it instead of capturing this.
  Ref<TimeOverPanel> self(this);
  RewardVideoCallBack callBack(
      [self] {
        TimeOverPanel* panel = self.get();
        if (panel == nullptr) return;
        // A video that ends before the freeze must not freeze the ride it resumed.
        panel->cancelInvoke(&TimeOverPanel::StopTime);
        panel->showing_ = false;
        ScreenSlide::out(panel->bk.get());
        // Must precede AddTime: that call shows the control panel again, and the countdown picks
        // its 30 s by this flag.
        GlobalValuesManager::isContinueTime = true;
        if (UIManager* manager = panel->uiManager.get()) manager->AddTime();
        if (GameObject* msg = panel->watchVideoSuccessMsg.get()) msg->setActive(true);
        GameServices::hideMoreGames();
      },
      [self](const std::string&) {
        TimeOverPanel* panel = self.get();
        if (panel == nullptr) return;
        // The screen stays open, so the player can ask again.
        if (GameObject* msg = panel->watchVideoFailMsg.get()) msg->setActive(true);
      });
  if (QmAdManager* ads = GameServices::ads()) {
    ads->showReardVideoAd(std::move(callBack));
  } else {
    // With no ad manager the request ends as a failed video instead of going unanswered.
    callBack.fail("no ad manager");
  }
}
