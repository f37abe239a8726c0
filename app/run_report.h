#pragma once

// The JSON report that a headless run prints on standard output.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

// In the order of LevelOutcome.
enum class RunOutcome { Playing, Win, Lose, Timeout };

// Watches the outcome flags of the game state frame by frame; the latest outcome
// raised is the run's outcome (a continue after a loss counts as playing on).
class OutcomeWatcher {
 public:
  void observe();
  RunOutcome outcome() const { return outcome_; }

 private:
  RunOutcome outcome_ = RunOutcome::Playing;
  bool wasOver_ = false;
};

const char* outcomeName(RunOutcome outcome);

// "scene", "frames", "time", "outcome", "remainTime", "stars", "coins", "bike" (when a
// bike exists), "store" and "log", all as they stand now.
nlohmann::ordered_json buildRunReport(int frames, double seconds, RunOutcome outcome, const std::vector<LogLine>& log);

// A report in two halves, for a run that ends its scene in between: what the scene
// shows (read while it is still there; "coins", "store" and "log" are filled by the
// second half), then what was saved (after the scene is left and the store's last
// write: the win screen pays its coins when it goes away).
nlohmann::ordered_json sceneRunReport(int frames, double seconds, RunOutcome outcome);
void completeRunReport(nlohmann::ordered_json& report, const std::vector<LogLine>& log);

// The report as printed: indented JSON. Log lines, store keys and values and names come
// from outside and may hold bytes that are not UTF-8; each such byte prints as U+FFFD.
std::string runReportText(const nlohmann::ordered_json& report);
