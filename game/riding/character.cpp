/*
 * Moves the rider between two states, held on the bike or loose, and bends his pose while he
 * rides. awake records the riding masses and torso drags, DisconnectFromBike overwrites them with
 * loose values, and ConnectToBike writes the recorded ones back. The disconnection also stores
 * where each part sat relative to the bike, and the next connection consumes that record. Lean
 * calls only ease joint settings towards a pose, so the physics solver does the actual moving. The
 * ground queries start at the torso and fall back to fixed guesses when no samples exist.
 */
#include "game/riding/character.h"

#include <cmath>
#include <span>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "game/riding/bike.h"

namespace {
// Targets that the lean methods ease the joints towards. The two anchors go to the springs as
// connected anchors, the distances to the distance joints.
struct LeanPose {
  Vec2 chestSpringAnchor;
  float chestDistance;
  float hipDistance;
  std::optional<float> elbowDistance;  // none: left where it is
  Vec2 headSpringAnchor;
};
constexpr LeanPose kForward{{1.0f, 1.6f}, 0.5f, 0.25f, 0.45f, {0.406f, 1.426f}};
// With no elbow target here, rotateCounterClockWise leaves that joint alone, and the elbow keeps
// whatever length the previous lean had reached.
constexpr LeanPose kBackward{{-1.1f, 1.5f}, 0.5f, 0.1f, std::nullopt, {-0.5f, 1.5f}};
constexpr LeanPose kNeutral{{0.15f, 1.62f}, 0.054f, 0.06f, 0.16f, {0.406f, 1.426f}};

// Turns a time frame into a number of samples: 0.1 s asks for 5.
constexpr float kPositionsSampleSeconds = 0.02f;

template <class J>
void setJointEnabled(const Ref<J>& joint, bool enabled) {
  if (joint) joint->setEnabled(enabled);
}

template <class J>
void connectTo(const Ref<J>& joint, Rigidbody2D* body) {
  if (joint) joint->setConnectedBody(body);
}
}  // namespace

Character::RelativeTransformMemory::RelativeTransformMemory(const GameObject& part, const GameObject& reference)
    : RelativePosition(part.transform()->position() - reference.transform()->position()),
      RelativeRotation(part.transform()->rotation() - reference.transform()->rotation()) {}

// Adds the stored differences to the reference's present pose. A part stored 20 degrees ahead of
// the bike goes to 70 when the bike now stands at 50, and an offset of (0.5, 1) puts it at (20.5,
// 3) beside a bike at (20, 2).
void Character::RelativeTransformMemory::Restore(GameObject& part, const GameObject& reference) const {
  part.transform()->setRotation(reference.transform()->rotation() + RelativeRotation);
  part.transform()->setPosition(reference.transform()->position() + RelativePosition);
}

std::array<GameObject*, 6> Character::parts() const {
  return {Head.get(), Torso.get(), UpperArm.get(), LowerArm.get(), UpperLeg.get(), LowerLeg.get()};
}

// The mass arrays in awake, DisconnectFromBike and ConnectToBike are indexed in this order, so a
// change here must be made in all of them. Unset bodies come back as null and callers skip them.
std::array<Rigidbody2D*, 6> Character::bodies() const {
  return {HeadBody.get(),     TorsoBody.get(),    UpperArmBody.get(),
          LowerArmBody.get(), UpperLegBody.get(), LowerLegBody.get()};
}

void Character::awake() {
  // The configured masses are applied only to a rider who starts on the bike; otherwise the bodies
  // keep the masses they already have.
  if (ArmConnectionJoint && ArmConnectionJoint->enabled() && Config) {
    HeadBodyMass = Config->CharacterHeadBodyMass;
    TorsoBodyMass = Config->CharacterTorsoBodyMass;
    UpperArmBodyMass = Config->CharacterUpperArmBodyMass;
    LowerArmBodyMass = Config->CharacterLowerArmBodyMass;
    UpperLegBodyMass = Config->CharacterUpperLegBodyMass;
    LowerLegBodyMass = Config->CharacterLowerLegBodyMass;
    const std::array<float, 6> masses{HeadBodyMass,     TorsoBodyMass,    UpperArmBodyMass,
                                      LowerArmBodyMass, UpperLegBodyMass, LowerLegBodyMass};
    const auto b = bodies();
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (b[i] != nullptr) b[i]->setMass(masses[i]);
    }
  }
  // Reading back from the bodies makes the fields hold the masses actually in force, whether or
  // not the config was applied. A missing body leaves its field untouched.
  float* fields[] = {&HeadBodyMass,     &TorsoBodyMass,    &UpperArmBodyMass,
                     &LowerArmBodyMass, &UpperLegBodyMass, &LowerLegBodyMass};
  const auto b = bodies();
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i] != nullptr) *fields[i] = b[i]->mass();
  }
  if (TorsoBody) {
    TorsoLinearDrag = TorsoBody->drag();
    TorsoAngularDrag = TorsoBody->angularDrag();
  }
}

