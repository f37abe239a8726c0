// The bike's particle effects: exhaust smoke, the speed-up effect and wheel dust.

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/rigidbody2d.h"
#include "game/riding/bike.h"
#include "game/riding/bike_wheel_particles.h"
#include "game/riding/ground_touch_trigger.h"

namespace {
constexpr float kDustMinSpeed = 2.0f;
// With the envelope at 0 the exhaust alpha is (166 + 60) / 256, about 0.88; at 1 it is 60 / 256,
// about 0.23. The floor keeps the smoke from fading out entirely.
constexpr float kExhaustAlphaRange = 166.0f;
constexpr float kExhaustAlphaFloor = 60.0f;
constexpr float kAlphaDivisor = 256.0f;

bool touches(const Ref<GroundTouchTrigger>& sensor) { return sensor && sensor->IsTouching; }

void startEmission(ParticleSystem* system) {
  if (system == nullptr) return;
  if (!system->isPlaying()) system->play();
  system->emissionEnabled = true;
}

// Only switches emission off and leaves the system playing, so particles already in the air can
// live out their time.
void stopEmission(ParticleSystem* system) {
  if (system != nullptr) system->emissionEnabled = false;
}
}  // namespace

void Bike::awakeParticles() {
  if (ParticleSystem* s = SpeedUpParticles.get()) {
    speedUpParticlesEmissionRateMinDefault = s->rateOverTime.constantMin;
    speedUpParticlesEmissionRateMaxDefault = s->rateOverTime.constantMax;
    speedUpParticlesEmissionRateOverDistanceDefault = s->rateOverDistance.constant;
  }
}

void Bike::updateParticles(float nextSpeedIncrement) {
  // The envelope advances before its On flag is set below, so a change of input first affects its
  // value in the next frame.
  exhaustSpeedUpASR.Update(Time::deltaTime());
  if (isSpeedingUp) {
    startEmission(ExhaustParticleSystem.get());
  } else {
    stopEmission(ExhaustParticleSystem.get());
  }
  exhaustSpeedUpASR.On = isSpeedingUp;
  if (isSpeedingUp && ExhaustParticleSystem) {
    const float alpha = ((1.0f - exhaustSpeedUpASR.Value()) * kExhaustAlphaRange + kExhaustAlphaFloor) / kAlphaDivisor;
    ExhaustParticleSystem->startColor.setAlpha(alpha);
  }

  // Ground contact of the front wheel does not count here, and the effect also ends once
  // MayAccelerate reports the speed limit reached.
  const bool driving = nextSpeedIncrement > 0.0f && touches(BackWheelGroundTouchTrigger) && MayAccelerate();
  if (driving) {
    startEmission(SpeedUpParticles.get());
  } else {
    stopEmission(SpeedUpParticles.get());
  }

  const float speed = Velocity();
  if (speed > kDustMinSpeed) {
    // Speed is a magnitude without a sign; the x part in the bike's own space tells whether it
    // travels forwards (positive) or backwards.
    const float s = transform()->inverseTransformDirection(Vec3(VelocityVector())).x;
    if (BikeWheelParticles* front = FrontWheelParticles.get()) {
      if (touches(FrontWheelGroundTouchTrigger)) {
        front->StartBrakeParticles(s > 0.0f, speed);
      } else {
        front->StopBrakeParticles();
      }
    }
    if (BikeWheelParticles* back = BackWheelParticles.get()) {
      if (touches(BackWheelGroundTouchTrigger)) {
        back->StartBrakeParticles(s > 0.0f, speed);
      } else {
        back->StopBrakeParticles();
      }
    }
  } else {
    // At 2 m/s or slower both wheels stop their dust, whether or not they touch the ground.
    if (FrontWheelParticles) FrontWheelParticles->StopBrakeParticles();
    if (BackWheelParticles) BackWheelParticles->StopBrakeParticles();
  }
}

void Bike::setParticlesPaused(bool value) {
  if (FrontWheelParticles) FrontWheelParticles->SetPaused(value);
  if (BackWheelParticles) BackWheelParticles->SetPaused(value);
  for (ParticleSystem* system : {ExhaustParticleSystem.get(), SpeedUpParticles.get()}) {
    if (system == nullptr) continue;
    // Resuming plays only systems that are actually paused, so an effect that was stopped before
    // the pause does not start with it.
    if (value) {
      system->pause(true);
    } else if (system->isPaused()) {
      system->play();
    }
  }
}

void Bike::setSpeedUpParticlesActive(bool active) {
  if (SpeedUpParticles) SpeedUpParticles->gameObject()->setActive(active);
}

// Ignores the driving conditions; the next updateParticles call decides the emission again.
void Bike::startDriveParticles() { startEmission(SpeedUpParticles.get()); }

void Bike::stopDriveParticles() { stopEmission(SpeedUpParticles.get()); }
