/*
 * Passes the player's input to the bike and the rider each frame, and puts the ride back together
 * when the game continues. Physics steps feed a trail of poses on firm ground; EndRideInHazard()
 * fixes the entry point, and ContinueGame() uses both to choose where the bike restarts. After any
 * other end, the bike is set upright where it is.
 */
#include "game/riding/bike_and_character.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/event_system.h"
#include "game/riding/bike.h"
#include "game/riding/character.h"
#include "game/state/global_values_manager.h"

// While a menu has the keys (a pause or result screen is up), Space presses its
// focused button instead.
bool BikeAndCharacter::actionPressed() const {
  return Input::getKeyDown(KeyCode::Space) && !EventSystem::keysGoToUi();
}

void BikeAndCharacter::DisconnectCharacterFromBike(::Bike& bike, ::Character& character, bool addImpulse) {
  if (!character.IsConnectedToBike()) return;
  character.DisconnectFromBike(bike, addImpulse);
  bike.StopAllInput();
}

void BikeAndCharacter::ConnectCharacterToBike(::Bike& bike, ::Character& character) {
  if (character.IsConnectedToBike()) return;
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
  // With a TouchInput set, nothing here writes the bike's flags, though the rider still leans by
  // them below. The later setter wins when both keys are held: D beats A, and S beats W.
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
  if (endedInHazard_) {
    // The flag is cleared only after placing, since SafeGround() reads it to choose the pose.
    // Connecting comes last so that a thrown rider joins the bike at its new place.
    placeOnSafeGround();
    endedInHazard_ = false;
    ConnectCharacterToBike(*Bike, *Character);
    return;
  }
  ConnectCharacterToBike(*Bike, *Character);
  Bike->transform()->setRotation(0.0f);
}

void BikeAndCharacter::start() {
  if (!Bike) return;
  const Transform* t = Bike->transform();
  // Fallback of SafeGround() for a ride that ends before a usable pose was remembered.
  startPose_ = {t->position().xy(), t->rotation(), 0.0f};
}

void BikeAndCharacter::fixedUpdate() { rememberGround(); }

void BikeAndCharacter::rememberGround() {
  if (endedInHazard_ || !Bike || !Character || !Character->IsConnectedToBike()) return;
  const ::Bike& bike = *Bike;
  // Both wheels must touch and the slope stay within kSafeGroundMaxSlope either way, so a wheelie
  // or a steep face is not remembered.
  if (!bike.IsFrontTouchingGround() || !bike.IsBackTouchingGround()) return;
  if (std::fabs(bike.SlopeInDegrees()) > kSafeGroundMaxSlope) return;
  const Transform* t = bike.transform();
  safeGround_.add({t->position().xy(), t->rotation(), bike.SlopeInDegrees()}, Time::time());
}

void BikeAndCharacter::EndRideInHazard() {
  // Later calls change nothing until ContinueGame() clears the flag, so the first contact stays
  // the entry point.
  if (endedInHazard_ || !Bike) return;
  endedInHazard_ = true;
  hazardEntry_ = Bike->transform()->position().xy();
}

SafeGroundTrail::Pose BikeAndCharacter::SafeGround() const {
  const std::optional<SafeGroundTrail::Pose> pose =
      endedInHazard_ ? safeGround_.startBefore(hazardEntry_.x) : safeGround_.newest();
  return pose.value_or(startPose_);
}

void BikeAndCharacter::placeOnSafeGround() {
  ::Bike& bike = *Bike;
  const SafeGroundTrail::Pose to = SafeGround();
  Transform* bikeTransform = bike.transform();
  // Position and turn are read before the bike moves, because the rider's parts are placed
  // relative to the old pose. Each offset d is rotated by turn: at 90 degrees a part 1 right of
  // the bike lands 1 above the target.
  const Vec2 from = bikeTransform->position().xy();
  const float turn = to.angle - bikeTransform->rotation();
  const float c = std::cos(turn * kDegToRad);
  const float s = std::sin(turn * kDegToRad);
  // A rider still on the bike moves with it, keeping its place on the seat.
  if (Character->IsConnectedToBike()) {
    for (Rigidbody2D* body : Character->Bodies()) {
      if (body == nullptr) continue;
      Transform* part = body->transform();
      const Vec2 d = part->position().xy() - from;
      const Vec2 moved{to.position.x + d.x * c - d.y * s, to.position.y + d.x * s + d.y * c};
      part->setPosition({moved.x, moved.y, part->position().z});
      part->setRotation(part->rotation() + turn);
    }
  }
  bikeTransform->setPosition({to.position.x, to.position.y, bikeTransform->position().z});
  bikeTransform->setRotation(to.angle);
  for (Rigidbody2D* body : {bike.BikeBody.get(), bike.FrontWheelBody.get(), bike.BackWheelBody.get()}) {
    if (body == nullptr) continue;
    // A new pose alone does not stop a body; without this it would restart with the speed it had
    // in the hazard.
    body->setVelocity({});
    body->setAngularVelocity(0.0f);
  }
  for (Rigidbody2D* body : Character->Bodies()) {
    if (body == nullptr) continue;
    body->setVelocity({});
    body->setAngularVelocity(0.0f);
  }
  // Motor speed and averaged samples belong to the old place and would otherwise carry over into
  // the restart.
  bike.motorSpeed = 0.0f;
  bike.ClearAverageMemories();
  bike.StopAllInput();
  Physics2D::syncTransforms();
}
