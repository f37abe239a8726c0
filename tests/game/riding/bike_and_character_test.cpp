/*
 * Drives the assembled rig of bike, rider and controller through simulated frames and checks how
 * held buttons, keys, head strikes and reconnecting change its state. The tests set static flags
 * of GlobalValuesManager, queue keys or call the controller directly, advance time with run where
 * frames are needed, and read the outcome from bike, character, head or the log. The flags are
 * shared by everything in the scene and stay set until something clears them, so a test that needs
 * one off again clears it itself.
 */
#include "game/riding/bike_and_character.h"

#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "game/riding/head_collison_even.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class BikeAndCharacterTest : public TestTrackTest {
 protected:
  void SetUp() override {
    TestTrackTest::SetUp();
    run(0.5f);
    head = character->Head->getComponent<HeadCollisonEven>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use head
    // without checking it.
    ASSERT_NE(head, nullptr);
  }

  // Turns the rig upside down a little above the flat start and lets it fall.
  void dropOnTheHead() {
    // Only the transform is changed here; the fall and the strike need a run afterwards.
    controller->transform()->setPosition({0.0f, 4.0f, 0.0f});
    controller->transform()->setRotation(180.0f);
  }

  HeadCollisonEven* head = nullptr;
};

TEST_F(BikeAndCharacterTest, AccelerateWinsOverBrakeWhenBothAreHeld) {
  GlobalValuesManager::IsBraking = true;
  GlobalValuesManager::isSpeedUp = true;
  // Each accepted setter clears the other one, and the controller passes braking on before
  // accelerating, so accelerating has the last word.
  run(0.1f);
  EXPECT_TRUE(bike->IsSpeedingUp());
  EXPECT_FALSE(bike->IsBraking());
}

TEST_F(BikeAndCharacterTest, BothRotationButtonsEndCounterClockwiseWithARestartedEnvelope) {
  GlobalValuesManager::IsRotatingCW = true;
  GlobalValuesManager::IsRotatingCCW = true;
  // Both setters run in each frame, and counter-clockwise comes last. Each takes the direction
  // from the other, so the envelope never gets beyond its first moments, even after half a second.
  run(0.5f);
  EXPECT_TRUE(bike->IsRotatingCCW());
  EXPECT_FALSE(bike->IsRotatingCW());
  EXPECT_EQ(bike->rotationDirection, 1);
  EXPECT_LT(bike->rotationInAirASR.Value(), 0.1f);  // restarted every frame
  EXPECT_EQ(character->currentTilt, Character::Tilt::Left);
}

TEST_F(BikeAndCharacterTest, KeysDriveTheBikeToo) {
  Input::queueKey(KeyCode::D, true);
  run(1.0f / 60.0f);
  EXPECT_TRUE(bike->IsSpeedingUp());
  Input::queueKey(KeyCode::D, false);
  run(1.0f / 60.0f);
  EXPECT_FALSE(bike->IsSpeedingUp());
}

