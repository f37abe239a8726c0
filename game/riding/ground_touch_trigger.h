#pragma once
// A small trigger on a wheel that tells whether the wheel touches the ground.
//
// Every physics step (before the Box2D step, so it reports the state after the
// previous one): IsTouching = the sensor's collider touches a collider on GroundLayers.
// When GroundLayers includes the layer named "Default", any solid (non-trigger)
// collider in contact counts instead, whatever its layer. HasChanged and
// lastChangeTime follow the changes. The contact buffer is made once; nothing
// allocates per step.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"

class Collider2D;

class GroundTouchTrigger : public Behaviour {
 public:
  static constexpr int kMaxContacts = 10;

  LayerMask GroundLayers;
  bool IsTouching = false;
  bool HasChanged = false;
  float lastChangeTime = 0.0f;  // game time, seconds
  bool lastIsTouchingState = false;
  Ref<Collider2D> Other;     // the last collider that entered or collided; nothing reads it
  Ref<Collider2D> Collider;  // own collider, looked up at creation
  int defaultLayerIndex = -1;

  // Game seconds since IsTouching last changed.
  float TimeSinceLastChange() const;

  // One physics step of the sensor (fixedUpdate calls it; tests may too).
  void UpdateTouching();

 protected:
  void awake() override;
  void fixedUpdate() override { UpdateTouching(); }
  void onTriggerEnter2D(Collider2D* other) override;
  void onCollisionEnter2D(const Collision2D& collision) override;

 private:
  std::array<Collider2D*, kMaxContacts> contacts{};
};
