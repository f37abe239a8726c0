#pragma once
// Dust thrown up by one wheel: a system spraying forwards and one spraying backwards.
// The bike starts the one matching its direction of travel, at a start-speed multiplier
// that grows with speed up to the multiplier the system had at creation.

#include "engine/core/component.h"
#include "engine/core/object.h"

class ParticleSystem;

class BikeWheelParticles : public Behaviour {
 public:
  static constexpr float kSpeedToMultiplier = 0.25f;
  static constexpr float kMinMultiplier = 0.2f;

  float brakeParticlesForwardInitialStartSpeedMultiplier = 1.0f;
  float brakeParticlesBackwardInitialStartSpeedMultiplier = 1.0f;
  Ref<ParticleSystem> BrakeParticlesForward;
  Ref<ParticleSystem> BrakeParticlesBackward;

  // forward: the bike moves forwards, so the dust goes backwards. currentSpeed in m/s.
  void StartBrakeParticles(bool forward, float currentSpeed);
  void StopBrakeParticles();
  void SetPaused(bool paused);

 protected:
  void awake() override;
};
