/*
 * Turns the bike's contacts with trigger areas into changes of the shared ride flags, the time
 * scale and the track geometry. Finish and DeadlyArea are tied together by gameOverStepTime:
 * DeadlyArea stamps the physics step in which it ended the ride, and Finish withdraws the loss
 * only when it fires in that same step. If Finish fires first, isFinish blocks DeadlyArea instead,
 * so the winner does not depend on the order of the two callbacks.
 */
#include "game/level/level_triggers.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/settings_store.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike_and_character.h"
#include "game/state/global_values_manager.h"

namespace {

using G = GlobalValuesManager;

bool onBikeLayer(const Collider2D* other) { return other != nullptr && other->gameObject()->layer() == kBikeLayer; }

bool taggedBike(const Collider2D* other) { return other != nullptr && other->gameObject()->compareTag(kBikeTag); }

// The shortest text that reads back as the same float ("12.34", "-0.016").
std::string decimal(float value) {
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc()) return std::to_string(value);
  return std::string(buffer.data(), end);
}

}  // namespace

void Finish::start() { boxco = getComponent<BoxCollider2D>(); }

void Finish::onTriggerEnter2D(Collider2D* other) {
  if (!onBikeLayer(other) || G::isOverPanelShow || G::isOverTime) return;
  if (G::isGameOver) {
    // A head strike of an earlier step stands; one of this very step does not.
    if (G::gameOverStepTime != Time::fixedTime()) return;
    G::isGameOver = false;
    // Lies below any real step time, so a fail sound already scheduled by DeadlyArea finds its
    // stamp overruled: with an end step of 12.34, -1 is smaller and nothing plays.
    G::gameOverStepTime = -1.0;
  }
  Log::info("Finish");
  G::isFinish = true;
  Log::info("剩余时间:" + decimal(G::remainTime));
}

void ChangePoint::onTriggerEnter2D(Collider2D* other) {
  if (!taggedBike(other) || isShow) return;
  Log::info("显示Hill碰撞体");
  if (GameObject* hill = collider2DGeneratorHill.get()) hill->setActive(true);
  invoke(&ChangePoint::Show, kSecondGeometryDelaySeconds);
  // The bike has several colliders that can enter one after another; this lets only the first of
  // them schedule Show.
  isShow = true;
}

void ChangePoint::Show() {
  if (GameObject* geometry = collider2DGeneratorPo.get()) geometry->setActive(true);
}

void ChangePointTwo::onTriggerEnter2D(Collider2D* other) {
  if (!taggedBike(other)) return;
  Log::info("隐藏Hill碰撞体");
  if (GameObject* hill = collider2DGeneratorHill.get()) hill->setActive(false);
}

void MovePass::start() { isMove = false; }

void MovePass::onTriggerEnter2D(Collider2D* other) {
  if (taggedBike(other)) isMove = true;
}

void MovePass::update() {
  GameObject* road = passroad.get();
  if (!isMove || road == nullptr) return;
  Transform* t = road->transform();
  // The depth is tested before the move, so the last step can overshoot: at speed 3 and a 0.02 s
  // frame, -5.99 becomes -6.05 and the road then rests.
  if (t->position().z > kStopDepth) t->translate({0.0f, 0.0f, -static_cast<float>(speed) * Time::deltaTime()});
}

void GuidePoint::start() {
  hasTouch = false;
  isStopping = false;
}

void GuidePoint::onTriggerEnter2D(Collider2D* other) {
  if (!onBikeLayer(other) || hasTouch) return;
  // Both conditions are needed: once level three is unlocked, replaying level two does not stop
  // the ride.
  if (!G::firstTimePlayLevelTwo || G::unlockLevel != 2) return;
  Log::info("时停");
  isStopping = true;
  Time::setTimeScale(0.0f);
  if (GameObject* panel = GuidePanel.get()) panel->setActive(true);
  SettingsStore::active().setInt(SaveKeys::firstTimePlayLevelTwo, 1);
  G::firstTimePlayLevelTwo = false;
}

// The button is polled per frame because the stop sets the time scale to 0, and this is the code
// that has to end it.
void GuidePoint::update() {
  if (!G::IsRotatingCW) return;
  hasTouch = true;
  if (!isStopping) return;
  isStopping = false;
  if (GameObject* panel = GuidePanel.get()) panel->setActive(false);
  Time::setTimeScale(1.0f);
}

void DeadlyArea::start() {
  // A reference set in the scene wins over the search by name. If neither gives a bike, endRide
  // still ends the ride but marks no bike for a continue.
  if (bikeAndCharacter) return;
  if (GameObject* bike = GameObject::find("BikeAndCharacter"))
    bikeAndCharacter = bike->getComponent<BikeAndCharacter>();
}

void DeadlyArea::PlayFailSound() {
  // Overruled by a finish in the step of the fall: the ride was won.
  if (G::gameOverStepTime < endStepTime_) return;
  if (MusicManager* music = MusicManager::instance.get()) music->PlaySound(SoundId::Fail, false);
}

void DeadlyArea::endRide(Collider2D* other) {
  // Enter and stay both lead here, and isGameOver, set at the end, makes further calls for the
  // same fall return at once.
  if (!onBikeLayer(other) || G::isGameOver || G::isOverPanelShow || G::isFinish || G::isOverTime) return;
  Log::info("掉进危险区");
  if (MusicManager* music = MusicManager::instance.get()) {
    music->MutePlayerLoudSound();
    music->PlaySound(SoundId::Crash, false);
  }
  // The call comes a second later, so it reads the step times that are filled in below.
  invoke(&DeadlyArea::PlayFailSound, kFailSoundDelaySeconds);
  if (BikeAndCharacter* bike = bikeAndCharacter.get()) bike->EndRideInHazard();
  endStepTime_ = Time::fixedTime();
  G::gameOverStepTime = endStepTime_;
  G::isGameOver = true;
}

void CheckFrame::update() {
  // Testing for exactly 2 requests the removal once, even if another update were to arrive before
  // it takes effect.
  if (++frameCnt == 2) GameObject::destroy(this);
}
