/*
 * Works out the level's state from the live objects on each call and stores nothing between calls.
 * One pass over the active objects finds the controller and notes a visible guide, and the other
 * screens are reached through the controller's references. Outcome and screen are chosen by
 * separate priority chains, so a pause can take over the screen without hiding the outcome.
 */
#include "game/level/level_screens.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/guide/guide_controller.h"
#include "game/level/finish_panel.h"
#include "game/level/game_over_panel.h"
#include "game/level/input_panel.h"
#include "game/level/result_animations.h"
#include "game/level/stop_panel.h"
#include "game/level/time_over_panel.h"
#include "game/level/ui_manager.h"

namespace {

// An unset reference and an object without the component both give null, so callers need a single
// test.
template <class T>
T* componentOn(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o != nullptr ? o->getComponent<T>() : nullptr;
}

}  // namespace

LevelScreenState describeLevelScreens() {
  LevelScreenState state;
  const UIManager* ui = nullptr;
  bool guideShown = false;
  for (const auto& object : Engine::current().objects()) {
    if (!object->activeInHierarchy()) continue;
    if (ui == nullptr) ui = object->getComponent<UIManager>();
    if (const auto* guide = object->getComponent<GuidePanel>(); guide != nullptr && guide->enabled()) {
      guideShown = true;
    }
  }
  // Without a controller the default state is returned, even if a guide was seen.
  if (ui == nullptr) return state;
  state.inLevel = true;

  const WinAni* win = ui->winAni.get();
  const bool won = win != nullptr && win->showing();
  const GameObject* loseAnimation = ui->loseAni.get();
  const GameOverPanel* loseScreen = ui->gameOverPanel.get();
  // Either sign is enough, because the lose animation is already active before GameOverPanel::Show
  // sets its own flag.
  const bool lost = (loseAnimation != nullptr && loseAnimation->activeInHierarchy()) ||
                    (loseScreen != nullptr && loseScreen->showing());
  const TimeOverPanel* timeOver = componentOn<TimeOverPanel>(ui->timeOverPanel);
  const bool timedOut = timeOver != nullptr && timeOver->showing();
  const InputPanel* controls = componentOn<InputPanel>(ui->inputPanel);
  const StopPanel* pause = controls != nullptr ? componentOn<StopPanel>(controls->stopPanel) : nullptr;

  if (won) {
    state.outcome = LevelOutcome::Win;
    const FinishPanel* finish = win->finishPanel.get();
    // The win with 0 stars lasts until the reward coroutine has saved its rating.
    state.stars = finish != nullptr ? finish->savedStars() : 0;
  } else if (lost) {
    state.outcome = LevelOutcome::Lose;
  } else if (timedOut) {
    state.outcome = LevelOutcome::Timeout;
  }

  // The order settles overlaps: a pause opened over a guide reports Pause, and a guide counts only
  // when nothing else is up.
  if (pause != nullptr && pause->showing()) {
    state.screen = LevelScreen::Pause;
  } else if (won) {
    state.screen = LevelScreen::Win;
  } else if (lost) {
    state.screen = LevelScreen::Lose;
  } else if (timedOut) {
    state.screen = LevelScreen::TimeOver;
  } else if (guideShown) {
    state.screen = LevelScreen::Guide;
  }
  return state;
}

const char* levelScreenName(LevelScreen screen) {
  switch (screen) {
    case LevelScreen::None: return "none";
    case LevelScreen::Guide: return "guide";
    case LevelScreen::Pause: return "pause";
    case LevelScreen::Win: return "win";
    case LevelScreen::Lose: return "lose";
    case LevelScreen::TimeOver: return "timeover";
  }
  // Reached only by a value outside the enum. With no default case in the switch, compilers can
  // warn when a new enumerator is not handled.
  return "none";
}
