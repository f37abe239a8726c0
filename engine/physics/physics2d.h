#pragma once

// Queries and settings of the 2D physics of the current Engine.
//
// Everything here works on the PhysicsWorld of Engine::current() (made on first use).
// Queries write into caller-owned buffers and allocate nothing. They may be called
// from any moment (they never run inside a Box2D step) and see the poses of the last
// step plus any transform moves already taken over (see syncTransforms()).

#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Vec2 point;             // world point where the ray enters the collider
  Vec2 normal;            // unit surface normal there (for a start inside: -direction)
  float distance = 0.0f;  // metres from the origin
  float fraction = 0.0f;  // distance / the query's distance
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, or nullptr

  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr float kDefaultRayDistance = 100000.0f;

  // Gravity in m/s^2, (0, -9.81) by default.
  static Vec2 gravity();
  static void setGravity(Vec2 gravity);

  // Collision matrix. Pairs of layers that ignore each other never touch (neither
  // collisions nor triggers). Takes effect before the next step.
  static void ignoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool getIgnoreLayerCollision(int layer1, int layer2);
  // Mask of layers that `layer` collides with.
  static LayerMask getLayerCollisionMask(int layer);

  // Layer names. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
  // 4 "Water", 5 "UI"; scene data adds the game's own (PhysicsSettings2D).
  static int nameToLayer(std::string_view name);  // -1 when no layer has that name
  static std::string layerToName(int layer);      // "" when unnamed
  static void setLayerName(int layer, std::string_view name);
  // Mask of the named layers; unknown names are skipped.
  static LayerMask getMask(std::initializer_list<std::string_view> names);

  // Whether ray casts report trigger colliders, and colliders that contain the
  // origin (reported with fraction 0). Both true by default.
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool value);
  static bool queriesStartInColliders();
  static void setQueriesStartInColliders(bool value);

  // Casts a ray from `origin` along `direction` (normalised here) for `distance`
  // metres against enabled colliders on `layerMask`. Writes the nearest hits, sorted by
  // distance, into `results` and returns how many were written (0 when nothing is hit
  // or `results` is empty). Allocates nothing.
  static int raycast(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> results, float distance = kDefaultRayDistance,
                     LayerMask layerMask = LayerMask::all());
  // Nearest hit only; an empty hit (collider nullptr) when nothing is hit.
  static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kDefaultRayDistance,
                              LayerMask layerMask = LayerMask::all());
  // Whether raycast() would hit anything: the walk ends at the first hit it meets
  // instead of looking on for a nearer one.
  static bool raycastHitsAny(Vec2 origin, Vec2 direction, float distance = kDefaultRayDistance,
                             LayerMask layerMask = LayerMask::all());

  // Takes over at once every transform moved by code since the last step, and every
  // pending collider, body and joint change (otherwise this happens right before the
  // next step).
  static void syncTransforms();
};