// The arm hinge stands for the whole set of connection joints, since connecting and disconnecting
// switch them together.
bool Character::IsConnectedToBike() const { return ArmConnectionJoint && ArmConnectionJoint->enabled(); }

float Character::Velocity() const { return VelocityVector().magnitude(); }

Vec2 Character::VelocityVector() const { return TorsoBody ? TorsoBody->velocity() : Vec2{}; }

void Character::setPartCollidersEnabled(bool enabled) {
  if (Head) {
    if (auto* c = Head->getComponent<CircleCollider2D>()) c->setEnabled(enabled);
  }
  if (TorsoBody) {
    if (auto* c = TorsoBody->getComponent<BoxCollider2D>()) c->setEnabled(enabled);
  }
  for (GameObject* limb : {UpperArm.get(), LowerArm.get(), UpperLeg.get(), LowerLeg.get()}) {
    if (limb == nullptr) continue;
    if (auto* c = limb->getComponent<BoxCollider2D>()) c->setEnabled(enabled);
  }
}

// Takes the pose first, while the joints still hold the rider, then frees him, and gives the kick
// last so that it acts on the loose masses.
void Character::DisconnectFromBike(Bike& bike, bool addImpulse) {
  const GameObject& reference = *bike.gameObject();
  std::array<BodyPartMemory, 6> memory{};
  const auto p = parts();
  for (std::size_t i = 0; i < p.size(); ++i) {
    // An unset part leaves its entry empty, which ConnectToBike skips.
    if (p[i] != nullptr) memory[i] = {p[i], RelativeTransformMemory(*p[i], reference)};
  }
  memoryOfBodyparts = memory;

  // Only the joints to the bike go off. The hinges between the rider's own parts are not touched,
  // so the ragdoll stays in one piece.
  setJointEnabled(ArmConnectionJoint, false);
  setJointEnabled(UpperLegtConnectionJointKnee, false);
  setJointEnabled(LegConnectionJoint, false);
  setJointEnabled(UpperArmConnectionJointElbow, false);
  setJointEnabled(TorsoConnectionJointHip, false);
  setJointEnabled(TorsoConnectionJointChest, false);
  setJointEnabled(SpringConnectionJointChest, false);
  for (const auto& spring : SpringConnectionJointsHead) setJointEnabled(spring, false);

  const std::array<float, 6> loose{kLooseHeadMass, kLooseTorsoMass, kLooseLimbMass,
                                   kLooseLimbMass, kLooseLimbMass,  kLooseLimbMass};
  const auto b = bodies();
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i] != nullptr) b[i]->setMass(loose[i]);
  }
  setPartCollidersEnabled(true);
  if (TorsoBody) {
    TorsoBody->setDrag(kLooseTorsoDrag);
    TorsoBody->setAngularDrag(kLooseTorsoAngularDrag);
  }
  // An impulse changes speed by impulse over mass: 200 on the 50 kg loose torso is 4 units per
  // second upwards, before the other parts drag on it.
  if (addImpulse) AddImpulse({0.0f, kThrowOffImpulse});
}

