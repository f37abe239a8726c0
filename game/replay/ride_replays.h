#pragma once

// What a level ride gets from the replays: a recorder, and the ghost of the level's
// best run (or of its shipped solution) unless ghosts are switched off. The level
// controller calls beginRide once its ride is found.

#include "game/replay/ride_ghost.h"
#include "game/replay/ride_recorder.h"

class BikeAndCharacter;

namespace RideReplays {
void beginRide(BikeAndCharacter& ride, int level);
// The ghost of the ride under way, or nullptr.
RideGhost* ghost();
}  // namespace RideReplays
