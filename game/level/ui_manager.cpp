/*
 * Moves a level from the running ride to one outcome screen and, after a continue, back again. The
 * classes of the ride talk to it through static flags in GlobalValuesManager: awake clears them,
 * update turns them into a screen, and resumeRide clears them again. isOverPanelShow is the shared
 * lock, read by update and by rideRunning. The time scale is shared too, with the pause and
 * time-over screens, so the code here records when a freeze is its own.
 */
#include "game/level/ui_manager.h"
#include "game/common/object_refs.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/menu/small_panels.h"
#include "game/level/game_over_panel.h"
#include "game/level/input_panel.h"
#include "game/level/result_animations.h"
#include "game/level/stop_panel.h"
#include "game/level/time_over_panel.h"
#include "game/replay/ride_replays.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"

namespace {

using G = GlobalValuesManager;

// A trial bike is given up when the level is left.
void dropBikeTrial() {
  G::isTrySkin = false;
  G::tryBikes = {};
}

void playClick() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
}

}  // namespace

void UIManager::awake() {
  G::isGameOver = false;
  G::isFinish = false;
  G::isOverTime = false;
  G::isOverPanelShow = false;
  G::gameOverStepTime = -1.0;
}

void UIManager::start() {
  isTimeOverPanelShow = false;
  if (Text* text = leveltxt.get()) text->text = std::to_string(G::currentLevel);
  // The object must carry exactly this name. If it is not found, the reference stays empty, no
  // replay is begun, and resumeRide cannot put the rider back.
  if (GameObject* bike = GameObject::find("BikeAndCharacter")) {
    bikeAndCharacter = bike->getComponent<BikeAndCharacter>();
  }
  if (BikeAndCharacter* ride = bikeAndCharacter.get()) RideReplays::beginRide(*ride, G::currentLevel);
}

void UIManager::update() {
  freezeUnderMessages();
  // One outcome screen per ride. The raisers refuse once another outcome is in, so two
  // flags meet here only by a fault elsewhere; the finish wins then, and a flag raised
  // while a screen is up opens nothing.
  const bool screenUp = G::isOverPanelShow;
  if (G::isFinish) {
    if (!screenUp) {
      Log::info("完成了");
      RideRecorder::note(ReplayEvent::Finish);
      if (WinAni* win = winAni.get()) win->Show();
      setActive(inputPanel, false);
      G::isOverPanelShow = true;
    }
    // Both flags go, even when a screen was already up. If finish and crash meet in one frame, the
    // win opens and the crash is dropped with it, so the next frame finds nothing left to report.
    G::isFinish = false;
    G::isGameOver = false;
    return;
  }
  if (G::isGameOver) {
    if (!screenUp) {
      Log::info("失败");
      RideRecorder::note(ReplayEvent::Crash);
      // Activating the object is what starts the animation, through LoseAni::onEnable.
      setActive(loseAni, true);
      setActive(inputPanel, false);
      G::isOverPanelShow = true;
    }
    G::isGameOver = false;
    return;
  }
  // Unlike the two flags above, isOverTime is not cleared after use. It stays set while the screen
  // is up, and the other two conditions keep the screen from opening again every frame.
  if (G::isOverTime && !isTimeOverPanelShow && !screenUp) {
    Log::info("超时了");
    RideRecorder::note(ReplayEvent::TimeOver);
    if (GameObject* panel = timeOverPanel.get()) {
      if (auto* screen = panel->getComponent<TimeOverPanel>()) screen->Show();
    }
    setActive(inputPanel, false);
    G::isOverPanelShow = true;
    isTimeOverPanelShow = true;
  }
}

// The controller has no reference of its own to the pause screen and reaches it through the
// control panel's InputPanel. A gap at any step gives null, which both callers handle.
StopPanel* UIManager::pauseScreen() const {
  GameObject* panel = inputPanel.get();
  const auto* controls = panel != nullptr ? panel->getComponent<InputPanel>() : nullptr;
  GameObject* stop = controls != nullptr ? controls->stopPanel.get() : nullptr;
  return stop != nullptr ? stop->getComponent<StopPanel>() : nullptr;
}

