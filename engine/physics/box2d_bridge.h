#pragma once

// Conversions between the engine's types and Box2D's, and the user-data links from
// Box2D objects back to their components. Internal to engine/physics.

#include <box2d/box2d.h>

#include "engine/core/math.h"

class Collider2D;
class Joint2D;
class Rigidbody2D;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Box2D keeps user data as an integer wide enough for a pointer; these casts turn the
// pointer stored on creation back into the component.
inline Collider2D* colliderOf(const b2Fixture* fixture) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return fixture != nullptr ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer)
                            : nullptr;
}
// The Rigidbody2D of a body, nullptr for the static bodies of lone colliders and the ground.
inline Rigidbody2D* rigidbodyOf(const b2Body* body) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return body != nullptr ? reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}
// Box2D's distance joint forgets its accumulated impulses whenever a length is set.
// Distance and spring joints have always been stepped that way (their lengths used to
// be set before every step) and the riding is tuned to it; this keeps it on its own.
inline void dropDistanceImpulses(b2DistanceJoint& joint) {
  joint.SetLength(joint.GetLength());
  joint.SetMinLength(joint.GetMinLength());
  joint.SetMaxLength(joint.GetMaxLength());
}

inline Joint2D* jointOf(b2Joint* joint) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return joint != nullptr ? reinterpret_cast<Joint2D*>(joint->GetUserData().pointer) : nullptr;
}
