/*
 * Copies the ragdoll's joint movement onto a separate set of bones. memorize has to run while both
 * figures are at rest, because updateBones measures every turn from the angles it stored. Each
 * turn is added to the stored bone angle, not to the current one, so errors do not build up from
 * step to step.
 */
#include "game/riding/character_bones.h"

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "game/riding/character.h"

namespace {
float localAngle(const Ref<Transform>& t) { return t ? t->localRotation() : 0.0f; }
}  // namespace

// A missing transform gives 0 both at rest and later, so the bone concerned stays at its rest
// angle.
float CharacterBones::deltaAngle2D(const Transform* a, const Transform* b) {
  if (a == nullptr || b == nullptr) return 0.0f;
  return mathf::deltaAngle(a->localRotation(), b->localRotation());
}

void CharacterBones::memorize() {
  HeadMemory = deltaAngle2D(Torso, Head);
  // The torso is what the head and upper limbs are measured against, so its own entry is zero.
  TorsoMemory = 0.0f;
  UpperArmMemory = deltaAngle2D(Torso, UpperArm);
  LowerArmMemory = deltaAngle2D(UpperArm, LowerArm);
  UpperLegMemory = deltaAngle2D(Torso, UpperLeg);
  LowerLegMemory = deltaAngle2D(UpperLeg, LowerLeg);
  HeadBoneMemory = localAngle(HeadBone);
  TorsoBoneMemory = localAngle(TorsoBone);
  RightUpperArmBoneMemory = localAngle(RightUpperArmBone);
  RightLowerArmBoneMemory = localAngle(RightLowerArmBone);
  RightUpperLegBoneMemory = localAngle(RightUpperLegBone);
  RightLowerLegBoneMemory = localAngle(RightLowerLegBone);
  LeftUpperArmBoneMemory = localAngle(LeftUpperArmBone);
  LeftLowerArmBoneMemory = localAngle(LeftLowerArmBone);
  LeftUpperLegBoneMemory = localAngle(LeftUpperLegBone);
  LeftLowerLegBoneMemory = localAngle(LeftLowerLegBone);
  character = getComponent<Character>();
}

// The ragdoll has one arm and one leg, so each turn drives both the right and the left bone. If
// the head rested at 10 degrees from the torso and is now at 25, a bone resting at 90 goes to 105.
void CharacterBones::updateBones() {
  const float head = deltaAngle2D(Torso, Head) - HeadMemory;
  const float upperArm = deltaAngle2D(Torso, UpperArm) - UpperArmMemory;
  const float lowerArm = deltaAngle2D(UpperArm, LowerArm) - LowerArmMemory;
  const float upperLeg = deltaAngle2D(Torso, UpperLeg) - UpperLegMemory;
  const float lowerLeg = deltaAngle2D(UpperLeg, LowerLeg) - LowerLegMemory;
  updateBone(HeadBone, HeadBoneMemory, head, true);
  updateBone(RightUpperArmBone, RightUpperArmBoneMemory, upperArm, true);
  updateBone(RightLowerArmBone, RightLowerArmBoneMemory, lowerArm, true);
  updateBone(RightUpperLegBone, RightUpperLegBoneMemory, upperLeg, true);
  updateBone(RightLowerLegBone, RightLowerLegBoneMemory, lowerLeg, true);
  updateBone(LeftUpperArmBone, LeftUpperArmBoneMemory, upperArm, true);
  updateBone(LeftLowerArmBone, LeftLowerArmBoneMemory, lowerArm, true);
  updateBone(LeftUpperLegBone, LeftUpperLegBoneMemory, upperLeg, true);
  updateBone(LeftLowerLegBone, LeftLowerLegBoneMemory, lowerLeg, true);
}

// Passing false for rightSide would mirror the turn; updateBones passes true for the left bones
// too.
void CharacterBones::updateBone(Transform* bone, float boneMemory, float deltaAngle, bool rightSide) {
  if (bone == nullptr) return;
  // In 2D a turn about the world z axis adds to the local angle whatever the parents.
  bone->setLocalRotation(boneMemory + (rightSide ? deltaAngle : -deltaAngle));
}
