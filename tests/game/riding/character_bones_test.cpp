/*
 * Checks how bone rotations follow ragdoll parts, and how a child's world angle is pinned. The
 * bone tests record the angles between parts first, turn the parts next, then let the bones take
 * up the change since that record. The freezing test needs a frame to run after its parent turns,
 * since the component acts during frames.
 */
#include "game/riding/character_bones.h"

#include "engine/core/transform.h"
#include "game/riding/freeze_global_rotation.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class CharacterBonesTest : public RidingEngineTest {};

TEST_F(CharacterBonesTest, BonesTurnByHowFarTheRagdollAnglesMovedFromRest) {
  GameObject* rig = GameObject::create("Rig");
  auto part = [&](const char* name, float angle) {
    GameObject* o = GameObject::create(name, rig->transform());
    o->transform()->setLocalRotation(angle);
    return o->transform();
  };
  Transform* torso = part("Torso", 10);
  Transform* head = part("Head", 20);
  Transform* upperArm = part("UpperArm", 350);
  Transform* headBone = part("HeadBone", 5);
  Transform* armBone = part("RightUpperArmBone", 0);
  Transform* torsoBone = part("TorsoBone", 7);

  auto* bones = rig->addComponent<CharacterBones>();
  bones->Torso = torso;
  bones->Head = head;
  bones->UpperArm = upperArm;
  bones->HeadBone = headBone;
  bones->RightUpperArmBone = armBone;
  bones->TorsoBone = torsoBone;
  // Must follow the field assignments and precede the turns below, because it captures the rest
  // angles that updateBones later measures against.
  bones->memorize();
  EXPECT_FLOAT_EQ(bones->HeadMemory, 10.0f);
  EXPECT_FLOAT_EQ(bones->UpperArmMemory, -20.0f);  // the short way round

  head->setLocalRotation(50);  // head turned 30 further from the torso
  upperArm->setLocalRotation(0);
  torso->setLocalRotation(20);  // torso turned 10: arm angle back to rest
  bones->updateBones();
  // Head minus torso is now 50 - 20 = 30 against a memorized 10, so the bone gains 20 on its
  // starting 5.
  EXPECT_NEAR(headBone->localRotation(), 5.0f + 20.0f, 1e-4f);
  // Compared through deltaAngle so that 0 and 360 count as the same angle.
  EXPECT_NEAR(mathf::deltaAngle(0.0f, armBone->localRotation()), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(torsoBone->localRotation(), 7.0f);
}

TEST_F(CharacterBonesTest, DeltaAngleIsShortestSigned) {
  GameObject* a = GameObject::create("A");
  GameObject* b = GameObject::create("B");
  a->transform()->setLocalRotation(350);
  b->transform()->setLocalRotation(10);
  EXPECT_FLOAT_EQ(CharacterBones::deltaAngle2D(a->transform(), b->transform()), 20.0f);
  EXPECT_FLOAT_EQ(CharacterBones::deltaAngle2D(b->transform(), a->transform()), -20.0f);
}

TEST_F(CharacterBonesTest, FreezeGlobalRotationPinsTheWorldAngleWhileActive) {
  GameObject* parent = GameObject::create("Parent");
  GameObject* child = GameObject::create("Child", parent->transform());
  auto* freeze = child->addComponent<FreezeGlobalRotation>();
  freeze->RotationEulerAngles = {0, 0, 15};
  freeze->Active = true;
  parent->transform()->setRotation(40);
  engine.runFrames(1);
  EXPECT_NEAR(child->transform()->rotation(), 15.0f, 1e-4f);

  freeze->Active = false;
  parent->transform()->setRotation(60);
  engine.runFrames(1);
  // While pinned, the child held a local angle of 15 - 40 = -25, and unfreezing leaves that in
  // place: 60 - 25 = 35.
  EXPECT_NEAR(child->transform()->rotation(), 35.0f, 1e-4f);
}
}  // namespace
