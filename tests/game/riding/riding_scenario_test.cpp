// TestTrack driven through the global control flags, as the on-screen buttons do.

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class RidingScenarioTest : public TestTrackTest {
 protected:
  void SetUp() override {
    TestTrackTest::SetUp();
    run(1.0f);
  }

  // Moves the whole rig (bike and rider) and lets the physics take it over.
  void placeRig(Vec2 position, float bikeAngle = 0.0f) {
    controller->transform()->setPosition({position.x, position.y, 0.0f});
    bike->transform()->setRotation(bikeAngle);
    Physics2D::syncTransforms();
    for (Rigidbody2D* body : {bike->BikeBody.get(), bike->FrontWheelBody.get(), bike->BackWheelBody.get()}) {
      body->setVelocity({});
      body->setAngularVelocity(0.0f);
    }
    character->StopMovement();
  }

  // Degrees turned counter-clockwise over `seconds` of counter-clockwise input, high in
  // the air, starting from a fresh TestTrack. The angle is followed frame by frame so
  // whole turns count. `directTurn` false switches the direct air rotation off.
  float airTurn(float seconds, bool directTurn) {
    SetUp();
    if (!directTurn) {
      auto config = bike->Config->ShallowCopy();  // the shared record stays as loaded
      config->BikeMoveRotation = 0.0f;
      bike->Config = config;
    }
    placeRig({0.0f, 60.0f}, 1.0f);
    run(0.1f);
    GlobalValuesManager::IsRotatingCCW = true;
    float turned = 0.0f;
    float last = bike->BodyAngle();
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      run(1.0f / 60.0f);
      turned += mathf::deltaAngle(last, bike->BodyAngle());
      last = bike->BodyAngle();
    }
    GlobalValuesManager::IsRotatingCCW = false;
    return turned;
  }
};

TEST_F(RidingScenarioTest, HoldingAccelerateDrivesForwardNeverAboveTheSpeedLimit) {
  GlobalValuesManager::isSpeedUp = true;
  const float limit = bike->configMaxVelocity;
  float fastest = 0.0f;
  while (bike->BodyPosition().x < 26.0f && Time::time() < 10.0) {
    run(1.0f / 60.0f);
    fastest = std::max(fastest, bike->Velocity());
  }
  EXPECT_GT(bike->BodyPosition().x, 26.0f);
  EXPECT_LT(Time::time(), 5.0);
  EXPECT_GT(fastest, 0.9f * limit);
  EXPECT_LE(fastest, limit + 0.5f);  // the motor stops at the limit; momentum carries a step past
  EXPECT_TRUE(character->IsConnectedToBike());
}

TEST_F(RidingScenarioTest, BrakingBringsTheBikeToRest) {
  GlobalValuesManager::isSpeedUp = true;
  run(1.2f);
  ASSERT_GT(bike->Velocity(), 8.0f);
  GlobalValuesManager::isSpeedUp = false;
  GlobalValuesManager::IsBraking = true;
  run(3.0f);
  EXPECT_LT(bike->Velocity(), 0.3f);
  const float x = bike->BodyPosition().x;
  run(1.0f);
  EXPECT_NEAR(bike->BodyPosition().x, x, 0.1f);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(RidingScenarioTest, ClimbsTheTwentyFiveDegreeRampFromRest) {
  placeRig({24.0f, 0.95f});
  run(0.5f);
  GlobalValuesManager::isSpeedUp = true;
  while (bike->BodyPosition().x < 41.0f && Time::time() < 10.0) run(1.0f / 60.0f);
  EXPECT_LT(Time::time(), 6.0);
  EXPECT_GT(bike->BodyPosition().y, 4.5f);  // on top of the ramp
  EXPECT_TRUE(character->IsConnectedToBike());
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(RidingScenarioTest, AccelerationHoldsAWheelieWithoutFlippingOver) {
  GlobalValuesManager::isSpeedUp = true;
  float steepest = 0.0f;
  for (int i = 0; i < 90; ++i) {
    run(1.0f / 60.0f);
    steepest = std::max(steepest, bike->BikePitchAngle());
  }
  EXPECT_GT(steepest, 10.0f);
  EXPECT_LT(steepest, 50.0f);  // roll-over protection holds it
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(RidingScenarioTest, AirRotationTurnsAFlipInAboutASecond) {
  Log::Capture log;
  const float withDirectTurn = airTurn(1.0f, true);
  EXPECT_GT(withDirectTurn, 270.0f);
  EXPECT_LT(withDirectTurn, 450.0f);
  EXPECT_EQ(log.count("向后翻滚一周"), 1);

  // The direct rotation adds its 50 degrees per second on top of the torque.
  const float torqueOnly = airTurn(1.0f, false);
  EXPECT_NEAR(withDirectTurn - torqueOnly, 50.0f, 20.0f);
}

TEST_F(RidingScenarioTest, LandingOnTheHeadRaisesGameOverOnceAndThrowsTheRiderOff) {
  Log::Capture log;
  placeRig({0.0f, 4.5f}, 180.0f);
  int gameOverFrames = 0;
  for (int i = 0; i < 150; ++i) {
    run(1.0f / 60.0f);
    if (GlobalValuesManager::isGameOver) {
      // The level controller answers on its next frame: screen up, flag handled.
      ++gameOverFrames;
      GlobalValuesManager::isGameOver = false;
      GlobalValuesManager::isOverPanelShow = true;
    }
  }
  EXPECT_EQ(gameOverFrames, 1);
  EXPECT_EQ(log.count("撞到头了"), 1);
  EXPECT_FALSE(character->IsConnectedToBike());
  EXPECT_FLOAT_EQ(character->TorsoBody->mass(), Character::kLooseTorsoMass);
}

TEST_F(RidingScenarioTest, ContinueAfterACrashRidesOn) {
  placeRig({0.0f, 4.5f}, 180.0f);
  run(2.0f);
  ASSERT_TRUE(GlobalValuesManager::isGameOver);
  GlobalValuesManager::isOverPanelShow = true;
  controller->ContinueGame();
  GlobalValuesManager::isGameOver = false;
  GlobalValuesManager::isOverPanelShow = false;
  run(1.0f);
  EXPECT_TRUE(character->IsConnectedToBike());
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
  const float x = bike->BodyPosition().x;
  GlobalValuesManager::isSpeedUp = true;
  run(1.5f);
  EXPECT_GT(bike->BodyPosition().x, x + 5.0f);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}
}  // namespace