// Puts the parts back in place before any joint is enabled; otherwise the joints would pull the
// scattered parts in from wherever they lay. Without a stored pose the parts stay where they are.
void Character::ConnectToBike(Bike& bike) {
  if (memoryOfBodyparts) {
    const GameObject& reference = *bike.gameObject();
    for (const BodyPartMemory& entry : *memoryOfBodyparts) {
      if (GameObject* part = entry.part.get()) entry.memory.Restore(*part, reference);
    }
    // The pose is used once, so a later connection cannot restore an outdated one.
    memoryOfBodyparts.reset();
  }
  // Each joint gets its connected body before it is switched on, so none starts pulling towards a
  // different body.
  Rigidbody2D* bikeBody = bike.BikeBody.get();
  connectTo(ArmConnectionJoint, bikeBody);
  connectTo(UpperLegtConnectionJointKnee, bikeBody);
  connectTo(LegConnectionJoint, bikeBody);
  connectTo(UpperArmConnectionJointElbow, bikeBody);
  connectTo(TorsoConnectionJointHip, bikeBody);
  connectTo(TorsoConnectionJointChest, bikeBody);
  connectTo(SpringConnectionJointChest, bikeBody);
  for (const auto& spring : SpringConnectionJointsHead) connectTo(spring, bikeBody);

  setJointEnabled(ArmConnectionJoint, true);
  setJointEnabled(UpperLegtConnectionJointKnee, true);
  setJointEnabled(LegConnectionJoint, true);
  setJointEnabled(UpperArmConnectionJointElbow, true);
  setJointEnabled(TorsoConnectionJointHip, true);
  setJointEnabled(TorsoConnectionJointChest, true);
  setJointEnabled(SpringConnectionJointChest, true);
  for (const auto& spring : SpringConnectionJointsHead) setJointEnabled(spring, true);

  const std::array<float, 6> riding{HeadBodyMass,     TorsoBodyMass,    UpperArmBodyMass,
                                    LowerArmBodyMass, UpperLegBodyMass, LowerLegBodyMass};
  const auto b = bodies();
  for (std::size_t i = 0; i < b.size(); ++i) {
    // A mass never read (a body missing at creation) stays as it is.
    if (b[i] != nullptr && riding[i] > 0.0f) b[i]->setMass(riding[i]);
  }
  if (TorsoBody) {
    // Zero is a valid drag, so only the initial -1, meaning never read, is skipped.
    if (TorsoLinearDrag >= 0.0f) TorsoBody->setDrag(TorsoLinearDrag);
    if (TorsoAngularDrag >= 0.0f) TorsoBody->setAngularDrag(TorsoAngularDrag);
  }
  setPartCollidersEnabled(false);
  // Restore moved the parts through their transforms, so physics has to take over the new poses
  // before it goes on.
  Physics2D::syncTransforms();
  invoke(&Character::jihuo, kHeadColliderDelaySeconds);
}

// Pushes the torso alone; the other parts follow through their joints.
void Character::AddImpulse(Vec2 impulse) {
  if (TorsoBody) TorsoBody->addForce(impulse, ForceMode2D::Impulse);
}

void Character::easeDistance(const Ref<DistanceJoint2D>& joint, float target) const {
  if (!joint) return;
  float value = joint->distance();
  ease(value, target);
  joint->setDistance(value);
}

void Character::easeConnectedAnchor(SpringJoint2D* joint, Vec2 target) const {
  if (joint == nullptr) return;
  Vec2 value = joint->connectedAnchor();
  ease(value.x, target.x);
  ease(value.y, target.y);
  joint->setConnectedAnchor(value);
}

// Dereferencing the elbow target is valid because kForward sets one. Of the head springs only the
// second is moved, and a shorter list skips that step.
void Character::rotateClockWise() {
  easeConnectedAnchor(SpringConnectionJointChest.get(), kForward.chestSpringAnchor);
  easeDistance(TorsoConnectionJointChest, kForward.chestDistance);
  easeDistance(TorsoConnectionJointHip, kForward.hipDistance);
  easeDistance(UpperArmConnectionJointElbow, *kForward.elbowDistance);
  if (SpringConnectionJointsHead.size() > 1) {
    easeConnectedAnchor(SpringConnectionJointsHead[1].get(), kForward.headSpringAnchor);
  }
  currentTilt = Tilt::Right;
}

