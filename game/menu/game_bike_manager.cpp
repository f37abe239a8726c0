/*
 * Turns on one look when enabled, and does nothing for an invalid id or an empty slot.
 */
#include "game/menu/game_bike_manager.h"

#include "engine/core/game_object.h"
#include "game/state/global_values_manager.h"

void GameBikeManager::onEnable() {
  const int bike = GlobalValuesManager::choseBike;
  if (!BikeRoster::isBike(bike)) return;
  if (GameObject* look = bikeSkin[static_cast<std::size_t>(bike - 1)].get()) look->setActive(true);
}
