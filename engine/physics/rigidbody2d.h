#pragma once

// A rigid body driven by the 2D physics (Box2D underneath).
//
// Lifecycle: the Box2D body is made in awake() (scene fields are bound before it), at
// the object's world position and z rotation; it is switched off in Box2D while the
// behaviour is disabled or its object inactive, and destroyed in onDestroy().
// Colliders on this object and on child objects without a body of their own attach
// to it.
//
// Units: metres, kilograms, seconds; angles in degrees, angular velocity in degrees
// per second, counter-clockwise positive. Forces in newtons, torques in N*m.
//
// Mass is the body's own setting (collider sizes do not change it). The centre of mass
// is the colliders' centroid unless set; inertia comes from the colliders' shapes
// scaled to the mass. Changing mass, centre of mass, body type or freezeRotation takes
// effect at once (before the next step).
//
// After every step the body's pose is written to its transform. Moving the transform
// by code teleports the body before the next step (or at Physics2D::syncTransforms()).
// Forces added are applied in the next step and then cleared.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/asset.h"

class b2Body;
class PhysicsWorld;
class PhysicsMaterial2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1 };

class Rigidbody2D : public Behaviour {
 public:
  // Adds the type and its scene fields to the scene-data registry.
  static void registerType();

  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void setBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  // Kilograms, at least 0.0001.
  float mass() const { return mass_; }
  void setMass(float kilograms);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  // Linear damping (1/s) and angular damping (1/s).
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float angularDrag);

  // Centre of mass in the body's local space (metres, unscaled).
  Vec2 centerOfMass() const;
  void setCenterOfMass(Vec2 local);
  // Back to the colliders' centroid.
  void resetCenterOfMass();
  // Centre of mass in world space.
  Vec2 worldCenterOfMass() const;
  // Rotational inertia about the centre of mass (kg*m^2).
  float inertia() const;

  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);

  RigidbodyInterpolation2D interpolation() const { return interpolation_; }
  void setInterpolation(RigidbodyInterpolation2D mode) { interpolation_ = mode; }

  // Surface used by attached colliders that have no material of their own.
  const AssetRef<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(AssetRef<PhysicsMaterial2D> material);

  // Linear velocity of the centre of mass, m/s.
  Vec2 velocity() const;
  void setVelocity(Vec2 metresPerSecond);
  // Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // Velocity of a world point fixed to the body.
  Vec2 getPointVelocity(Vec2 worldPoint) const;

  // Pose of the body origin in world space (the object's position) and its rotation in
  // degrees [0, 360). Setting them teleports the body and its transform at once.
  Vec2 position() const;
  void setPosition(Vec2 world);
  float rotation() const;
  void setRotation(float degrees);
  // Turns the body to `degrees` about its centre of mass right before the next step,
  // keeping its velocities (a kinematic rotation move).
  void moveRotation(float degrees);
  // Moves the body origin to `world` right before the next step, keeping velocities.
  void movePosition(Vec2 world);

  // Force at the centre of mass (Force: continuous, applied in the next step;
  // Impulse: an instant change of momentum, N*s).
  void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // Force at a world point (also turns the body).
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  // Force given in the body's local frame, at the centre of mass.
  void addRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
  // Torque in N*m (Impulse: angular impulse in N*m*s). Positive turns counter-clockwise.
  void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  Vec2 getRelativePoint(Vec2 local) const;
  Vec2 getPoint(Vec2 world) const;
  Vec2 getRelativeVector(Vec2 local) const;
  Vec2 getVector(Vec2 world) const;

  bool isAwake() const;
  bool isSleeping() const { return !isAwake(); }
  void wakeUp();
  void sleep();
  // Whether the body takes part in the simulation (false while disabled/inactive).
  bool simulated() const;

  // Pose for drawing: between the last two physics poses by Time::physicsInterpolation()
  // when interpolation is on, otherwise the last pose.
  Vec2 interpolatedPosition() const;
  float interpolatedRotation() const;

  // The Box2D body (nullptr before awake() and after onDestroy()).
  b2Body* body() const { return body_; }

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class Joint2D;

  // Makes the Box2D body if it is not there yet (also called by colliders that awake
  // before their body).
  b2Body* ensureBody();
  // Recomputes mass, centre and inertia after a change of shapes or settings.
  void refreshMass();
  // Pose bookkeeping, called by the world around each step.
  void takeOverTransform();
  void writeBackTransform();
  // With interpolation on, the transform shows the pose between the last two steps
  // while the frame is drawn; restoreTruePose puts back the pose it had before.
  void showInterpolatedPose();
  void restoreTruePose();
  void writePose(Vec2 position, float rotation);

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vec2 customCenterOfMass_;
  bool hasCustomCenterOfMass_ = false;
  bool freezeRotation_ = false;
  RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
  AssetRef<PhysicsMaterial2D> sharedMaterial_;
  Vec2 initialVelocity_;
  float initialAngularVelocity_ = 0.0f;  // degrees per second

  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  int worldIndex_ = -1;

  // Last pose written to / taken from the transform, to see moves made by code; while
  // the transform's change stamp is still syncedStamp_, nothing moved it.
  Vec3 syncedPosition_;
  float syncedRotation_ = 0.0f;
  std::uint64_t syncedStamp_ = 0;
  // The two latest physics poses, for interpolation.
  bool showingInterpolated_ = false;
  Vec3 truePosition_;  // the transform's world pose before the display pose was shown
  float trueRotation_ = 0.0f;
  Vec2 previousPosition_;
  float previousRotation_ = 0.0f;
  Vec2 currentPosition_;
  float currentRotation_ = 0.0f;

  bool hasPendingRotation_ = false;
  float pendingRotation_ = 0.0f;
  bool hasPendingPosition_ = false;
  Vec2 pendingPosition_;
};
