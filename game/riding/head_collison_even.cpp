/*
 * Turns a head collision into the end of the ride in three stages: checks that leave early, the
 * immediate effects, and a delayed fail sound. The strike and the global game-over mark carry the
 * same physics time, and PlayFailSound compares the two a second later to learn whether the strike
 * still counts.
 */
#include "game/riding/head_collison_even.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
#include "game/state/global_values_manager.h"

void HeadCollisonEven::PlayFailSound() {
  // Overruled by a finish in the step of the strike: the ride was won.
  if (GlobalValuesManager::gameOverStepTime < strikeStepTime) return;
  if (MusicManager* music = MusicManager::instance.get()) music->PlaySound(SoundId::Fail, false);
}

void HeadCollisonEven::onCollisionEnter2D(const Collision2D&) { HandleHeadStrike(); }

void HeadCollisonEven::HandleHeadStrike() {
  if (GlobalValuesManager::isOverPanelShow) return;
  if (GlobalValuesManager::isFinish || GlobalValuesManager::isOverTime) return;
  if (!_collider2D) _collider2D = getComponent<Collider2D>();
  if (!_collider2D || !_collider2D->isTouchingLayers(CollisionLayers)) return;
  Log::info("撞到头了");
  if (MusicManager* music = MusicManager::instance.get()) {
    music->MutePlayerLoudSound();
    music->PlaySound(SoundId::Crash, false);
  }
  invoke(&HeadCollisonEven::PlayFailSound, kFailSoundDelaySeconds);
  if (bikeAndCharacter && Bike && Character) bikeAndCharacter->DisconnectCharacterFromBike(*Bike, *Character, true);
  // Equal times, such as 12.5 and 12.5, let the later sound through; a lower global time silences
  // it.
  strikeStepTime = Time::fixedTime();
  GlobalValuesManager::gameOverStepTime = strikeStepTime;
  GlobalValuesManager::isGameOver = true;
}
