/*
 * Runs the player's controls through the bike once per frame and keeps the rider's attachment and
 * lean in step with them. The frame update writes the bike's input properties first, then handles
 * the toggle, and reads the rotation flags back last, so the lean follows what the bike holds
 * rather than the raw keys.
 */
#include "game/riding/bike_and_character.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "game/riding/bike.h"
#include "game/riding/character.h"
#include "game/state/global_values_manager.h"

bool BikeAndCharacter::actionPressed() const { return Input::getKeyDown(KeyCode::Space); }

void BikeAndCharacter::DisconnectCharacterFromBike(::Bike& bike, ::Character& character, bool addImpulse) {
  if (!character.IsConnectedToBike()) return;
  character.DisconnectFromBike(bike, addImpulse);
  bike.StopAllInput();
}

void BikeAndCharacter::ConnectCharacterToBike(::Bike& bike, ::Character& character) {
  if (character.IsConnectedToBike()) return;
  // The member reference wins; the argument is only the fallback while the member is unset.
  if (Bike) {
    character.ConnectToBike(*Bike);
  } else {
    character.ConnectToBike(bike);
  }
  bike.StopAllInput();
}

void BikeAndCharacter::update() {
  if (!HandleUserInput || !Bike || !Character) return;
  ::Bike& bike = *Bike;
  if (TouchInput == nullptr) {
    bike.IsBraking(GlobalValuesManager::IsBraking || Input::getKey(KeyCode::A));
    bike.IsSpeedingUp(GlobalValuesManager::isSpeedUp || Input::getKey(KeyCode::D));
    bike.IsRotatingCW(GlobalValuesManager::IsRotatingCW || Input::getKey(KeyCode::W));
    bike.IsRotatingCCW(GlobalValuesManager::IsRotatingCCW || Input::getKey(KeyCode::S));
    if (actionPressed()) {
      if (Character->IsConnectedToBike()) {
        DisconnectCharacterFromBike(bike, *Character, true);
      } else {
        ConnectCharacterToBike(bike, *Character);
      }
    }
  }
  // A toggle above has already cleared the input flags, so the rider's tilt stops in that frame
  // even with a rotation key held.
  if (bike.IsRotatingCW()) {
    Character->rotateClockWise();
  } else if (bike.IsRotatingCCW()) {
    Character->rotateCounterClockWise();
  } else {
    Character->StopTilt();
  }
}

void BikeAndCharacter::ContinueGame() {
  if (!Bike || !Character) return;
  ConnectCharacterToBike(*Bike, *Character);
  // Runs even when the rider was still connected and the call above returned early.
  Bike->transform()->setRotation(0.0f);
}