// A missing control panel means the ride is not running, but a missing pause screen only means
// that nothing is paused. The time scale test also makes this false during a message freeze.
bool UIManager::rideRunning() const {
  const GameObject* controls = inputPanel.get();
  const StopPanel* pause = pauseScreen();
  return !G::isOverPanelShow && !G::isGameOver && !G::isFinish && !G::isOverTime && controls != nullptr &&
         controls->activeInHierarchy() && (pause == nullptr || !pause->showing()) && Time::timeScale() > 0.0f;
}

// frozenForMessage_ marks a freeze made here, and only such a freeze is lifted. For a box shown
// over a frozen pause screen, rideRunning is false, the mark stays unset, and closing the box
// leaves the time scale at 0.
void UIManager::freezeUnderMessages() {
  if (MsgShow::shownCount() > 0) {
    if (!frozenForMessage_ && rideRunning()) {
      frozenForMessage_ = true;
      Time::setTimeScale(0.0f);
    }
  } else if (frozenForMessage_) {
    frozenForMessage_ = false;
    Time::setTimeScale(1.0f);
  }
}

// Losing focus on an outcome screen, while paused or under a message freeze does nothing, so the
// pause screen is not stacked on top of another one.
void UIManager::onApplicationFocus(bool focused) {
  if (focused || !rideRunning()) return;
  if (StopPanel* pause = pauseScreen()) pause->Show();
}

void UIManager::Restart() {
  dropBikeTrial();
  playClick();
  if (QmAdManager* ads = GameServices::ads()) {
    ads->hideBannerAd();
    ads->hideNativeIcon();
  }
  GameServices::hideMoreGames();
  GameServices::reportGameStart(G::currentLevel);
  SceneManager::loadScene(SceneNames::level(G::currentLevel));
  G::isOverPanelShow = false;
  // The restart may come from a screen that froze the game.
  Time::setTimeScale(1.0f);
  G::isOverTime = false;
}

void UIManager::NextLevel() {
  dropBikeTrial();
  playClick();
  // After the last level the game starts over at level 1.
  G::currentLevel = G::currentLevel == G::maxLevel ? 1 : G::currentLevel + 1;
  // Stores the level after the wrap: with maxLevel at 20, level 19 stores 20 and level 20 stores
  // 1.
  SettingsStore::active().setInt(SaveKeys::CurrentLevel, G::currentLevel);
  GameServices::reportGameStart(G::currentLevel);
  SceneManager::loadScene(SceneNames::level(G::currentLevel));
  G::isOverPanelShow = false;
}

void UIManager::Continue() {
  Log::info("继续游戏");
  Ref<UIManager> self(this);
  // Success leaves isContinueTime alone, unlike the time-over video; the countdown tells the two
  // kinds of continue apart by that flag.
  RewardVideoCallBack callBack(
      [self] {
        UIManager* manager = self.get();
        if (manager == nullptr) return;
        manager->resumeRide();
        setActive(manager->watchVideoSuccessMsg, true);
        GameServices::hideMoreGames();
      },
      [self](const std::string&) {
        if (UIManager* manager = self.get()) setActive(manager->watchVideoFailMsg, true);
      });
  if (QmAdManager* ads = GameServices::ads()) {
    ads->showReardVideoAd(std::move(callBack));
  } else {
    callBack.fail("no ad manager");
  }
}

void UIManager::AddTime() { resumeRide(); }

// The common part of both continues: the countdown restarts when the control panel is
// shown again (40 or 60 s after a crash, 30 s after a time-out, by isContinueTime).
void UIManager::resumeRide() {
  Time::setTimeScale(1.0f);
  playClick();
  isTimeOverPanelShow = false;
  // Also runs after a time-out, when it was the time-over screen that was open.
  if (GameOverPanel* panel = gameOverPanel.get()) panel->Close();
  if (BikeAndCharacter* bike = bikeAndCharacter.get()) bike->ContinueGame();
  RideRecorder::note(ReplayEvent::Continue);
  setActive(inputPanel, true);
  // The flags have to be cleared together with isTimeOverPanelShow above. If isOverTime alone
  // stayed set, the next update would open the time-over screen again at once.
  G::isFinish = false;
  G::isGameOver = false;
  G::isOverTime = false;
  G::isOverPanelShow = false;
}
