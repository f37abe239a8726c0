/*
 * Works out on enable which pictures a level cell switches on, from the settings store and the
 * unlocked level. LevelGrid settles its lock first and hands it to the star and frame code it
 * shares with LevelGridOne, which passes false. Null references are skipped, so a cell may lack a
 * picture.
 */
#include "game/menu/level_grid.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;
}

void LevelGridOne::showStarsAndFrame(bool locked) {
  SettingsStore& store = SettingsStore::active();
  const std::string starKey = SaveKeys::starLevel(selfLevel);
  if (!locked && store.hasKey(starKey)) {
    // The store holds what the win screen wrote, 1 to 3; anything else shows what fits.
    const int stars = std::clamp(store.getInt(starKey, 0), 0, static_cast<int>(starList.size()));
    for (int i = 0; i < stars; ++i) {
      if (GameObject* star = starList[static_cast<std::size_t>(i)].get()) star->setActive(true);
    }
  }
  if (store.getInt(SaveKeys::CurrentLevel, 0) == selfLevel) {
    if (GameObject* frame = lightFrame.get()) frame->setActive(true);
  }
}

void LevelGridOne::onEnable() { showStarsAndFrame(false); }

void LevelGrid::onEnable() {
  // Equal counts as open: with unlockLevel 4, level 4 is open and level 5 is locked.
  const bool locked = selfLevel > G::unlockLevel;
  if (locked) {
    if (Button* button = levelBtn.get()) button->setInteractable(false);
    if (GameObject* lock = unlockImg.get()) lock->setActive(true);
  }
  showStarsAndFrame(locked);
}
