/*
 * Exercises the rider's physics through one cycle: riding on the bike, being thrown off, and being
 * put back. Disconnecting records where the parts stood relative to the bike and makes the bodies
 * loose; connecting uses that record, empties it and restores the riding setup. Most other tests
 * work on the connected rider: easing of the lean joints and ground queries. The last checks that
 * a kicked rider can be halted.
 */
#include "game/riding/character.h"

#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/spring_joint2d.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class CharacterTest : public TestTrackTest {
 protected:
  // Half a second is simulated before a test body starts, so tests see a rider that has already
  // been through physics steps, not the freshly loaded pose.
  void SetUp() override {
    TestTrackTest::SetUp();
    run(0.5f);
  }

  // The order matters: the loose masses in the disconnect test are matched to these bodies by
  // index.
  std::array<Rigidbody2D*, 6> bodies() const {
    return {character->HeadBody.get(),     character->TorsoBody.get(),    character->UpperArmBody.get(),
            character->LowerArmBody.get(), character->UpperLegBody.get(), character->LowerLegBody.get()};
  }
  // Samples two limbs to stand for the rest. The head collider is left out because it follows its
  // own, delayed schedule when the rider reconnects.
  bool limbCollidersEnabled() const {
    return character->TorsoBody->getComponent<BoxCollider2D>()->enabled() &&
           character->LowerLeg->getComponent<BoxCollider2D>()->enabled();
  }
};

TEST_F(CharacterTest, RidingMassesComeFromTheConfig) {
  const CharacterConfig& c = *character->Config;
  EXPECT_TRUE(character->IsConnectedToBike());
  EXPECT_FLOAT_EQ(character->HeadBodyMass, c.CharacterHeadBodyMass);
  EXPECT_FLOAT_EQ(character->TorsoBody->mass(), c.CharacterTorsoBodyMass);
  EXPECT_FLOAT_EQ(character->TorsoLinearDrag, character->TorsoBody->drag());
}

TEST_F(CharacterTest, DisconnectThrowsTheRiderOffAndRemembersThePose) {
  // Taken before disconnecting and with no step in between, so it can be compared exactly with the
  // offset the character records.
  const Vec3 headOffset = character->Head->transform()->position() - bike->transform()->position();
  const Vec2 torsoVelocity = character->TorsoBody->velocity();
  character->DisconnectFromBike(*bike, false);

  EXPECT_FALSE(character->IsConnectedToBike());
  EXPECT_FALSE(character->TorsoConnectionJointHip->enabled());
  EXPECT_FALSE(character->SpringConnectionJointsHead[1]->enabled());
  // Same order as bodies(): 4 for the head, 50 for the torso, 5 for the arm and leg parts.
  const float loose[] = {4, 50, 5, 5, 5, 5};
  const auto b = bodies();
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_FLOAT_EQ(b[i]->mass(), loose[i]);
  EXPECT_TRUE(limbCollidersEnabled());
  EXPECT_TRUE(character->headCollider->enabled());
  EXPECT_FLOAT_EQ(character->TorsoBody->drag(), 0.1f);
  EXPECT_FLOAT_EQ(character->TorsoBody->angularDrag(), 0.3f);
  ASSERT_TRUE(character->memoryOfBodyparts.has_value());
  EXPECT_EQ((*character->memoryOfBodyparts)[0].part.get(), character->Head.get());
  EXPECT_EQ((*character->memoryOfBodyparts)[0].memory.RelativePosition, headOffset);

  run(0.1f);  // no kick: the torso only falls
  // The 0.1 margin allows for small joint or contact effects while still ruling out an upward
  // kick.
  EXPECT_LT(character->TorsoBody->velocity().y, torsoVelocity.y + 0.1f);
}

TEST_F(CharacterTest, ThrowOffWithImpulseKicksTheTorsoUp) {
  character->DisconnectFromBike(*bike, true);
  run(1.0f / 60.0f);
  // The impulse alone gives 200 / 50 = 4 m/s, so a threshold of 2 leaves room for what gravity and
  // the limb joints take away in that step.
  EXPECT_GT(character->TorsoBody->velocity().y, 2.0f);  // 200 N*s on 50 kg
}

TEST_F(CharacterTest, ConnectPutsThePartsBackAtTheirOffsetsFromTheBike) {
  character->DisconnectFromBike(*bike, false);
  // Entry 1 is the torso. It must be copied now, since connecting empties the memory.
  const Vec3 offset = (*character->memoryOfBodyparts)[1].memory.RelativePosition;
  // Lets the loose parts move away from their recorded places, so that the position checks below
  // prove a real move back.
  run(1.0f);
  controller->transform()->setPosition({5.0f, 0.0f, 0.0f});  // the bike moved on
  character->ConnectToBike(*bike);

  EXPECT_TRUE(character->IsConnectedToBike());
  EXPECT_FALSE(character->memoryOfBodyparts.has_value());
  const Vec3 torso = character->Torso->transform()->position();
  // The recorded offset is added to the bike's new position, so the torso lands beside the moved
  // bike and not where it was thrown off.
  const Vec3 expected = bike->transform()->position() + offset;
  EXPECT_NEAR(torso.x, expected.x, 1e-4f);
  EXPECT_NEAR(torso.y, expected.y, 1e-4f);
  EXPECT_EQ(character->ArmConnectionJoint->connectedBody(), bike->BikeBody.get());
  EXPECT_FLOAT_EQ(character->TorsoBody->mass(), character->TorsoBodyMass);
  EXPECT_FLOAT_EQ(character->TorsoBody->drag(), character->TorsoLinearDrag);
  EXPECT_FALSE(limbCollidersEnabled());

  EXPECT_FALSE(character->headCollider->enabled());
  // The limb colliders go off at once and stay off while riding, but the head collider comes back
  // after a delay. The two runs bracket it: still off at 0.45 s, on by 0.55 s.
  run(0.45f);
  EXPECT_FALSE(character->headCollider->enabled());
  run(0.1f);
  EXPECT_TRUE(character->headCollider->enabled());
}

