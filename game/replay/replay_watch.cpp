/*
 * Plays a recorded run back by posing the bike's own bodies from it. A static pending run carries
 * the choice across the scene load: Watch() or setPending() fills it, takePending() empties it,
 * and begin() is handed a run and becomes the current watch. From then on update() advances a
 * clock in seconds and pose() turns it into a place between two recorded steps, so pausing,
 * skipping and changing speed touch just the clock or its rate. The panel's buttons reach the
 * playback through the static current watch.
 */
#include "game/replay/replay_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/graphic.h"
#include "game/audio/music_manager.h"
#include "game/common/game_services.h"
#include "game/replay/best_runs.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"

namespace {
using G = GlobalValuesManager;

void playClick() {
  if (MusicManager* sound = GameServices::sound()) sound->PlayClickSound();
}
}  // namespace

bool ReplayWatch::Watch(int level) {
  std::optional<Replay> run = BestRuns::ghostFor(level);
  if (!run) {
    Log::info("no run of level " + std::to_string(level) + " to watch");
    return false;
  }
  // Stored before the scene load below; the member is static, so it outlives the scene that asked
  // for the watch.
  pending_ = std::move(run);
  G::currentLevel = level;
  G::isOverPanelShow = false;
  Time::setTimeScale(1.0f);
  SceneManager::loadScene(SceneNames::level(level));
  return true;
}

std::optional<Replay> ReplayWatch::takePending() {
  // Moving from an optional leaves it engaged, so the reset below is what makes a second call
  // return nullopt.
  std::optional<Replay> run = std::move(pending_);
  pending_.reset();
  return run;
}

void ReplayWatch::begin(BikeAndCharacter& ride, Replay run) {
  current_ = this;
  run_ = std::move(run);
  std::vector<Rigidbody2D*> bodies;
  // Gathered with the same call the recorder uses, because body i is posed from part i and no
  // names are compared here.
  ride.gameObject()->getComponentsInChildren<Rigidbody2D>(bodies, true);
  bodies_.clear();
  for (Rigidbody2D* body : bodies) {
    // Dynamic still (the follow camera tracks a dynamic body's steps) but weightless,
    // and posed again every frame with no speed of its own.
    body->setGravityScale(0.0f);
    body->setVelocity({});
    body->setAngularVelocity(0.0f);
    bodies_.emplace_back(body);
  }
  ride.HandleUserInput = false;
  // The tutorial's stops are for riders; they come back when the watch ends.
  heldGuides_ = {G::firstTimePlayLevelOne, G::firstTimePlayLevelTwo};
  G::firstTimePlayLevelOne = false;
  G::firstTimePlayLevelTwo = false;
  // No outcome opens while watching: the screens wait for a ride that is not there.
  G::isOverPanelShow = true;
  if (GameObject* controls = GameObject::find("InputPanel")) controls->setActive(false);
  if (GameObject* panel = GameObject::find("WatchPanel")) {
    if (WatchPanel* watchPanel = panel->getComponent<WatchPanel>(); watchPanel && watchPanel->bar.get())
      watchPanel->bar.get()->setActive(true);
  }
  seconds_ = 0.0;
  paused_ = false;
  speedIndex_ = 1;
  pose();
}

void ReplayWatch::pose() {
  const std::size_t steps = run_.steps();
  if (steps == 0 || bodies_.size() != run_.parts.size()) return;
  // With 0.02 s steps, 0.05 s gives about 2.5: step 2, next step 3 and t 0.5. At the very end this
  // equals the step count, so both indexes clamp to the last step and its pose holds.
  const double at = seconds_ / run_.fixedStepSeconds;
  const std::size_t step = std::min(static_cast<std::size_t>(at), steps - 1);
  const std::size_t next = std::min(step + 1, steps - 1);
  const float t = static_cast<float>(std::clamp(at - static_cast<double>(step), 0.0, 1.0));
  const auto a = run_.posesAt(step);
  const auto b = run_.posesAt(next);
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* body = bodies_[i].get();
    if (body == nullptr) continue;
    // Turns the short way round: from 170 to -170 degrees the difference of -340 becomes 20, so
    // halfway is 180 and not 0.
    float turn = b[i].angle - a[i].angle;
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    body->setPosition({a[i].x + (b[i].x - a[i].x) * t, a[i].y + (b[i].y - a[i].y) * t});
    body->setRotation(a[i].angle + turn * t);
    body->setVelocity({});
    body->setAngularVelocity(0.0f);
  }
}

void ReplayWatch::update() {
  if (Input::getKeyDown(KeyCode::Escape)) {
    Back();
    return;
  }
  // Unscaled time keeps the playback rate apart from the game's time scale. The pose is set even
  // while paused, so a skip shows at once.
  if (!paused_) seconds_ = std::min(seconds_ + Time::unscaledDeltaTime() * speed(), length());
  pose();
}

void ReplayWatch::TogglePause() { paused_ = !paused_; }
void ReplayWatch::Back5() { seconds_ = std::max(0.0, seconds_ - kSkipSeconds); }
void ReplayWatch::Forward5() { seconds_ = std::min(length(), seconds_ + kSkipSeconds); }
void ReplayWatch::NextSpeed() { speedIndex_ = (speedIndex_ + 1) % 3; }

void ReplayWatch::Back() {
  G::isOverPanelShow = false;
  Time::setTimeScale(1.0f);
  SceneManager::loadScene(SceneNames::Main);
}

void ReplayWatch::onDestroy() {
  if (heldGuides_) std::tie(G::firstTimePlayLevelOne, G::firstTimePlayLevelTwo) = *heldGuides_;
  // Compared first, so a watch destroyed after another has begun does not clear the newer one.
  if (current_.get() == this) current_ = nullptr;
}

void WatchPanel::TogglePause() {
  playClick();
  if (ReplayWatch* watch = ReplayWatch::current()) watch->TogglePause();
}
void WatchPanel::Back5() {
  playClick();
  if (ReplayWatch* watch = ReplayWatch::current()) watch->Back5();
}
void WatchPanel::Forward5() {
  playClick();
  if (ReplayWatch* watch = ReplayWatch::current()) watch->Forward5();
}
void WatchPanel::NextSpeed() {
  playClick();
  if (ReplayWatch* watch = ReplayWatch::current()) watch->NextSpeed();
}
void WatchPanel::Back() {
  playClick();
  if (ReplayWatch* watch = ReplayWatch::current()) watch->Back();
}

void WatchPanel::update() {
  ::Text* label = statusText.get();
  const ReplayWatch* watch = ReplayWatch::current();
  if (label == nullptr || watch == nullptr) return;
  char line[96];
  std::snprintf(line, sizeof line, "%s %.1f / %.1f s   %gx", watch->paused() ? "||" : ">", watch->seconds(),
                watch->length(), static_cast<double>(watch->speed()));
  if (shown_ != line) {
    shown_ = line;
    label->text = shown_;
  }
}

void WatchLauncher::Watch() {
  playClick();
  ReplayWatch::Watch(level > 0 ? level : G::currentLevel);
}
