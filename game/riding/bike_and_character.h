#pragma once
// Ties the bike and its rider together. Every frame it copies the global control flags
// (or the A/D/W/S keys) into the bike's input properties, in the order brake,
// accelerate, clockwise, counter-clockwise, toggles the rider with the space key, and
// leans the rider with the bike's rotation input. ContinueGame puts a thrown-off rider
// back on the bike and turns the bike upright (the level controller's continue).

#include "engine/core/component.h"
#include "engine/core/object.h"

class Bike;
class Character;
class IBikeTouchInput;

class BikeAndCharacter : public Behaviour {
 public:
  Ref<::Bike> Bike;
  Ref<::Character> Character;
  bool HandleUserInput = true;            // not saved
  IBikeTouchInput* TouchInput = nullptr;  // not saved; never set by the game

  // True in the frame in which the space key went down.
  bool actionPressed() const;
  // Only while the rider is connected; then clears the bike's input flags.
  void DisconnectCharacterFromBike(::Bike& bike, ::Character& character, bool addImpulse);
  // Only while the rider is thrown off; connects it to this controller's bike.
  void ConnectCharacterToBike(::Bike& bike, ::Character& character);
  void ContinueGame();

 protected:
  void update() override;
};