TEST_F(CharacterTest, ConnectingANeverDisconnectedRiderLeavesThePartsAndSchedulesTheHead) {
  const Vec3 head = character->Head->transform()->position();
  // No disconnect came first, so there is no recorded pose to restore and the head must not move,
  // yet the delayed call is still queued.
  character->ConnectToBike(*bike);
  EXPECT_EQ(character->Head->transform()->position(), head);
  EXPECT_TRUE(character->isInvoking(&Character::jihuo));
}

TEST_F(CharacterTest, RestoreKeepsTheWorldOffsetWhateverTheBikeRotation) {
  GameObject* part = GameObject::create("Part");
  GameObject* reference = GameObject::create("Reference");
  reference->transform()->setPosition({1, 1, 0});
  reference->transform()->setRotation(10);
  part->transform()->setPosition({2, 3, 0});
  part->transform()->setRotation(40);
  const Character::RelativeTransformMemory memory(*part, *reference);
  // The offset is a plain difference of world positions, (2, 3) - (1, 1), not turned into the
  // reference's 10 degree frame. The angle is 40 - 10 = 30.
  EXPECT_EQ(memory.RelativePosition, Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(memory.RelativeRotation, 30.0f);

  reference->transform()->setPosition({-4, 0, 0});
  reference->transform()->setRotation(100);
  memory.Restore(*part, *reference);
  // Turning the reference by a further 90 degrees does not swing the offset: (-4, 0) + (1, 2) =
  // (-3, 2). Only the angle follows the reference, 100 + 30 = 130.
  EXPECT_EQ(part->transform()->position(), Vec3(-3, 2, 0));
  EXPECT_NEAR(part->transform()->rotation(), 130.0f, 1e-4f);
}

TEST_F(CharacterTest, LeaningEasesAFifthOfTheWay) {
  character->TorsoConnectionJointHip->setDistance(0.06f);
  character->rotateClockWise();
  // A single call covers a fifth of the gap to a target of 0.25: 0.06 + (0.25 - 0.06) / 5 = 0.098.
  EXPECT_NEAR(character->TorsoConnectionJointHip->distance(), 0.098f, 1e-5f);
  EXPECT_EQ(character->currentTilt, Character::Tilt::Right);

  // Read after the clockwise lean, because the counter-clockwise call must leave the elbow alone
  // and StopTilt then eases from this same value.
  const float elbow = character->UpperArmConnectionJointElbow->distance();
  character->rotateCounterClockWise();
  EXPECT_FLOAT_EQ(character->UpperArmConnectionJointElbow->distance(), elbow);
  EXPECT_EQ(character->currentTilt, Character::Tilt::Left);
  // Read before StopTilt, as the easing starts from wherever the last lean left the anchor.
  const Vec2 anchor = character->SpringConnectionJointChest->connectedAnchor();

  character->StopTilt();
  // Stopping does not snap back to rest: one call closes a fifth of the gap to 0.16, and the chest
  // anchor moves likewise towards (0.15, 1.62).
  EXPECT_NEAR(character->UpperArmConnectionJointElbow->distance(), elbow + (0.16f - elbow) / 5.0f, 1e-5f);
  const Vec2 eased = character->SpringConnectionJointChest->connectedAnchor();
  EXPECT_NEAR(eased.x, anchor.x + (0.15f - anchor.x) / 5.0f, 1e-5f);
  EXPECT_NEAR(eased.y, anchor.y + (1.62f - anchor.y) / 5.0f, 1e-5f);
  EXPECT_EQ(character->currentTilt, Character::Tilt::None);
}

TEST_F(CharacterTest, GroundQueries) {
  const auto onGround = character->GetPositionOnGround();
  ASSERT_TRUE(onGround.has_value());
  EXPECT_NEAR(onGround->x, character->Torso->transform()->position().x, 1e-4f);
  EXPECT_NEAR(onGround->y, 0.0f, 1e-3f);

  character->DistanceToGroundLayers = LayerMask::none();  // nothing below within reach
  EXPECT_FALSE(character->GetPositionOnGround().has_value());
  EXPECT_FALSE(character->GetPositionOnGroundAverage(0.5f).has_value());

  const Vec3 torso = character->GetPositionInWorld();
  // Without a hit, the last known position is one unit below the rider's present position and the
  // distance is 1, even though the first query did find ground.
  EXPECT_EQ(character->GetLastKnownPositionOnGround(), torso.xy() - Vec2(0, 1));
  EXPECT_FLOAT_EQ(character->GetLastKnownDistanceToGround(), 1.0f);
}

TEST_F(CharacterTest, StopMovementHaltsEveryPart) {
  // Thrown off with the kick so that the parts are really moving before they are stopped.
  character->DisconnectFromBike(*bike, true);
  run(0.05f);
  character->StopMovement();
  for (Rigidbody2D* body : bodies()) {
    EXPECT_EQ(body->velocity(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(body->angularVelocity(), 0.0f);
  }
}
}  // namespace
