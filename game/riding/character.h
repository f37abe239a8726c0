#pragma once
// The rider: a ragdoll of six bodies held together by its own hinge joints and held on
// the bike by connection joints whose connected body is the bike's body.
//
// Connected: the connection joints and head springs on, riding masses, limb colliders
// off (the head collider comes back 0.5 s after connecting, through jihuo). Thrown
// off: joints off, heavy loose masses, every collider on, and where each part sat
// relative to the bike remembered so ConnectToBike can put it back. Leaning eases
// joint lengths and anchors a fifth of the way to their targets per call; the
// controller calls exactly one of rotateClockWise/rotateCounterClockWise/StopTilt every
// frame. ConnectToBike and DisconnectFromBike do not check the current state; the
// controller only calls each from the opposite one.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/asset.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "game/riding/average_queues.h"
#include "game/riding/character_config.h"

class Bike;
class CircleCollider2D;
class DistanceJoint2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class SpringJoint2D;

class Character : public Behaviour {
 public:
  enum class Tilt : int { None = 0, Left = 1, Right = 2 };

  // Where a part sat relative to a reference object: the world offset (not rotated
  // with the reference) and the difference of their world z angles.
  class RelativeTransformMemory {
   public:
    RelativeTransformMemory() = default;
    RelativeTransformMemory(const GameObject& part, const GameObject& reference);
    void Restore(GameObject& part, const GameObject& reference) const;

    Vec3 RelativePosition;
    float RelativeRotation = 0.0f;
  };

  static constexpr float kLooseHeadMass = 4.0f;
  static constexpr float kLooseTorsoMass = 50.0f;
  static constexpr float kLooseLimbMass = 5.0f;
  static constexpr float kLooseTorsoDrag = 0.1f;
  static constexpr float kLooseTorsoAngularDrag = 0.3f;
  static constexpr float kThrowOffImpulse = 200.0f;
  static constexpr float kHeadColliderDelaySeconds = 0.5f;
  static constexpr float kGroundRayLength = 200.0f;

  // --- scene references ---
  AssetRef<CharacterConfig> Config;
  LayerMask DistanceToGroundLayers = LayerMask::all();
  Ref<GameObject> Head;
  Ref<GameObject> Torso;
  Ref<GameObject> UpperArm;
  Ref<GameObject> LowerArm;
  Ref<GameObject> UpperLeg;
  Ref<GameObject> LowerLeg;
  Ref<GameObject> Helmet;               // not used by the game
  Ref<GameObject> HelmetSpawnPosition;  // not used by the game
  Ref<GameObject> CapeSpawnLocation;    // not used by the game
  Ref<HingeJoint2D> HeadJoint;
  Ref<HingeJoint2D> UpperArmJoint;
  Ref<HingeJoint2D> LowerArmJoint;
  Ref<HingeJoint2D> UpperLegJoint;
  Ref<HingeJoint2D> LowerLegJoint;
  Ref<DistanceJoint2D> UpperArmConnectionJointElbow;
  Ref<DistanceJoint2D> UpperLegtConnectionJointKnee;
  Ref<Rigidbody2D> HeadBody;
  Ref<Rigidbody2D> TorsoBody;
  Ref<Rigidbody2D> UpperArmBody;
  Ref<Rigidbody2D> LowerArmBody;
  Ref<Rigidbody2D> UpperLegBody;
  Ref<Rigidbody2D> LowerLegBody;
  Ref<HingeJoint2D> ArmConnectionJoint;
  Ref<HingeJoint2D> LegConnectionJoint;
  Ref<DistanceJoint2D> TorsoConnectionJointHip;
  Ref<DistanceJoint2D> TorsoConnectionJointChest;
  Ref<SpringJoint2D> SpringConnectionJointChest;
  std::vector<Ref<SpringJoint2D>> SpringConnectionJointsHead;  // at least 2
  Ref<CircleCollider2D> headCollider;

  // --- run-time state ---
  struct BodyPartMemory {
    Ref<GameObject> part;
    RelativeTransformMemory memory;
  };
  // Filled for all six parts at a disconnection; none before the first and after a
  // connection. A fixed array, so throwing the rider off allocates nothing.
  std::optional<std::array<BodyPartMemory, 6>> memoryOfBodyparts;
  Tilt currentTilt = Tilt::None;
  float HeadBodyMass = -1.0f;
  float TorsoBodyMass = -1.0f;
  float UpperArmBodyMass = -1.0f;
  float LowerArmBodyMass = -1.0f;
  float UpperLegBodyMass = -1.0f;
  float LowerLegBodyMass = -1.0f;
  float TorsoLinearDrag = -1.0f;
  float TorsoAngularDrag = -1.0f;
  bool scaled = false;  // not used
  bool paused = false;
  std::optional<Vector2AverageQueue> positionsOnGround;  // nothing in the game fills it
  float tmpAverageDeltaCountdown = 0.0f;
  std::array<RaycastHit2D, 1> tmpRayCastHitGroundResults{};
  float tiltAnimDivisor = 5.0f;

  bool IsConnectedToBike() const;
  float Velocity() const;
  Vec2 VelocityVector() const;
  bool ReactToInput() const { return !paused; }
  void SetPaused(bool value) { paused = value; }

  void ConnectToBike(Bike& bike);
  void DisconnectFromBike(Bike& bike, bool addImpulse);
  void AddImpulse(Vec2 impulse);

  // Forward lean (Right), backward lean (Left), neutral (None).
  void rotateClockWise();
  void rotateCounterClockWise();
  void StopTilt();
  void TiltForward() { rotateClockWise(); }
  void TiltBackward() { rotateCounterClockWise(); }
  void StopMovement();
  // Switches the head collider on (scheduled 0.5 s after connecting).
  void jihuo();

  Vec3 GetPositionInWorld() const;
  Vec3 GetWorldPosition() const;
  std::optional<Vec2> GetPositionOnGround();
  Vec2 GetLastKnownPositionOnGround() const;
  float GetLastKnownDistanceToGround() const;
  std::optional<Vec2> GetPositionOnGroundAverage(float timeframeInSec);
  void ClearAverageMemories();
  // The six part bodies (head, torso, upper and lower arm, upper and lower leg).
  std::array<Rigidbody2D*, 6> Bodies() const { return bodies(); }

 protected:
  void awake() override;

 private:
  std::array<GameObject*, 6> parts() const;
  std::array<Rigidbody2D*, 6> bodies() const;
  void setPartCollidersEnabled(bool enabled);
  void ease(float& value, float target) const { value += (target - value) / tiltAnimDivisor; }
  void easeDistance(const Ref<DistanceJoint2D>& joint, float target) const;
  void easeConnectedAnchor(SpringJoint2D* joint, Vec2 target) const;
};
