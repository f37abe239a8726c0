/*
 * Keeps the game state's showBike and the row's resting element in step. A changed showBike is
 * handled first and moves the row; otherwise a new resting element selects its cell.
 */
#include "game/menu/bike_carousel_focus.h"

#include "engine/core/game_object.h"
#include "game/menu/bike_grid.h"
#include "game/menu/scroll_rect_snap_controller.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;
}  // namespace

void BikeCarouselFocus::start() {
  lastShowBike_ = G::showBike;
  // Ids count from 1, elements from 0: bike 3 is element 2.
  shownIndex_ = G::choseBike - 1;
  if (ScrollRectSnapController* row = carousel.get()) row->jumpTo(shownIndex_);
}

void BikeCarouselFocus::update() {
  ScrollRectSnapController* row = carousel.get();
  // Hidden while the level selection is up.
  if (row == nullptr || !row->gameObject()->activeInHierarchy()) return;
  if (G::showBike != lastShowBike_) {
    lastShowBike_ = G::showBike;
    shownIndex_ = G::showBike - 1;
    row->glideTo(shownIndex_);
    return;
  }
  if (!row->atRest() || row->currentCharacter == shownIndex_) return;
  shownIndex_ = row->currentCharacter;
  if (shownIndex_ < 0 || shownIndex_ >= static_cast<int>(bikeCells.size())) return;
  if (BikeGrid* cell = bikeCells[static_cast<std::size_t>(shownIndex_)].get()) cell->ChoseBike();
  // ChoseBike changed showBike itself; without this the next update would take that for an outside
  // change.
  lastShowBike_ = G::showBike;
}
