#pragma once
// Ties the bike and its rider together. Every frame it copies the global control flags
// (or the A/D/W/S keys) into the bike's input properties, in the order brake,
// accelerate, clockwise, counter-clockwise, toggles the rider with the space key, and
// leans the rider with the bike's rotation input. ContinueGame puts a thrown-off rider
// back on the bike and turns the bike upright (the level controller's continue).
//
// Safe ground: every physics step with both wheels down on gentle ground it remembers
// where the bike stood (a short history, a tenth of a second apart). A ride ended in a
// hazard (EndRideInHazard) stops that, and the next ContinueGame puts the bike, at rest
// with its rider, back on the last of those places that is clear of where it went in.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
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

  // A hazard ended the ride: the next ContinueGame starts from safe ground.
  void EndRideInHazard();
  bool EndedInHazard() const { return endedInHazard_; }

  // A place the bike stood on: its object's world position and z rotation (degrees).
  struct GroundPose {
    Vec2 position;
    float angle = 0.0f;
  };
  static constexpr int kSafeGroundPoses = 16;
  static constexpr float kSafeGroundSpacingSeconds = 0.1f;
  static constexpr float kSafeGroundMaxSlope = 40.0f;
  // How far (metres along x) a place must lie from where the bike went in.
  static constexpr float kSafeGroundClearance = 3.0f;
  // Where the next ContinueGame after a hazard would put the bike.
  GroundPose SafeGround() const;

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void rememberGround();
  void placeOnSafeGround();

  std::array<GroundPose, kSafeGroundPoses> safeGround_{};
  int safeGroundCount_ = 0;
  int safeGroundNext_ = 0;
  double lastGroundSample_ = -1.0;
  GroundPose startPose_;
  bool endedInHazard_ = false;
  Vec2 hazardEntry_;
};
