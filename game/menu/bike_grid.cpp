/*
 * Handles one bike's cell in the shop: whether the bike may be ridden, what a press puts on show,
 * and the purchase. Ownership comes from the settings store and trials from G::tryBikes; the
 * outcome goes into the static flags of GlobalValuesManager and the ride, buy and try buttons.
 * BikeCarouselFocus also calls ChoseBike when the row comes to rest.
 */
#include "game/menu/bike_grid.h"
#include "game/common/object_refs.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/menu/reward_panel.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;

}  // namespace

// Bike 1 needs no stored entry; for the others a missing entry reads as 0, not owned.
bool BikeGrid::owned() const {
  return bikeId == 1 || SettingsStore::active().getInt(SaveKeys::unlockBike(bikeId), 0) != 0;
}

bool BikeGrid::tried() const { return std::find(G::tryBikes.begin(), G::tryBikes.end(), bikeId) != G::tryBikes.end(); }

// Only ever switches towards unlocked; the pictures of any other bike are left as they are.
void BikeGrid::onEnable() {
  if (bikeId == 1) return;
  if (bikeId == G::choseBike) {
    setActive(lockBikeImg, false);
    setActive(unlockBikeImg, true);
  }
  if (SettingsStore::active().getInt(SaveKeys::unlockBike(bikeId), 0) == 1) {
    setActive(lockBikeImg, false);
    setActive(unlockBikeImg, true);
  }
}

// Ownership is tested before the trial, so a bike that was tried and then bought counts as owned
// and clears the trial flags.
void BikeGrid::ChoseBike() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
  GlobalValuesManager* state = G::instance.get();
  if (bikeId == 1) {
    if (state != nullptr) state->ChoseBike(1);
    G::showUnlockBike = false;
    G::isTrySkinInMainPanel = false;
    G::isTrySkin = false;
    G::showBike = 1;
    setActive(starBtn, true);
    setActive(buyBtn, false);
    setActive(trySkinBtn, false);
  } else if (owned()) {
    G::isTrySkinInMainPanel = false;
    G::isTrySkin = false;
    if (state != nullptr) state->ChoseBike(bikeId);
    G::showUnlockBike = false;
    setActive(buyBtn, false);
    setActive(trySkinBtn, false);
    G::showBike = bikeId;
    setActive(starBtn, true);
  } else if (tried()) {
    // A trial is noted in tryBikeId and does not go through state->ChoseBike, unlike an owned
    // bike.
    G::tryBikeId = bikeId;
    G::showUnlockBike = true;
    G::isTrySkinInMainPanel = true;
    G::isTrySkin = true;
    setActive(buyBtn, false);
    setActive(trySkinBtn, false);
    setActive(lockBikeImg, false);
    setActive(unlockBikeImg, true);
    G::showBike = bikeId;
    setActive(starBtn, true);
  } else {
    // A locked bike is only put on show; the chosen bike stays the same.
    G::isTrySkinInMainPanel = false;
    G::isTrySkin = false;
    G::showUnlockBike = true;
    G::showBike = bikeId;
    if (Text* text = buytxt.get()) text->text = std::to_string(price);
    setActive(buyBtn, true);
    setActive(trySkinBtn, true);
    // The ride button would start the ride on another bike than the one on show.
    setActive(starBtn, false);
  }
}

void BikeGrid::Buy() {
  // Coins equal to the price are enough: at a price of 500, 500 coins buy and 499 open the reward
  // panel.
  if (G::coin < price) {
    if (GameObject* panelObject = rewardPanel.get()) {
      if (auto* panel = panelObject->getComponent<RewardPanel>()) panel->Show();
    }
    return;
  }
  Log::info("解锁车辆");
  if (GlobalValuesManager* state = G::instance.get()) {
    state->DecreaseCoin(price);
    state->ChoseBike(bikeId);
  }
  G::isTrySkinInMainPanel = false;
  G::isTrySkin = false;
  setActive(trySkinBtn, false);
  setActive(lockBikeImg, false);
  setActive(unlockBikeImg, true);
  // This entry is what owned and onEnable read later, so the next press takes the owned branch.
  SettingsStore::active().setInt(SaveKeys::unlockBike(bikeId), 1);
  setActive(buyBtn, false);
  setActive(starBtn, true);
}
