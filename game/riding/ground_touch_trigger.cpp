/*
 * Polls the collider's contacts each physics step and turns them into a touching state plus a time
 * stamp of its last change. The collision callbacks only record the other collider and do not
 * affect that state.
 */
#include "game/riding/ground_touch_trigger.h"

#include <span>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"

float GroundTouchTrigger::TimeSinceLastChange() const { return static_cast<float>(Time::time()) - lastChangeTime; }

void GroundTouchTrigger::awake() {
  Collider = getComponent<Collider2D>();
  defaultLayerIndex = Physics2D::nameToLayer("Default");
}

void GroundTouchTrigger::UpdateTouching() {
  Collider2D* own = Collider.get();
  IsTouching = own != nullptr && own->isTouchingLayers(GroundLayers);
  if (own != nullptr && GroundLayers.contains(defaultLayerIndex)) {
    // With "Default" in the mask, any solid collider in contact counts as ground.
    const int count = own->getContacts(std::span<Collider2D*>(contacts));
    // Drops the layer test's answer, so that only solid contacts count. The buffer limits the
    // search to kMaxContacts colliders.
    IsTouching = false;
    for (int i = 0; i < count; ++i) {
      if (contacts[static_cast<std::size_t>(i)] != nullptr && !contacts[static_cast<std::size_t>(i)]->isTrigger()) {
        IsTouching = true;
        break;
      }
    }
  }
  // True only for the step in which the state flipped, because the remembered state is updated
  // right after.
  HasChanged = IsTouching != lastIsTouchingState;
  if (HasChanged) {
    lastChangeTime = static_cast<float>(Time::time());
    lastIsTouchingState = IsTouching;
  }
}

void GroundTouchTrigger::onTriggerEnter2D(Collider2D* other) { Other = other; }

void GroundTouchTrigger::onCollisionEnter2D(const Collision2D& collision) { Other = collision.collider; }
