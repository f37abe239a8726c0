/*
 * Runs the small panels, mostly by switching their own game objects on and off, which in turn
 * fires onEnable and onDisable.
 */
#include "game/menu/small_panels.h"

#include "engine/core/engine_reset_hook.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/platform/settings_store.h"
#include "engine/tween/tween.h"
#include "game/state/global_values_manager.h"

void CoverPanel::onEnable() { invoke(&CoverPanel::Close, kCloseDelaySeconds); }

void CoverPanel::Close() { gameObject()->setActive(false); }

namespace {
// Shared by all message boxes of the process; the hook zeroes it on an engine reset, so a new run
// does not start with old boxes counted.
int shownMessages = 0;
const EngineResetHook resetShownMessages{[] { shownMessages = 0; }};
}  // namespace

// Switching the object off triggers onDisable, which lowers the count, so Close must not lower it
// too.
void MsgShow::Close() { gameObject()->setActive(false); }

void MsgShow::onEnable() { ++shownMessages; }

void MsgShow::onDisable() { --shownMessages; }

int MsgShow::shownCount() { return shownMessages; }

void QuitBox::Show() { gameObject()->setActive(true); }

void QuitBox::Quit() {
  Log::info("退出游戏");
  Application::quit();
}

void QuitBox::Close() { gameObject()->setActive(false); }

void StarLight::onEnable() { Tween::scale(transform(), {1.0f, 1.0f, 0.0f}, kSeconds); }

void GameManager::start() {
  instance = this;
  GameObject::dontDestroyOnLoad(gameObject());
}

void GameManager::LoadScene(int levelnum) {
  // The level is set and saved before the load, so the loaded scene finds its own number there.
  GlobalValuesManager::currentLevel = levelnum;
  SettingsStore::active().setInt(SaveKeys::CurrentLevel, levelnum);
  SceneManager::loadScene(SceneNames::level(levelnum));
  GlobalValuesManager::isOverPanelShow = false;
}
