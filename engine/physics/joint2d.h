#pragma once

// Base of the 2D joints. A joint lives on an object with a Rigidbody2D (this body) and
// ties it to `connectedBody`, or to a fixed point of the world when that is null.
//
// Anchors: `anchor` is in this body's local space; `connectedAnchor` in the connected
// body's local space, or in world space without a connected body. With
// autoConfigureConnectedAnchor on, the connected anchor is worked out when the Box2D
// joint is made, so that both anchors meet where `anchor` is at that moment (on by
// default for hinge and wheel joints, off for distance and spring joints, whose
// connected anchor then defaults to the connected body's origin). Setting
// connectedAnchor by code switches autoConfigureConnectedAnchor off.
//
// Changes take effect before the next step (or at Physics2D::syncTransforms()):
// enabling, a new connected body or anchor re-create the Box2D joint, and only when the
// value really changed; motor, limit, spring and length settings are applied to the
// live joint when they change (or a body's mass does). Disabling the joint (or deactivating its object) removes it from
// Box2D at once. Without a Rigidbody2D on its object the joint does nothing (logged once).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody2d.h"

class b2Body;
class b2Joint;
class b2World;
class PhysicsWorld;

// Motor of a hinge or wheel joint. Speed in degrees per second of the connected body
// relative to this body: negative turns it clockwise. Torque in N*m.
struct JointMotor2D {
  float motorSpeed = 0.0f;
  float maxMotorTorque = 10000.0f;
  constexpr bool operator==(const JointMotor2D&) const = default;
};

class Joint2D : public Behaviour {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  ~Joint2D() override;

  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody2D* body);
  // Whether the two bodies still collide with each other. Default false.
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool enable);

  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 local);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void setAutoConfigureConnectedAnchor(bool value);

  // True while a Box2D joint exists for it.
  bool isLive() const { return joint_ != nullptr; }
  b2Joint* joint() const { return joint_; }

 protected:
  // Hinge and wheel joints find their connected anchor by default; distance and
  // spring joints take the connected body's origin.
  explicit Joint2D(bool autoConfigureConnectedAnchor = true)
      : autoConfigureConnectedAnchor_(autoConfigureConnectedAnchor) {}

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Makes the Box2D joint between `a` (this body) and `b` (the connected body or the
  // world's ground body). `anchorWorld` is `anchor` in world space, `connectedWorld`
  // the connected anchor in world space.
  virtual b2Joint* createJoint(b2World& world, b2Body* a, b2Body* b, Vec2 anchorWorld, Vec2 connectedWorld) = 0;
  // Pushes motor, limit, spring and length settings to the live joint: when it is made,
  // after markSettingsChanged(), and when a body's mass changed (spring stiffness
  // follows the masses).
  virtual void applySettings() {}
  // Asks for the Box2D joint to be made again before the next step.
  void markForRebuild();
  // Asks for applySettings() before the next step; every setter of a setting calls it.
  void markSettingsChanged() { settingsChanged_ = true; }
  // Before every step the live joint takes part in, after any applySettings().
  virtual void beforeStep() {}

  b2Body* bodyA() const;
  b2Body* bodyB() const;

 private:
  friend class PhysicsWorld;
  friend class ContactRelay;

  // Before a step: make, re-make or drop the Box2D joint as the settings say.
  void flush();
  void destroyJoint();
  bool wanted() const;
  void jointDestroyedByBody();

  Ref<Rigidbody2D> connectedBody_;
  bool enableCollision_ = false;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
  PhysicsWorld* world_ = nullptr;
  int worldIndex_ = -1;
  b2Joint* joint_ = nullptr;
  bool rebuild_ = true;
  bool settingsChanged_ = true;
  // Body masses the settings were last applied with.
  float appliedMassA_ = -1.0f;
  float appliedMassB_ = -1.0f;
  bool warnedNoBody_ = false;
  // Bodies the live joint was made with, to see a destroyed or replaced body.
  Rigidbody2D* madeWithConnected_ = nullptr;
};
