/*
 * Keeps one Box2D body and a game object's transform in step, in both directions. ensureBody()
 * makes the body on first need; until then the setters only fill fields that the body definition
 * reads later. takeOverTransform() carries moves made by code to the body, and
 * writeBackTransform() carries simulated motion to the transform. The synced pose and stamp record
 * what both sides last agreed on, which tells a move by code from the component's own writes. For
 * drawing, a smoothed pose is swapped in and out again. Angles are degrees here and radians in
 * Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_world.h"

namespace {
// Box2D replaces a mass of 0 or less with 1 kg, so setMass() stops at this small positive value
// instead.
constexpr float kMinMass = 0.0001f;

b2BodyType toBodyType(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

// The pointer is compared with the current engine's world before it is used, because world_ may
// belong to an engine that is no longer current.
Rigidbody2D::~Rigidbody2D() {
  // onDestroy() normally removed the body; a body made for a collider before this
  // component's own awake() (and never destroyed) goes here.
  if (body_ != nullptr && world_ != nullptr && PhysicsWorld::find() == world_) {
    world_->remove(this);
    world_->world().DestroyBody(body_);
  }
}

// Can be called repeatedly: the first call makes the body from the fields and the transform, later
// ones return it. A collider may need the body before this component's awake() has run.
b2Body* Rigidbody2D::ensureBody() {
  if (body_ != nullptr) return body_;
  world_ = &PhysicsWorld::current();
  const Transform* t = transform();
  b2BodyDef def;
  def.type = toBodyType(bodyType_);
  def.position = ::toB2(t->position().xy());
  def.angle = t->rotation() * kDegToRad;
  def.linearVelocity = ::toB2(initialVelocity_);
  def.angularVelocity = initialAngularVelocity_ * kDegToRad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.enabled = isActiveAndEnabled();
  // Leads from a b2Body back to its component.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = world_->world().CreateBody(&def);
  syncedPosition_ = t->position();
  syncedRotation_ = t->rotation();
  // Both interpolation poses start at the same place, so the first drawn frame does not slide in
  // from elsewhere.
  currentPosition_ = previousPosition_ = syncedPosition_.xy();
  currentRotation_ = previousRotation_ = syncedRotation_;
  world_->add(this);
  // CreateBody() knows nothing of mass_, so it is passed on separately.
  refreshMass();
  return body_;
}

void Rigidbody2D::awake() {
  ensureBody();
  // The body may be older than this call, made while the object's active state was different.
  body_->SetEnabled(isActiveAndEnabled());
  // Colliders below that awoke before this body joined another body or got a static
  // one of their own; they belong here.
  for (std::size_t i = 0; i < world_->colliders_.size(); ++i) {
    Collider2D* c = world_->colliders_[i];
    if (c->rigidbody_.get() == this) continue;
    // A collider whose search through its parents ends at another body stays with that one.
    if (c->gameObject()->getComponentInParent<Rigidbody2D>() != this) continue;
    c->detach();
    c->attach();
  }
}

void Rigidbody2D::onEnable() {
  if (body_ != nullptr) body_->SetEnabled(true);
}

void Rigidbody2D::onDisable() {
  if (body_ != nullptr) body_->SetEnabled(false);
}

// The body leaves the world's list before it is destroyed, so the list never holds a component
// with a dead body. Clearing body_ makes a second call, and the destructor, do nothing.
void Rigidbody2D::onDestroy() {
  if (body_ == nullptr) return;
  world_->remove(this);
  // Box2D tells the attached colliders and joints (destruction listener).
  world_->world().DestroyBody(body_);
  body_ = nullptr;
}

// Sums the fixtures' mass data, then rescales it to mass_. Must run after anything that makes
// Box2D recompute mass from the shapes. Static and kinematic bodies have no mass in Box2D and are
// left alone.
void Rigidbody2D::refreshMass() {
  if (body_ == nullptr || body_->GetType() != b2_dynamicBody) return;
  // Mass is this component's setting; the shapes only give the centroid and the
  // distribution of inertia. Disabled colliders have density 0 and do not count.
  float shapeMass = 0.0f;
  b2Vec2 weightedCenter(0.0f, 0.0f);
  float originInertia = 0.0f;
  for (b2Fixture* f = body_->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    if (f->GetDensity() <= 0.0f) continue;
    b2MassData md;
    f->GetMassData(&md);
    shapeMass += md.mass;
    weightedCenter += md.mass * md.center;
    // Box2D gives a fixture's inertia about the body origin, not about its own centre, so these
    // values can be added directly.
    originInertia += md.I;
  }
  b2Vec2 centroid(0.0f, 0.0f);
  float centroidInertia = 0.0f;
  if (shapeMass > 0.0f) {
    centroid = (1.0f / shapeMass) * weightedCenter;
    // The parallel axis theorem moves the inertia to the centroid, then it is scaled to the set
    // mass. A 1x1 box of density 1 at (2, 0) has mass 1 and origin inertia 4.167; with mass_ 3
    // this gives (4.167 - 4) * 3 = 0.5.
    centroidInertia = (originInertia - shapeMass * b2Dot(centroid, centroid)) * (mass_ / shapeMass);
  }
  // A custom centre replaces only the point: the inertia about the centre stays the one computed
  // from the shapes.
  const b2Vec2 center = hasCustomCenterOfMass_ ? ::toB2(customCenterOfMass_) : centroid;
  b2MassData data;
  data.mass = mass_;
  data.center = center;
  // Without shapes there is no inertia; Box2D then keeps the rotation fixed.
  data.I = centroidInertia > 0.0f ? centroidInertia + mass_ * b2Dot(center, center) : 0.0f;
  // SetMassData() expects inertia about the body origin and subtracts mass times squared centre
  // distance itself, hence the term added above. In the box example 0.5 + 3 * 4 = 12.5 goes in and
  // Box2D keeps 0.5.
  body_->SetMassData(&data);
}

// Handles transform changes first and pending moves second, so movePosition() and moveRotation()
// win when both happened before the same step.
void Rigidbody2D::takeOverTransform() {
  if (body_ == nullptr) return;
  const Transform* t = transform();
  const std::uint64_t stamp = t->changeStamp();
  // The stamp is a cheap first test. When it differs but the pose is equal, only the stamp is
  // stored and a sleeping body stays asleep.
  if (stamp != syncedStamp_) {
    const Vec3 p = t->position();
    const float r = t->rotation();
    if (!(p == syncedPosition_) || r != syncedRotation_) {
      body_->SetTransform(::toB2(p.xy()), r * kDegToRad);
      // SetTransform() does not wake a body, and a sleeping one would hang in the air at its new
      // place.
      body_->SetAwake(true);
      syncedPosition_ = p;
      syncedRotation_ = r;
      // A teleport is not drawn as a slide.
      currentPosition_ = previousPosition_ = p.xy();
      currentRotation_ = previousRotation_ = r;
    }
    syncedStamp_ = stamp;
  }
  // Unlike a teleport, this branch leaves the current and previous poses alone, so an
  // interpolating body is drawn gliding to the new pose.
  if (hasPendingPosition_ || hasPendingRotation_) {
    const float angle = hasPendingRotation_ ? pendingRotation_ * kDegToRad : body_->GetAngle();
    b2Vec2 origin = hasPendingPosition_ ? ::toB2(pendingPosition_) : body_->GetPosition();
    if (hasPendingRotation_ && !hasPendingPosition_) {
      // Turn about the centre of mass, so the body does not swing sideways.
      const b2Vec2 c = body_->GetWorldCenter();
      // With the body at (0, 0), angle 0 and local centre (1, 0), a turn to 90 degrees puts the
      // origin at (1, 0) - (0, 1) = (1, -1), and the centre stays at (1, 0).
      origin = c - b2Mul(b2Rot(angle), body_->GetLocalCenter());
    }
    const b2Vec2 v = body_->GetLinearVelocity();
    const float w = body_->GetAngularVelocity();
    body_->SetTransform(origin, angle);
    body_->SetLinearVelocity(v);
    body_->SetAngularVelocity(w);
    body_->SetAwake(true);
    hasPendingPosition_ = hasPendingRotation_ = false;
  }
}

// Must run once per step: it shifts the current pose to the previous one, and a second call would
// make both equal and end the interpolation.
void Rigidbody2D::writeBackTransform() {
  if (body_ == nullptr || !body_->IsEnabled()) return;
  const Vec2 p = fromB2(body_->GetPosition());
  const float r = mathf::normalizeDegrees(body_->GetAngle() * kRadToDeg);
  previousPosition_ = currentPosition_;
  previousRotation_ = currentRotation_;
  currentPosition_ = p;
  currentRotation_ = r;
  if (body_->GetType() == b2_staticBody) return;
  // A body that did not move (asleep, or held where it was) keeps the transform that
  // shows it already, unless something moved the transform since it was written.
  if (p == previousPosition_ && r == previousRotation_ && transform()->changeStamp() == syncedStamp_) return;
  writePose(p, r);
}

// Overwrites the transform without touching the synced pose. restoreTruePose() therefore has to
// run before the next takeOverTransform(), which would otherwise take the drawn pose for a
// teleport.
void Rigidbody2D::showInterpolatedPose() {
  if (body_ == nullptr || !body_->IsEnabled() || interpolation_ == RigidbodyInterpolation2D::None) return;
  if (body_->GetType() == b2_staticBody) return;
  Transform* t = transform();
  truePosition_ = t->position();
  trueRotation_ = t->rotation();
  // A transform moved by code since the last step shows where the code put it.
  if (!(truePosition_ == syncedPosition_) || trueRotation_ != syncedRotation_) return;
  const Vec2 p = interpolatedPosition();
  // Depth is not simulated, so the transform's own z is kept.
  t->setPosition({p.x, p.y, truePosition_.z});
  t->setRotation(interpolatedRotation());
  showingInterpolated_ = true;
}

void Rigidbody2D::restoreTruePose() {
  // Undoes only what showInterpolatedPose() really did; a body it skipped keeps its transform
  // untouched.
  if (!showingInterpolated_) return;
  showingInterpolated_ = false;
  Transform* t = transform();
  t->setPosition(truePosition_);
  t->setRotation(trueRotation_);
  // Written through the hierarchy, the pose may come back a rounding off what the step
  // wrote; this is the pose the next step compares against.
  syncedPosition_ = t->position();
  syncedRotation_ = t->rotation();
  syncedStamp_ = t->changeStamp();
}

void Rigidbody2D::writePose(Vec2 position, float rotation) {
  // What is written is remembered, so the next step takes over only moves made by code.
  Transform* t = transform();
  if (t->parent() == nullptr) {
    // A root object: world and local pose are the same, no hierarchy to walk.
    const Vec3 written{position.x, position.y, t->localPosition().z};
    t->setLocalPosition(written);
    t->setLocalRotation(rotation);
    syncedPosition_ = written;
    syncedRotation_ = rotation;
    syncedStamp_ = t->changeStamp();
    return;
  }
  // The pose returned by the transform is remembered, not the one asked for, so a rounding
  // difference from the parent chain is not mistaken for a move by code.
  const Transform::Pose2D shown = t->setWorldPose2D(position, rotation);
  syncedPosition_ = shown.position;
  syncedRotation_ = shown.rotation;
  syncedStamp_ = t->changeStamp();
}

// --- settings ----------------------------------------------------------------

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (body_ == nullptr) return;
  body_->SetType(toBodyType(type));
  // SetType() makes Box2D recompute the mass from the shapes, so the component's mass is set
  // again. For a type other than dynamic this does nothing.
  refreshMass();
}

void Rigidbody2D::setMass(float kilograms) {
  // The comparison uses the clamped value, so setting 0 twice does the work once.
  const float m = std::max(kilograms, kMinMass);
  if (m == mass_) return;
  mass_ = m;
  refreshMass();
}

void Rigidbody2D::setGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_ != nullptr) body_->SetGravityScale(scale);
}

void Rigidbody2D::setDrag(float drag) {
  // Negative damping would add speed instead of removing it.
  drag_ = std::max(drag, 0.0f);
  if (body_ != nullptr) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  if (body_ != nullptr) body_->SetAngularDamping(angularDrag_);
}

Vec2 Rigidbody2D::centerOfMass() const {
  // Only dynamic bodies get the centre through refreshMass(); for the others the setting itself is
  // the answer.
  if (body_ != nullptr && body_->GetType() == b2_dynamicBody) return fromB2(body_->GetLocalCenter());
  return hasCustomCenterOfMass_ ? customCenterOfMass_ : Vec2{};
}

void Rigidbody2D::setCenterOfMass(Vec2 local) {
  // The flag is tested too, because choosing (0, 0) for the first time is a real change from the
  // shapes' centroid even if the stored value is already (0, 0).
  if (hasCustomCenterOfMass_ && local == customCenterOfMass_) return;
  customCenterOfMass_ = local;
  hasCustomCenterOfMass_ = true;
  refreshMass();
}

// The next mass update falls back to the centroid of the shapes.
void Rigidbody2D::resetCenterOfMass() {
  hasCustomCenterOfMass_ = false;
  refreshMass();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  if (body_ != nullptr) return fromB2(body_->GetWorldCenter());
  return transform()->position().xy() + centerOfMass().rotated(transform()->rotation());
}

float Rigidbody2D::inertia() const {
  if (body_ == nullptr) return 0.0f;
  // GetInertia() is about the body origin; this moves it back to the centre of mass. For the box
  // in refreshMass(): 12.5 - 3 * 4 = 0.5.
  return body_->GetInertia() - body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter());
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
  if (freeze == freezeRotation_) return;
  freezeRotation_ = freeze;
  if (body_ == nullptr) return;
  // Box2D recomputes the mass from the shapes here; ours is put back after.
  body_->SetFixedRotation(freeze);
  refreshMass();
}

void Rigidbody2D::setSharedMaterial(AssetRef<PhysicsMaterial2D> material) {
  sharedMaterial_ = std::move(material);
  // world_ is set together with the body; before that no collider can be attached here. Afterwards
  // the colliders of this body are picked out of the world's whole list to refresh their surface
  // values.
  if (world_ == nullptr) return;
  for (Collider2D* c : world_->colliders_) {
    if (c->rigidbody_.get() == this) c->applySurface();
  }
}

// --- motion ------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const { return body_ != nullptr ? fromB2(body_->GetLinearVelocity()) : initialVelocity_; }

// A velocity set before the body exists is kept for ensureBody(), which starts the body with it.
void Rigidbody2D::setVelocity(Vec2 metresPerSecond) {
  if (body_ == nullptr) {
    initialVelocity_ = metresPerSecond;
    return;
  }
  body_->SetLinearVelocity(::toB2(metresPerSecond));
}

float Rigidbody2D::angularVelocity() const {
  return body_ != nullptr ? body_->GetAngularVelocity() * kRadToDeg : initialAngularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (body_ == nullptr) {
    initialAngularVelocity_ = degreesPerSecond;
    return;
  }
  body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::getPointVelocity(Vec2 worldPoint) const {
  if (body_ == nullptr) return initialVelocity_;
  // Adds the spin to the linear velocity: a body turning at 180 degrees per second about a resting
  // centre at (0, 0) gives about (0, 3.14) at point (1, 0).
  return fromB2(body_->GetLinearVelocityFromWorldPoint(::toB2(worldPoint)));
}

// Reads the body, so a transform moved by code shows up here only after takeOverTransform() has
// run.
Vec2 Rigidbody2D::position() const {
  return body_ != nullptr ? fromB2(body_->GetPosition()) : transform()->position().xy();
}

// A teleport that takes effect at once: the transform is written first, then handed to the body,
// so position() and later queries of the body see it without waiting for a step.
void Rigidbody2D::setPosition(Vec2 world) {
  Transform* t = transform();
  t->setPosition({world.x, world.y, t->position().z});
  takeOverTransform();
}

float Rigidbody2D::rotation() const {
  return body_ != nullptr ? mathf::normalizeDegrees(body_->GetAngle() * kRadToDeg) : transform()->rotation();
}

void Rigidbody2D::setRotation(float degrees) {
  transform()->setRotation(degrees);
  takeOverTransform();
}

// Only records the target. takeOverTransform() applies it, and a second call before then replaces
// the first.
void Rigidbody2D::moveRotation(float degrees) {
  hasPendingRotation_ = true;
  pendingRotation_ = degrees;
}

void Rigidbody2D::movePosition(Vec2 world) {
  hasPendingPosition_ = true;
  pendingPosition_ = world;
}

// An impulse changes the velocity at once, a force acts through the next step. With mass 2, an
// impulse of 6 adds 3 m/s; a force of 6 over a 0.02 s step adds 0.06 m/s. The true argument wakes
// a sleeping body, which would otherwise ignore the push.
void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(::toB2(force), true);
  } else {
    body_->ApplyForceToCenter(::toB2(force), true);
  }
}

// Away from the centre of mass, the push also turns the body.
void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(::toB2(force), ::toB2(worldPoint), true);
  } else {
    body_->ApplyForce(::toB2(force), ::toB2(worldPoint), true);
  }
}

// Only the direction is turned into world space; the force still acts at the centre of mass.
void Rigidbody2D::addRelativeForce(Vec2 localForce, ForceMode2D mode) { addForce(getRelativeVector(localForce), mode); }

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

// Rotates, then translates. At position (5, 0) and rotation 90, local (1, 0) becomes (5, 1). Scale
// plays no part, with or without a body.
Vec2 Rigidbody2D::getRelativePoint(Vec2 local) const {
  if (body_ == nullptr) return position() + local.rotated(rotation());
  return fromB2(body_->GetWorldPoint(::toB2(local)));
}

// The inverse of getRelativePoint(): the translation has to be removed before the rotation.
Vec2 Rigidbody2D::getPoint(Vec2 world) const {
  if (body_ == nullptr) return (world - position()).rotated(-rotation());
  return fromB2(body_->GetLocalPoint(::toB2(world)));
}

// For directions and forces: rotation only, the position does not matter.
Vec2 Rigidbody2D::getRelativeVector(Vec2 local) const {
  if (body_ == nullptr) return local.rotated(rotation());
  return fromB2(body_->GetWorldVector(::toB2(local)));
}

Vec2 Rigidbody2D::getVector(Vec2 world) const {
  if (body_ == nullptr) return world.rotated(-rotation());
  return fromB2(body_->GetLocalVector(::toB2(world)));
}

bool Rigidbody2D::isAwake() const { return body_ != nullptr && body_->IsAwake(); }
void Rigidbody2D::wakeUp() {
  if (body_ != nullptr) body_->SetAwake(true);
}
// Putting a body to sleep also clears its velocity and accumulated forces in Box2D, so wakeUp()
// does not resume the old motion.
void Rigidbody2D::sleep() {
  if (body_ != nullptr) body_->SetAwake(false);
}
bool Rigidbody2D::simulated() const { return body_ != nullptr && body_->IsEnabled(); }

Vec2 Rigidbody2D::interpolatedPosition() const {
  if (body_ == nullptr) return transform()->position().xy();
  if (interpolation_ == RigidbodyInterpolation2D::None) return currentPosition_;
  // Blends the poses of the last two steps: from x = 1 to x = 2 with a factor of 0.25 gives 1.25.
  // The drawn pose therefore trails the simulation by up to one step.
  return Vec2::lerp(previousPosition_, currentPosition_, Time::physicsInterpolation());
}

float Rigidbody2D::interpolatedRotation() const {
  if (body_ == nullptr) return transform()->rotation();
  if (interpolation_ == RigidbodyInterpolation2D::None) return currentRotation_;
  // Stored rotations are normalised, so a small turn can cross the wrap point, where a plain lerp
  // would run the long way round.
  return mathf::normalizeDegrees(mathf::lerpAngle(previousRotation_, currentRotation_, Time::physicsInterpolation()));
}

// Scene values pass through the same setters as code, so clamping applies to them too. The setters
// cope with a missing body, which lets values arrive before ensureBody() reads them.
void Rigidbody2D::registerType() {
  auto body = TypeRegistry::component<Rigidbody2D>("Rigidbody2D");
  body.setter("bodyType", &Rigidbody2D::setBodyType);
  body.setter("mass", &Rigidbody2D::setMass);
  body.setter("gravityScale", &Rigidbody2D::setGravityScale);
  body.setter("drag", &Rigidbody2D::setDrag);
  body.setter("angularDrag", &Rigidbody2D::setAngularDrag);
  body.setter("centerOfMass", &Rigidbody2D::setCenterOfMass);
  body.setter("freezeRotation", &Rigidbody2D::setFreezeRotation);
  body.setter("interpolation", &Rigidbody2D::setInterpolation);
  body.setter("sharedMaterial", &Rigidbody2D::setSharedMaterial);
  body.setter("velocity", &Rigidbody2D::setVelocity);
  body.setter("angularVelocity", &Rigidbody2D::setAngularVelocity);
}
