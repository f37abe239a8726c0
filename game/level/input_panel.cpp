/*
 * Counts totalTime down and publishes it in shared state, where the win screen reads it to rate
 * the run. onEnable picks the starting time from isContinueTime and relies on awake having cleared
 * that flag on the first showing. update then handles the texts, the time-out and the ticking
 * sound in that order, and does nothing once the ride is lost or out of time.
 */
#include "game/level/input_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/level/stop_panel.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;
constexpr float kIconTop = 280.0f;
constexpr float kHundredthsPerSecond = 100.0f;
constexpr float kHundredthsRestart = 99.0f;
}  // namespace

void InputPanel::awake() {
  G::IsBraking = false;
  G::isSpeedUp = false;
  G::IsRotatingCW = false;
  G::IsRotatingCCW = false;
  G::isContinueTime = false;
}

void InputPanel::start() { Log::info("开始计时"); }

void InputPanel::onEnable() {
  ShowAd();
  msecond = kHundredthsRestart;
  totalTime = G::isContinueTime ? kContinueSeconds : fullSeconds_;
}

void InputPanel::onDisable() {
  if (MusicManager* sound = GameServices::sound()) sound->PauseCountingSound();
  HideAd();
}

void InputPanel::ShowAd() {
  if (QmAdManager* ads = GameServices::ads()) ads->showBannerAd(QmAdLocation::Game);
  GameServices::showNativeIconAt(kIconTop);
}

void InputPanel::HideAd() {
  if (QmAdManager* ads = GameServices::ads()) ads->hideNativeIcon();
}

void InputPanel::StopBtnClick() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  if (GameObject* panel = stopPanel.get()) {
    if (auto* screen = panel->getComponent<StopPanel>()) screen->Show();
  }
}

void InputPanel::update() {
  // Returning before the subtraction leaves remainTime at its last value after a crash or
  // time-out.
  if (G::isOverTime || G::isGameOver) return;

  const float dt = Time::deltaTime();
  totalTime -= dt;
  G::remainTime = totalTime;
  msecond -= kHundredthsPerSecond * dt;
  if (msecond <= 0.0f) msecond = kHundredthsRestart;

  const int wholeSeconds = static_cast<int>(totalTime);
  if (Text* text = secondTxt.get()) {
    // Pads to two digits: 9.7 shows "09:" and 12.3 shows "12:".
    text->text = (totalTime < kTickingBelowSeconds ? "0" : "") + std::to_string(wholeSeconds) + ":";
  }
  if (Text* text = msecondTxt.get()) text->text = std::to_string(static_cast<int>(msecond));

  // The isFinish test keeps a ride that has crossed the line from timing out while this panel is
  // still counting.
  if (totalTime < 0.0f && !G::isFinish) {
    Log::info("超时了");
    G::isOverTime = true;
  }

  MusicManager* sound = GameServices::sound();
  if (sound == nullptr) return;
  const bool frozen = Time::timeScale() == 0.0f;
  if (frozen) sound->PauseCountingSound();
  if (totalTime < kTickingBelowSeconds && !MusicManager::hasCounting) {
    sound->PlayCountingSound();
    MusicManager::hasCounting = true;
  }
  // Clearing the flag in a frozen frame lets the first running frame below ten seconds start the
  // ticking again.
  if (totalTime > kTickingBelowSeconds || frozen) {
    sound->PauseCountingSound();
    MusicManager::hasCounting = false;
  }
}
