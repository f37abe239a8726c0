/*
 * Builds the best time line from BestRuns once a frame, and turns the ghosts on and off through
 * the same class.
 */
#include "game/replay/best_time_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/replay/best_runs.h"
#include "game/state/global_values_manager.h"

std::string BestTimeText::currentText() const {
  const int shownLevel = level > 0 ? level : GlobalValuesManager::currentLevel;
  const std::optional<float> best = BestRuns::bestTime(shownLevel);
  if (!best) return {};
  std::string line = BestRuns::bestText(*best);
  const auto& offer = BestRuns::lastOffer();
  // The prefix needs an earlier best, so a first win shows just its time; the last offer must also
  // be of the shown level, so a win elsewhere does not count.
  if (level == 0 && offer && offer->level == shownLevel && offer->newBest && offer->previousBest)
    line = std::string(BestRuns::kNewBestText) + "  " + line;
  return line;
}

void BestTimeText::update() {
  ::Text* label = text.get();
  if (label == nullptr) return;
  // Only a change is written: the line is read every frame and changes once a ride.
  std::string line = currentText();
  if (line != shown_) {
    shown_ = std::move(line);
    label->text = shown_;
  }
}

void GhostSwitch::start() {
  if (GameObject* mark = offMark.get()) mark->setActive(!BestRuns::ghostsOn());
}

void GhostSwitch::Toggle() {
  BestRuns::setGhostsOn(!BestRuns::ghostsOn());
  // Read back from the store rather than flipped, so the mark shows what was saved.
  if (GameObject* mark = offMark.get()) mark->setActive(!BestRuns::ghostsOn());
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
}