void Character::rotateCounterClockWise() {
  easeConnectedAnchor(SpringConnectionJointChest.get(), kBackward.chestSpringAnchor);
  easeDistance(TorsoConnectionJointChest, kBackward.chestDistance);
  easeDistance(TorsoConnectionJointHip, kBackward.hipDistance);
  if (SpringConnectionJointsHead.size() > 1) {
    easeConnectedAnchor(SpringConnectionJointsHead[1].get(), kBackward.headSpringAnchor);
  }
  currentTilt = Tilt::Left;
}

// Must be called repeatedly to bring the rider upright: five calls still leave about a third of
// the gap (0.8 to the fifth power). currentTilt turns None on the first call, before the pose has
// settled.
void Character::StopTilt() {
  easeConnectedAnchor(SpringConnectionJointChest.get(), kNeutral.chestSpringAnchor);
  easeDistance(TorsoConnectionJointChest, kNeutral.chestDistance);
  easeDistance(TorsoConnectionJointHip, kNeutral.hipDistance);
  easeDistance(UpperArmConnectionJointElbow, *kNeutral.elbowDistance);
  if (SpringConnectionJointsHead.size() > 1) {
    easeConnectedAnchor(SpringConnectionJointsHead[1].get(), kNeutral.headSpringAnchor);
  }
  currentTilt = Tilt::None;
}

void Character::StopMovement() {
  for (Rigidbody2D* body : bodies()) {
    if (body == nullptr) continue;
    body->setVelocity({});
    body->setAngularVelocity(0.0f);
  }
}

void Character::jihuo() {
  if (headCollider) headCollider->setEnabled(true);
}

Vec3 Character::GetPositionInWorld() const { return Torso ? Torso->transform()->position() : Vec3{}; }

Vec3 Character::GetWorldPosition() const { return GetPositionInWorld(); }

// Casts straight down from the torso into a one-element buffer, so at most one hit is kept. The
// result is empty if the object is inactive, the torso is unset or no chosen layer lies within the
// ray's length.
std::optional<Vec2> Character::GetPositionOnGround() {
  if (!gameObject()->activeInHierarchy() || !Torso) return std::nullopt;
  const Vec2 origin = Torso->transform()->position().xy();
  const int hits = Physics2D::raycast(origin, {0.0f, -1.0f}, std::span<RaycastHit2D>(tmpRayCastHitGroundResults),
                                      kGroundRayLength, DistanceToGroundLayers);
  if (hits == 0) return std::nullopt;
  return Vec2{origin.x, tmpRayCastHitGroundResults[0].point.y};
}

// Without samples the ground is assumed to lie one unit below the torso;
// GetLastKnownDistanceToGround returns 1 to agree with this.
Vec2 Character::GetLastKnownPositionOnGround() const {
  if (positionsOnGround && positionsOnGround->Count() > 0) return positionsOnGround->Last();
  return GetPositionInWorld().xy() - Vec2{0.0f, 1.0f};
}

float Character::GetLastKnownDistanceToGround() const {
  if (positionsOnGround && positionsOnGround->Count() > 0) {
    return Vec2::distance(positionsOnGround->Last(), GetPositionInWorld().xy());
  }
  return 1.0f;
}

// Averaging needs at least two samples' worth of time: 0.02 s rounds to 1 and falls through to a
// single raycast, as does an empty queue.
std::optional<Vec2> Character::GetPositionOnGroundAverage(float timeframeInSec) {
  const int n = static_cast<int>(std::nearbyint(timeframeInSec / kPositionsSampleSeconds));
  if (n >= 2 && positionsOnGround && positionsOnGround->Count() > 0) {
    positionsOnGround->UpdateAverage(n);
    const Vec2 newest = positionsOnGround->Last();
    const Vec2 origin = GetPositionInWorld().xy();
    Vec2 a{newest.x, positionsOnGround->AverageY()};
    // A negative dot product means the averaged point lies on the opposite side of the torso from
    // the newest one. With the torso at height 5, the newest ground at 4 and an average of 6, the
    // height is held at 5.
    if (Vec2::dot(a - origin, newest - origin) < 0.0f) a.y = origin.y;
    return a;
  }
  return GetPositionOnGround();
}

void Character::ClearAverageMemories() {
  if (positionsOnGround) positionsOnGround->Clear();
  tmpAverageDeltaCountdown = 0.0f;
}
