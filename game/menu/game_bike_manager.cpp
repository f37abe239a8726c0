/*
 * Turns the 1-based choseBike into a 0-based slot, and shows nothing for values outside 1 to 7.
 */
#include "game/menu/game_bike_manager.h"

#include "engine/core/game_object.h"
#include "game/state/global_values_manager.h"

void GameBikeManager::onEnable() {
  const int index = GlobalValuesManager::choseBike - 1;
  if (index < 0 || index >= kBikeCount) return;
  if (GameObject* look = bikeSkin[static_cast<std::size_t>(index)].get()) look->setActive(true);
}
