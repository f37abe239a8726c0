/*
 * Plays one of two dust systems according to the direction of travel and scales its start speed
 * with the bike's speed. The initial multipliers are read once on waking, before playback
 * overwrites the same field, and then serve as the upper limits.
 */
#include "game/riding/bike_wheel_particles.h"

#include <algorithm>

#include "engine/fx/particle_system.h"

void BikeWheelParticles::awake() {
  if (BrakeParticlesForward)
    brakeParticlesForwardInitialStartSpeedMultiplier = BrakeParticlesForward->startSpeedMultiplier;
  if (BrakeParticlesBackward) {
    brakeParticlesBackwardInitialStartSpeedMultiplier = BrakeParticlesBackward->startSpeedMultiplier;
  }
}

void BikeWheelParticles::StartBrakeParticles(bool forward, float currentSpeed) {
  ParticleSystem* system = forward ? BrakeParticlesBackward.get() : BrakeParticlesForward.get();
  if (system == nullptr) return;
  if (!system->isPlaying()) system->play();
  // With an initial multiplier of 1, 10 m/s gives 2.5 and is cut to 1, while 0.4 m/s gives 0.1 and
  // is raised to 0.2.
  const float initial =
      forward ? brakeParticlesBackwardInitialStartSpeedMultiplier : brakeParticlesForwardInitialStartSpeedMultiplier;
  // The upper bound wins should a system start out below the lower one.
  system->startSpeedMultiplier = std::min(std::max(currentSpeed * kSpeedToMultiplier, kMinMultiplier), initial);
}

void BikeWheelParticles::StopBrakeParticles() {
  for (ParticleSystem* system : {BrakeParticlesForward.get(), BrakeParticlesBackward.get()}) {
    if (system != nullptr && system->isPlaying()) system->stop();
  }
}

void BikeWheelParticles::SetPaused(bool paused) {
  for (ParticleSystem* system : {BrakeParticlesForward.get(), BrakeParticlesBackward.get()}) {
    if (system == nullptr) continue;
    // Only playing systems are paused and only paused ones resumed, so stopped dust stays stopped.
    if (paused && system->isPlaying()) {
      system->pause();
    } else if (!paused && system->isPaused()) {
      system->play();
    }
  }
}
