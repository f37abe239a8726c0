#pragma once

// What the physics callbacks hand to behaviours (Behaviour::onCollisionEnter2D and
// friends). The record is only valid during the call; keep copies of what you need.

#include <array>

#include "engine/core/math.h"

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
  Vec2 point;               // world point of contact
  Vec2 normal;              // unit, pointing from the other collider towards this one
  float separation = 0.0f;  // negative when overlapping, metres
};

struct Collision2D {
  static constexpr int kMaxContacts = 4;

  // The collider that was hit, and its body (nullptr for a collider without one).
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  // The collider of the receiving side, and its body.
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  // The object of `collider`.
  GameObject* gameObject = nullptr;

  std::array<ContactPoint2D, kMaxContacts> contacts{};
  int contactCount = 0;  // 0 on exit
  // Velocity of `collider`'s body relative to the receiving side's body (m/s), taken
  // when the touch began (enter) or after the step (stay, exit).
  Vec2 relativeVelocity;
};
