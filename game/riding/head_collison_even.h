#pragma once
// On the rider's head: a collision while the head collider touches one of
// CollisionLayers ends the ride. It throws the rider off with the upward kick, plays
// the crash sound (and the fail sound 1 s later) and raises the global game-over flag.
// Ignored while a result screen is up (isOverPanelShow), and once the finish was
// crossed or the time ran out (isFinish, isOverTime): that outcome stands, whatever
// order the callbacks of one physics step come in. A strike that a finish of the same
// step overrules (Finish clears gameOverStepTime) plays no fail sound. Callbacks
// arrive after the physics step, from the engine.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"

class Bike;
class BikeAndCharacter;
class Character;
class Collider2D;

class HeadCollisonEven : public Behaviour {
 public:
  static constexpr float kFailSoundDelaySeconds = 1.0f;

  Ref<::BikeAndCharacter> bikeAndCharacter;
  Ref<::Bike> Bike;
  Ref<::Character> Character;
  LayerMask CollisionLayers;
  Ref<Collider2D> _collider2D;   // own collider, looked up on first need
  double strikeStepTime = -1.0;  // physics time of this head's last strike

  void PlayFailSound();
  // The head strike rules; onCollisionEnter2D calls it.
  void HandleHeadStrike();

 protected:
  void onCollisionEnter2D(const Collision2D& collision) override;
};
