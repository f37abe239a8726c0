#pragma once
// Ties the bike and its rider together. Every frame it copies the global control flags
// (or the A/D/W/S keys) into the bike's input properties, in the order brake,
// accelerate, clockwise, counter-clockwise, toggles the rider with the space key, and
// leans the rider with the bike's rotation input. ContinueGame puts a thrown-off rider
// back on the bike and turns the bike upright (the level controller's continue).
//
// After a ride ended in a hazard (EndRideInHazard) the next ContinueGame puts the bike,
// at rest with its rider, back on the safe ground it rode over lately (SafeGroundTrail).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/riding/safe_ground_trail.h"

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

  // A hazard ended the ride: the next ContinueGame starts from safe ground.
  void EndRideInHazard();
  bool EndedInHazard() const { return endedInHazard_; }

  static constexpr float kSafeGroundMaxSlope = 40.0f;  // steeper ground is not remembered
  // Where the next ContinueGame after a hazard would put the bike.
  SafeGroundTrail::Pose SafeGround() const;

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void rememberGround();
  void placeOnSafeGround();

  SafeGroundTrail safeGround_;
  SafeGroundTrail::Pose startPose_;
  bool endedInHazard_ = false;
  Vec2 hazardEntry_;
};
