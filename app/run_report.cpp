/*
 * Follows how a ride stands and writes the state of a run as JSON. OutcomeWatcher keeps the latest
 * result it saw in the global game flags. sceneRunReport takes the values that depend on the live
 * scene, and completeRunReport then fills in the store, the log and the final coins.
 */
#include "app/run_report.h"

#include <variant>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/settings_store.h"
#include "game/level/level_screens.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"

namespace {

// The first live bike of the scene, if any.
const Bike* findBike() {
  for (const auto& object : Engine::current().objects()) {
    if (const Bike* bike = object->getComponent<Bike>(); bike != nullptr && object->activeInHierarchy()) return bike;
  }
  return nullptr;
}

}  // namespace

// Needs regular calls during play, as it compares the panel with its state at the previous call.
// Win is tested before the others, and with no flag set the last outcome stands unless a continue
// is seen.
void OutcomeWatcher::observe() {
  if (GlobalValuesManager::isFinish)
    outcome_ = RunOutcome::Win;
  else if (GlobalValuesManager::isGameOver)
    outcome_ = RunOutcome::Lose;
  else if (GlobalValuesManager::isOverTime)
    outcome_ = RunOutcome::Timeout;
  // A continue clears every flag and the panel: play goes on.
  if (wasOver_ && !GlobalValuesManager::isOverPanelShow && !GlobalValuesManager::isOverTime &&
      !GlobalValuesManager::isGameOver && !GlobalValuesManager::isFinish && outcome_ != RunOutcome::Win) {
    outcome_ = RunOutcome::Playing;
  }
  wasOver_ = GlobalValuesManager::isOverPanelShow;
}

const char* outcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Playing: return "playing";
    case RunOutcome::Win: return "win";
    case RunOutcome::Lose: return "lose";
    case RunOutcome::Timeout: return "timeout";
  }
  // Reached only by a value outside the enum, which the cast in sceneRunReport could let in.
  return "playing";
}

nlohmann::ordered_json sceneRunReport(int frames, double seconds, RunOutcome outcome) {
  nlohmann::ordered_json report;
  report["scene"] = SceneManager::activeSceneName();
  report["frames"] = frames;
  report["time"] = seconds;
  // In a level the screen that is up says how the ride stands; elsewhere the flags do.
  const LevelScreenState level = describeLevelScreens();
  // The cast needs the level screens to number their outcomes as RunOutcome does.
  if (level.inLevel) outcome = static_cast<RunOutcome>(level.outcome);
  report["outcome"] = outcomeName(outcome);
  report["remainTime"] = GlobalValuesManager::remainTime;
  report["stars"] = level.stars;
  report["coins"] = GlobalValuesManager::coin;
  // Without a live bike the report has no "bike" key at all.
  if (const Bike* bike = findBike()) {
    const Vec2 p = bike->BodyPosition();
    report["bike"] = {{"x", p.x}, {"y", p.y}, {"speed", bike->Velocity()}, {"angle", bike->BodyAngle()}};
  }
  report["timeScale"] = Time::timeScale();
  report["screen"] = levelScreenName(level.screen);
  // These empty values hold the places of the two keys, since ordered_json keeps insertion order
  // and completeRunReport overwrites them where they stand.
  report["store"] = nlohmann::ordered_json::object();
  report["log"] = nlohmann::ordered_json::array();
  return report;
}

void completeRunReport(nlohmann::ordered_json& report, const std::vector<LogLine>& log) {
  report["coins"] = GlobalValuesManager::coin;
  SettingsStore& store = SettingsStore::active();
  nlohmann::ordered_json entries = nlohmann::ordered_json::object();
  for (const auto& [key, value] : store.entries()) {
    // Visiting the variant keeps each value's own JSON type. `k = key` is there because C++17
    // lambdas cannot capture a structured binding.
    std::visit([&, k = key](const auto& v) { entries[k] = v; }, value);
  }
  report["store"] = entries;
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  for (const LogLine& l : log) lines.push_back(l.text);
  report["log"] = lines;
}

nlohmann::ordered_json buildRunReport(int frames, double seconds, RunOutcome outcome, const std::vector<LogLine>& log) {
  nlohmann::ordered_json report = sceneRunReport(frames, seconds, outcome);
  completeRunReport(report, log);
  return report;
}

std::string runReportText(const nlohmann::ordered_json& report) {
  // Bytes that are not valid UTF-8 become replacement characters; the default handler would throw,
  // and one bad log line would lose the whole report.
  return report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
