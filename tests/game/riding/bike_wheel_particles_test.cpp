#include "game/riding/bike_wheel_particles.h"

#include "engine/fx/particle_system.h"
#include "game/riding/ground_touch_trigger.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class BikeParticlesTest : public TestTrackTest {
 protected:
  void SetUp() override {
    TestTrackTest::SetUp();
    run(0.5f);
    bike->FrontWheelGroundTouchTrigger->IsTouching = true;
    bike->BackWheelGroundTouchTrigger->IsTouching = true;
  }
  ParticleSystem* frontForward() const { return bike->FrontWheelParticles->BrakeParticlesForward.get(); }
  ParticleSystem* frontBackward() const { return bike->FrontWheelParticles->BrakeParticlesBackward.get(); }
  ParticleSystem* backForward() const { return bike->BackWheelParticles->BrakeParticlesForward.get(); }
};

TEST_F(BikeParticlesTest, RollingBackwardsThrowsDustForwardAtAMultiplierCappedByTheInitialOne) {
  bike->BikeBody->setVelocity({-4.0f, 0.0f});
  BikeTestAccess::updateParticles(*bike, 0.0f);
  EXPECT_TRUE(frontForward()->isPlaying());
  EXPECT_TRUE(backForward()->isPlaying());
  EXPECT_FALSE(frontBackward()->isPlaying());
  const float initial = bike->FrontWheelParticles->brakeParticlesForwardInitialStartSpeedMultiplier;
  EXPECT_FLOAT_EQ(frontForward()->startSpeedMultiplier, std::min(1.0f, initial));

  bike->BikeBody->setVelocity({-40.0f, 0.0f});
  BikeTestAccess::updateParticles(*bike, 0.0f);
  EXPECT_FLOAT_EQ(frontForward()->startSpeedMultiplier, initial);
}

TEST_F(BikeParticlesTest, SlowOrAirborneWheelsStopTheirDust) {
  bike->BikeBody->setVelocity({5.0f, 0.0f});
  BikeTestAccess::updateParticles(*bike, 0.0f);
  ASSERT_TRUE(frontBackward()->isPlaying());

  bike->FrontWheelGroundTouchTrigger->IsTouching = false;
  BikeTestAccess::updateParticles(*bike, 0.0f);
  EXPECT_FALSE(frontBackward()->isPlaying());
  EXPECT_TRUE(bike->BackWheelParticles->BrakeParticlesBackward->isPlaying());

  bike->BikeBody->setVelocity({1.5f, 0.0f});
  BikeTestAccess::updateParticles(*bike, 0.0f);
  EXPECT_FALSE(bike->BackWheelParticles->BrakeParticlesBackward->isPlaying());
}

TEST_F(BikeParticlesTest, ExhaustFadesWhileAccelerating) {
  ParticleSystem* exhaust = bike->ExhaustParticleSystem.get();
  bike->isSpeedingUp = true;
  BikeTestAccess::updateParticles(*bike, 200.0f);
  EXPECT_TRUE(exhaust->isPlaying());
  EXPECT_TRUE(exhaust->emissionEnabled);
  EXPECT_NEAR(exhaust->startColor.color.a, 226.0f / 256.0f, 1e-4f);
  EXPECT_TRUE(bike->SpeedUpParticles->emissionEnabled);

  for (int i = 0; i < 70; ++i) {
    bike->exhaustSpeedUpASR.Update(1.0f / 60.0f);
  }
  BikeTestAccess::updateParticles(*bike, 200.0f);
  EXPECT_NEAR(exhaust->startColor.color.a, 60.0f / 256.0f, 1e-4f);

  bike->isSpeedingUp = false;
  BikeTestAccess::updateParticles(*bike, -400.0f);
  EXPECT_FALSE(exhaust->emissionEnabled);
  EXPECT_FALSE(bike->SpeedUpParticles->emissionEnabled);
}

TEST_F(BikeParticlesTest, PausingPausesEverySystemThatRuns) {
  bike->BikeBody->setVelocity({5.0f, 0.0f});
  bike->isSpeedingUp = true;
  BikeTestAccess::updateParticles(*bike, 200.0f);
  bike->SetPaused(true);
  EXPECT_TRUE(bike->ExhaustParticleSystem->isPaused());
  EXPECT_TRUE(frontBackward()->isPaused());
  bike->SetPaused(false);
  EXPECT_TRUE(bike->ExhaustParticleSystem->isPlaying());
  EXPECT_TRUE(frontBackward()->isPlaying());
}

TEST_F(BikeParticlesTest, MissingSystemsAreSkipped) {
  bike->ExhaustParticleSystem = nullptr;
  bike->SpeedUpParticles = nullptr;
  bike->FrontWheelParticles->BrakeParticlesBackward = nullptr;
  bike->isSpeedingUp = true;
  bike->BikeBody->setVelocity({5.0f, 0.0f});
  BikeTestAccess::updateParticles(*bike, 200.0f);
  bike->SetPaused(true);
  bike->SetPaused(false);
  bike->startDriveParticles();
  bike->stopDriveParticles();
  SUCCEED();
}
}  // namespace
