/*
 * Sets a starting ride up for playback or for recording: a pending watched replay takes it over
 * without recorder or ghost, otherwise one holder object carries the recorder and, when ghosts are
 * on and the level has a run, its ghost.
 */
#include "game/replay/ride_replays.h"

#include "engine/core/game_object.h"
#include "game/replay/best_runs.h"
#include "game/replay/replay_watch.h"
#include "game/riding/bike_and_character.h"

namespace {
Ref<RideGhost> currentGhost;
}

void RideReplays::beginRide(BikeAndCharacter& ride, int level) {
  BestRuns::forgetLastOffer();
  // Reset before the early returns, or ghost() could still answer with the previous ride's.
  currentGhost = nullptr;
  if (std::optional<Replay> watched = ReplayWatch::takePending()) {
    GameObject::create("ReplayWatch")->addComponent<ReplayWatch>()->begin(ride, std::move(*watched));
    return;
  }
  if (!RideRecorder::enabled) return;
  GameObject* holder = GameObject::create("RideReplays");
  holder->addComponent<RideRecorder>()->begin(ride, level);
  if (!BestRuns::ghostsOn()) return;
  if (std::optional<Replay> run = BestRuns::ghostFor(level)) {
    auto* ghost = holder->addComponent<RideGhost>();
    if (ghost->begin(ride, std::move(*run))) {
      currentGhost = ghost;
    } else {
      ghost->setEnabled(false);
    }
  }
}

RideGhost* RideReplays::ghost() { return currentGhost.get(); }
