/*
 * Checks when the bike's dust, exhaust and speed-up effects play, stop, fade and pause, and that
 * their particles stay above the ground. The first group plants a velocity and ground contact,
 * calls one particle update and reads the systems' state. The last test instead rides the track
 * for nine seconds and measures the live particles after each frame against a ray cast down to the
 * ground.
 */
#include "game/riding/bike_wheel_particles.h"

#include "engine/core/engine_subsystem.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics2d.h"
#include "game/riding/ground_touch_trigger.h"
#include "tests/engine/fx/drawn_frames.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
class BikeParticlesTest : public TestTrackTest {
 protected:
  void SetUp() override {
    TestTrackTest::SetUp();
    run(0.5f);
    // Both wheels are forced into contact because a wheel off the ground throws no dust.
    bike->FrontWheelGroundTouchTrigger->IsTouching = true;
    bike->BackWheelGroundTouchTrigger->IsTouching = true;
  }
  ParticleSystem* frontForward() const { return bike->FrontWheelParticles->BrakeParticlesForward.get(); }
  ParticleSystem* frontBackward() const { return bike->FrontWheelParticles->BrakeParticlesBackward.get(); }
  ParticleSystem* backForward() const { return bike->BackWheelParticles->BrakeParticlesForward.get(); }
};

// Dust flies against the direction of travel. At a speed of 4 the multiplier is 1, or the initial
// one if that is lower; at 40 it stops at the initial one.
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
  // The dust has to be running here, or the checks that it stops would pass without testing
  // anything.
  ASSERT_TRUE(frontBackward()->isPlaying());

  bike->FrontWheelGroundTouchTrigger->IsTouching = false;
  BikeTestAccess::updateParticles(*bike, 0.0f);
  EXPECT_FALSE(frontBackward()->isPlaying());
  // Each wheel follows its own sensor, so lifting the front one leaves the back dust playing.
  EXPECT_TRUE(bike->BackWheelParticles->BrakeParticlesBackward->isPlaying());

  // A speed of 1.5 is too slow for dust even though the back wheel still touches.
  bike->BikeBody->setVelocity({1.5f, 0.0f});
  BikeTestAccess::updateParticles(*bike, 0.0f);
  EXPECT_FALSE(bike->BackWheelParticles->BrakeParticlesBackward->isPlaying());
}

// While accelerating, the exhaust's alpha falls with its envelope from 226/256 to 60/256. Letting
// go stops new particles from both systems.
TEST_F(BikeParticlesTest, ExhaustFadesWhileAccelerating) {
  ParticleSystem* exhaust = bike->ExhaustParticleSystem.get();
  bike->isSpeedingUp = true;
  BikeTestAccess::updateParticles(*bike, 200.0f);
  EXPECT_TRUE(exhaust->isPlaying());
  EXPECT_TRUE(exhaust->emissionEnabled);
  EXPECT_NEAR(exhaust->startColor.color.a, 226.0f / 256.0f, 1e-4f);
  EXPECT_TRUE(bike->SpeedUpParticles->emissionEnabled);

  // The envelope is advanced by hand for 70 frames, about 1.17 s. A further particle update is
  // then needed to carry its value into the start colour.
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

// Systems that were running must come back as playing after the pause, not stay stopped.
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

// Each of these systems is optional. The test passes if updating, pausing, resuming and the drive
// calls get through without touching a null one.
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

namespace {
// Riding TestTrack, its ramps, pit and hump included: every dust and spark particle the
// bike throws stays on or above the ground under it, by the drawn circle's edge.
class BikeParticlesRideTest : public TestTrackTest {};

TEST_F(BikeParticlesRideTest, DustAndSparksNeverSinkIntoTheGround) {
  const ParticleSystem* systems[] = {
      bike->FrontWheelParticles->BrakeParticlesForward.get(), bike->FrontWheelParticles->BrakeParticlesBackward.get(),
      bike->BackWheelParticles->BrakeParticlesForward.get(), bike->BackWheelParticles->BrakeParticlesBackward.get(),
      bike->SpeedUpParticles.get()};
  const LayerMask ground = LayerMask::of(9);
  const DrawnFrames drawn(engine);
  float deepest = 0.0f;
  int seen = 0;
  GlobalValuesManager::isSpeedUp = true;
  for (int frame = 0; frame < 60 * 9; ++frame) {
    // Brakes for frames 101 to 119 of every 120, about a third of a second in each two, while
    // accelerate stays held.
    GlobalValuesManager::IsBraking = frame % 120 > 100;  // some braking dust now and then
    engine.frame(1.0 / 60);
    for (const ParticleSystem* s : systems) {
      ASSERT_NE(s, nullptr);
      for (const Particle& p : s->particles()) {
        const Vec2 at = s->worldPosition(p);
        // The ray starts 20 units above the particle, so one that has sunk below the surface still
        // finds the ground over it.
        const RaycastHit2D hit = Physics2D::raycast({at.x, at.y + 20.0f}, {0.0f, -1.0f}, 40.0f, ground);
        // Particles with no ground within reach have nothing to sink into and are not counted.
        if (!hit) continue;
        ++seen;
        // Positive means below the ground. A circle 0.3 wide with its centre 0.1 above the surface
        // has its edge at -0.05, so it sinks by 0.05.
        const float sink = hit.point.y - (at.y - s->currentSize(p) * 0.5f);
        deepest = std::max(deepest, sink);
      }
    }
  }
  // Guards against a ride that threw hardly any particles and would pass the depth check for that
  // reason.
  EXPECT_GT(seen, 1000);
  EXPECT_LT(deepest, 0.05f);
}
}  // namespace