TEST_F(BikeAndCharacterTest, SpaceTogglesTheRiderWithoutGameStateChanges) {
  Input::queueKey(KeyCode::Space, true);
  run(1.0f / 60.0f);
  Input::queueKey(KeyCode::Space, false);
  EXPECT_FALSE(character->IsConnectedToBike());
  // This frame takes in the release, so that the next key-down counts as a new press.
  run(1.0f / 60.0f);
  Input::queueKey(KeyCode::Space, true);
  run(1.0f / 60.0f);
  Input::queueKey(KeyCode::Space, false);
  EXPECT_TRUE(character->IsConnectedToBike());
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(BikeAndCharacterTest, ReleasedButtonsEaseTheRiderBackToNeutral) {
  GlobalValuesManager::IsRotatingCW = true;
  run(0.5f);
  const float leaned = character->TorsoConnectionJointHip->distance();
  GlobalValuesManager::IsRotatingCW = false;
  run(1.0f / 60.0f);
  // One frame moves the joint distance a fifth of the way to its neutral 0.06: from 0.16, for
  // example, it would go to 0.14.
  EXPECT_NEAR(character->TorsoConnectionJointHip->distance(), leaned + (0.06f - leaned) / 5.0f, 1e-5f);
  EXPECT_EQ(character->currentTilt, Character::Tilt::None);
}

TEST_F(BikeAndCharacterTest, DisconnectAndConnectOnlyFromTheOppositeState) {
  // The flag works as a marker: a disconnect that takes effect clears it, so finding it still true
  // shows that a call did nothing.
  bike->isSpeedingUp = true;
  controller->ConnectCharacterToBike(*bike, *character);  // already connected: nothing
  EXPECT_TRUE(bike->IsSpeedingUp());
  EXPECT_FALSE(character->isInvoking(&Character::jihuo));

  controller->DisconnectCharacterFromBike(*bike, *character, false);
  EXPECT_FALSE(character->IsConnectedToBike());
  EXPECT_FALSE(bike->IsSpeedingUp());
  bike->isSpeedingUp = true;
  controller->DisconnectCharacterFromBike(*bike, *character, false);  // already off: nothing
  EXPECT_TRUE(bike->IsSpeedingUp());
}

TEST_F(BikeAndCharacterTest, HeadStrikeNeedsTheHeadOnTheGroundAndNoOutcomeIn) {
  Log::Capture log;
  head->HandleHeadStrike();  // riding: the head touches nothing
  EXPECT_FALSE(GlobalValuesManager::isGameOver);

  // A result screen up, the finish crossed (earlier, or earlier in the same step) or
  // the time out: that outcome stands.
  for (bool* outcome :
       {&GlobalValuesManager::isOverPanelShow, &GlobalValuesManager::isFinish, &GlobalValuesManager::isOverTime}) {
    // From the second round on, the rig lies where the last fall left it. The rider is still
    // connected, so this only turns the bike upright before the next drop.
    controller->ContinueGame();
    run(0.6f);  // the head collider is back
    *outcome = true;
    dropOnTheHead();
    run(1.5f);
    EXPECT_TRUE(character->IsConnectedToBike());
    EXPECT_FALSE(GlobalValuesManager::isGameOver);
    // A handled strike writes this line, so a count of zero shows that the crash was not even
    // played.
    EXPECT_EQ(log.count("撞到头了"), 0);
    *outcome = false;
  }
}

TEST_F(BikeAndCharacterTest, LandingOnTheHeadEndsTheRideOnce) {
  Log::Capture log;
  dropOnTheHead();
  run(1.5f);
  EXPECT_TRUE(GlobalValuesManager::isGameOver);
  EXPECT_FALSE(character->IsConnectedToBike());
  // The loose rider's head may hit the ground again within the 1.5 s, and each handled strike
  // logs, so the exact number is left open.
  EXPECT_GE(log.count("撞到头了"), 1);

  // A second strike before the result screen plays the crash again but throws off once.
  const int strikes = log.count("撞到头了");
  const float torsoMass = character->TorsoBody->mass();
  head->HandleHeadStrike();
  EXPECT_EQ(log.count("撞到头了"), strikes + 1);
  EXPECT_FLOAT_EQ(character->TorsoBody->mass(), torsoMass);
  EXPECT_TRUE(head->isInvoking(&HeadCollisonEven::PlayFailSound));
}

TEST_F(BikeAndCharacterTest, ContinueGamePutsTheRiderBackWithAHalfSecondOfHeadProtection) {
  dropOnTheHead();
  run(1.5f);
  ASSERT_TRUE(GlobalValuesManager::isGameOver);
  GlobalValuesManager::isOverPanelShow = true;  // what the level controller does next
  GlobalValuesManager::isGameOver = false;

  // Capturing starts after the crash, so the zero count at the end covers only what follows the
  // reconnect.
  Log::Capture log;
  controller->ContinueGame();
  GlobalValuesManager::isOverPanelShow = false;
  EXPECT_TRUE(character->IsConnectedToBike());
  // The difference of angles is tested because a rotation just under 360 is upright too.
  EXPECT_NEAR(mathf::deltaAngle(bike->transform()->rotation(), 0.0f), 0.0f, 1e-3f);
  EXPECT_FALSE(character->headCollider->enabled());
  head->HandleHeadStrike();  // the head collider is off: it touches nothing
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
  // The two checks enclose the half second: still off after 0.45 s, on again after 0.55 s.
  run(0.45f);
  EXPECT_FALSE(character->headCollider->enabled());
  run(0.1f);
  EXPECT_TRUE(character->headCollider->enabled());
  run(1.0f);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);  // upright again: no new strike
  EXPECT_EQ(log.count("撞到头了"), 0);
}

TEST_F(BikeAndCharacterTest, ContinueGameOnAConnectedRiderOnlyTurnsTheBikeUpright) {
  bike->transform()->setRotation(20.0f);
  bike->isSpeedingUp = true;
  controller->ContinueGame();
  EXPECT_FLOAT_EQ(bike->transform()->rotation(), 0.0f);
  // The throttle flag survives and no delayed call is pending, so the reconnect path was not
  // taken.
  EXPECT_TRUE(bike->IsSpeedingUp());
  EXPECT_FALSE(character->isInvoking(&Character::jihuo));
}

TEST_F(BikeAndCharacterTest, NoInputHandlingWhileSwitchedOff) {
  controller->HandleUserInput = false;
  GlobalValuesManager::isSpeedUp = true;
  run(0.1f);
  EXPECT_FALSE(bike->IsSpeedingUp());
}
}  // namespace
