#pragma once

// --headless --replay FILE: rides the replay's level again with its recorded inputs
// and frame times, and reports what the replay holds (level, bike, time left, outcome)
// and whether the level's files and the ride still give the recorded poses bit for bit.
// A replay that cannot be read is refused with its file name.

#include <optional>

#include "app/run_options.h"
#include "game/replay/replay.h"

class GameSession;

int runReplayHeadless(const RunOptions& options);

// Rides `replay` again in `session` (started on its level): every frame gets the
// recorded inputs and frame time, until the ride is won or its frames are used up.
// The new ride's replay, with exact poses; nullopt when no ride began.
std::optional<Replay> rideAgain(GameSession& session, const Replay& replay);

// The first step whose exact poses in `ridden` differ from those `recorded` was made
// with (its poseChecks), or nullopt when all agree and the counts match.
std::optional<std::size_t> firstDifference(const Replay& recorded, const Replay& ridden);
