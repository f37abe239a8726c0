#pragma once

// Base of the 2D colliders: a shape on a body, with an offset, a trigger flag, a
// surface and the layer and tag of its GameObject.
//
// Attachment: in awake() the collider joins the nearest Rigidbody2D on its object or
// a parent object; without one it gets a static body of its own at its transform.
// The shape is placed by the collider's transform relative to the body's (so it takes
// the object's scale) when it is built; it does not follow later moves of a child
// object relative to its body.
//
// Enabling and disabling (the flag or the object's activity) takes effect at once, and
// at the latest before the next step: a disabled collider touches nothing, is not hit
// by queries and adds nothing to its body's centre of mass or inertia. Pairs that stop
// touching because of it get their exit callbacks after the next step.
//
// Changing the layer of the GameObject is taken over before the next step. Changing
// the shape (size, radius, points, offset) rebuilds it at once.

#include <array>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/asset.h"
#include "engine/physics/layer_mask.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2Vec2;
class PhysicsWorld;
class PhysicsMaterial2D;
class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  ~Collider2D() override;

  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // Surface; when unset, the body's material, else friction 0.4, bounciness 0.
  const AssetRef<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(AssetRef<PhysicsMaterial2D> material);
  float friction() const;
  float bounciness() const;

  // The body this collider is on (nullptr for a collider with its own static body).
  Rigidbody2D* attachedRigidbody() const;

  // True when the collider is enabled, simulated and touches an enabled collider on
  // one of `layers` (solid contact or trigger overlap), as of the last step.
  bool isTouchingLayers(LayerMask layers = LayerMask::all()) const;
  // True when it touches `other` as of the last step.
  bool isTouching(const Collider2D* other) const;
  // Writes the distinct enabled colliders touching this one into `results` and
  // returns how many were written. Allocates nothing.
  int getContacts(std::span<Collider2D*> results) const;
  // Whether the world point lies inside the shape.
  bool overlapPoint(Vec2 worldPoint) const;

  // Box2D fixtures of the shape (empty before awake() and after onDestroy()).
  std::span<b2Fixture* const> fixtures() const { return fixtures_; }

  // What a shape kind builds its Box2D shapes through: toBody() maps a point of the
  // collider's local space (the caller adds the offset) into the body's frame,
  // radiusScale() is the collider's world scale for radii, add() takes each shape.
  class ShapeBuilder {
   public:
    virtual ~ShapeBuilder() = default;
    virtual Vec2 toBody(Vec2 local) const = 0;
    virtual float radiusScale() const = 0;
    virtual void add(const b2Shape& shape) = 0;
  };

 protected:
  Collider2D() = default;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  virtual void buildShapes(ShapeBuilder& builder) const = 0;
  // The outline `points` (plus offset()) in the body's frame, with each point that lies
  // within Box2D's weld distance of the point kept before it left out: what an edge or
  // polygon shape is built from.
  std::vector<b2Vec2> bodyPoints(const ShapeBuilder& builder, const std::vector<Vec2>& points) const;
  // Rebuilds the fixtures after a shape change.
  void rebuild();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class ContactRelay;
  friend class Collider2DFixtureBuilder;

  void attach();
  // Before a step: takes over a moved own static body and a new layer; true when
  // the Box2D filtering changed.
  bool takeOverChanges();
  void detach();
  void createFixtures();
  void destroyFixtures();
  void applyFilterState();
  void applySurface();
  bool simulatedNow() const;
  // Forgets fixtures that Box2D destroyed with their body.
  void fixturesDestroyedByBody();

  Vec2 offset_;
  bool isTrigger_ = false;
  AssetRef<PhysicsMaterial2D> sharedMaterial_;

  PhysicsWorld* world_ = nullptr;
  int worldIndex_ = -1;
  b2Body* body_ = nullptr;           // the body the fixtures are on
  b2Body* ownStaticBody_ = nullptr;  // when there is no Rigidbody2D
  Ref<Rigidbody2D> rigidbody_;
  bool needsAttach_ = false;  // its body went away; find another before the next step
  std::vector<b2Fixture*> fixtures_;
  int filteredLayer_ = -1;
  bool filterEnabled_ = false;
  Vec3 syncedPosition_;  // pose of an own static body, to see code moves
  float syncedRotation_ = 0.0f;

  // Behaviours that receive this collider's physics callbacks (those on its object
  // and its body's object, without the physics components themselves), looked up
  // again when a component count changes or one of them is gone.
  static constexpr std::size_t kMaxCachedReceivers = 16;
  std::array<Ref<Behaviour>, kMaxCachedReceivers> receivers_{};
  std::size_t receiverCount_ = 0;
  std::uint8_t receiverHooks_ = 0;  // the receivers' Behaviour::Hook bits together
  bool receiversOverflow_ = false;
  bool receiversBuilt_ = false;
  const GameObject* receiverBodyObject_ = nullptr;
  std::size_t receiverComponentCounts_[2] = {0, 0};
};
