#pragma once
// Makes a boned rider figure follow the ragdoll: before the first frame it remembers
// the rest angles between the ragdoll parts and each bone's local rotation; every
// physics step it turns each bone from its rest rotation by how far the matching
// ragdoll angle moved from rest. The torso bone is not updated. Bones left unset
// in the scene data are skipped.

#include "engine/core/component.h"
#include "engine/core/object.h"

class Character;
class Transform;

class CharacterBones : public Behaviour {
 public:
  Ref<Transform> Head;
  Ref<Transform> Torso;
  Ref<Transform> UpperArm;
  Ref<Transform> LowerArm;
  Ref<Transform> UpperLeg;
  Ref<Transform> LowerLeg;
  float HeadMemory = 0.0f;
  float TorsoMemory = 0.0f;
  float UpperArmMemory = 0.0f;
  float LowerArmMemory = 0.0f;
  float UpperLegMemory = 0.0f;
  float LowerLegMemory = 0.0f;
  Ref<Transform> HeadBone;
  Ref<Transform> TorsoBone;
  Ref<Transform> RightUpperArmBone;
  Ref<Transform> RightLowerArmBone;
  Ref<Transform> RightUpperLegBone;
  Ref<Transform> RightLowerLegBone;
  Ref<Transform> LeftUpperArmBone;
  Ref<Transform> LeftLowerArmBone;
  Ref<Transform> LeftUpperLegBone;
  Ref<Transform> LeftLowerLegBone;
  // Local rotations (degrees) of the bones at rest, in the order above.
  float HeadBoneMemory = 0.0f;
  float TorsoBoneMemory = 0.0f;
  float RightUpperArmBoneMemory = 0.0f;
  float RightLowerArmBoneMemory = 0.0f;
  float RightUpperLegBoneMemory = 0.0f;
  float RightLowerLegBoneMemory = 0.0f;
  float LeftUpperArmBoneMemory = 0.0f;
  float LeftLowerArmBoneMemory = 0.0f;
  float LeftUpperLegBoneMemory = 0.0f;
  float LeftLowerLegBoneMemory = 0.0f;
  Ref<Character> character;

  // Shortest signed difference (-180..180] from a's local z angle to b's.
  static float deltaAngle2D(const Transform* a, const Transform* b);

  void memorize();
  void updateBones();

 protected:
  void start() override { memorize(); }
  void fixedUpdate() override { updateBones(); }

 private:
  static void updateBone(Transform* bone, float boneMemory, float deltaAngle, bool rightSide);
};
