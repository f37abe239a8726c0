#pragma once

// A particle emitter (Behaviour and WorldDrawable).
//
// Particles live in a fixed pool of maxParticles made in awake(); emission beyond it is
// dropped, so a system never holds more. Simulation runs in update() on scaled time
// (it stands still at time scale 0 and while paused): each particle moves by its
// velocity, gravity (9.81 m/s^2 down times gravityModifier) pulls it, and it dies after
// its lifetime. It is drawn as a filled circle (or square) of its size, coloured by its
// start colour times colourOverLifetime when that is on. Particles exist only to be
// drawn: while nothing draws frames (Engine::drawing(), e.g. a benchmark or tool
// without a renderer) update() keeps only the cycle and play state going, with no
// particles; simulate() still works when called directly.
//
// States: stopped, playing, paused.
//   play():  stopped -> playing (a new cycle), paused -> playing (carries on).
//   pause(): playing -> paused; the particles freeze but are still drawn.
//   stop():  -> stopped; emission ends, live particles finish their lives
//            (StopEmittingAndClear removes them).
// isPlaying() is true only in the playing state, isPaused() only in the paused state.
// play/pause/stop act on the child systems too (ParticleSystems on child objects,
// any depth, found when this system awakes) unless withChildren is false.
//
// Emission (while playing and emission enabled): rateOverTime particles per second,
// plus rateOverDistance per metre the system's object moved; a random rate picks a
// new value every frame. A non-looping system stops emitting after `duration`.
// Particles start at the object's position within shapeRadius, moving along the
// object's local +y turned by a random angle within +-shapeAngle degrees, at
// startSpeed x startSpeedMultiplier.
//
// Simulation space: Local particles move with the object; World particles stay where
// they were emitted.
//
// Ground (World space only, while collisionLayers is not empty): each particle looks
// for the surface of those layers straight below it (one ray cast; only where there is
// none, a little above it, for an emitter sunk into its ground) when it is born and
// again every kFloorRefreshDistance it moves sideways, and takes the surface line there
// as its floor. A particle born under it starts on it, and one that falls onto it never
// sinks in: its edge rests on the line, its speed into the ground comes back times
// collisionBounce and its speed along it is kept times (1 - collisionFriction). Where
// no ground is below (a pit) a particle has no floor and falls freely.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/fx/gradient.h"
#include "engine/fx/min_max.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/world_drawable.h"

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };
enum class ParticleShape { Circle = 0, Square = 1 };

struct Particle {
  Vec2 position;  // in the simulation space
  Vec2 velocity;  // m/s, in the simulation space
  Color startColor;
  float size = 0.0f;      // metres (diameter)
  float lifetime = 0.0f;  // seconds
  float age = 0.0f;       // seconds
  // The floor: points p with dot(floorNormal, p) >= floorHeight are above it. A zero
  // normal: no floor.
  Vec2 floorNormal;
  float floorHeight = 0.0f;
  float floorX = 0.0f;  // where the floor was found
};

class ParticleSystem : public Behaviour, public WorldDrawable {
 public:
  // --- settings (scene data binds these before awake) ---
  int maxParticles = 1000;
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;  // seconds of one cycle
  MinMaxCurve startLifetime = MinMaxCurve::of(5.0f);
  MinMaxCurve startSpeed = MinMaxCurve::of(5.0f);
  float startSpeedMultiplier = 1.0f;
  MinMaxCurve startSize = MinMaxCurve::of(1.0f);
  MinMaxGradient startColor;
  float gravityModifier = 0.0f;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  float shapeAngle = 25.0f;  // degrees either side of local +y
  float shapeRadius = 0.0f;  // metres
  bool emissionEnabled = true;
  MinMaxCurve rateOverTime = MinMaxCurve::of(10.0f);
  MinMaxCurve rateOverDistance = MinMaxCurve::of(0.0f);
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;
  float endSizeMultiplier = 1.0f;  // size at the end of life, relative to the start
  ParticleShape particleShape = ParticleShape::Circle;
  int sortingOrder = 0;
  static constexpr float kFloorRefreshDistance = 0.1f;  // metres
  LayerMask collisionLayers = LayerMask::none();
  float collisionBounce = 0.2f;
  float collisionFriction = 0.3f;

  ParticleSystem() = default;
  ~ParticleSystem() override = default;

  void play(bool withChildren = true);
  void pause(bool withChildren = true);
  void stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every live particle.
  void clear(bool withChildren = true);
  // Emits `count` particles at once (also when stopped; not while paused).
  void emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  // Playing and emitting now.
  bool isEmitting() const;

  int particleCount() const { return aliveCount_; }
  // The live particles, in the simulation space.
  std::span<const Particle> particles() const { return {pool_.data(), static_cast<std::size_t>(aliveCount_)}; }
  // Pool size (maxParticles as of awake()).
  int capacity() const { return static_cast<int>(pool_.size()); }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }
  // World position of a live particle.
  Vec2 worldPosition(const Particle& particle) const;
  // Colour of a live particle now (start colour times colour over lifetime).
  Color currentColor(const Particle& particle) const;
  float currentSize(const Particle& particle) const;

  // Child systems found at awake().
  std::span<const Ref<ParticleSystem>> children() const { return children_; }

  // WorldDrawable
  bool drawEnabled() const override;
  int drawOrder() const override { return sortingOrder; }
  void draw(RenderContext& context) override;

  // Advances the simulation by `seconds` (update() calls it with the scaled delta).
  void simulate(float seconds);

 protected:
  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  enum class State { Stopped, Playing, Paused };

  void playSelf();
  void pauseSelf();
  void stopSelf(ParticleSystemStopBehavior behavior);
  void emitOne(Vec2 worldOrigin, Vec2 up);
  // Moves the cycle on while playing; false when nothing is to be emitted (not playing,
  // or a non-looping system that just ran out and stopped).
  bool advanceCycle(float seconds);
  // Finds the particle's floor and lifts it onto it (World space with collision on).
  void landOnFloor(Particle& p);
  // Keeps a particle that moved under its floor on it.
  void collideWithFloor(Particle& p) const;
  // Uniform in [0, 1]; each system has its own sequence, so particles do not shift
  // the game's Random stream.
  float random();

  std::vector<Particle> pool_;
  int aliveCount_ = 0;
  State state_ = State::Stopped;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  Vec2 lastEmitterPosition_;
  bool hasLastEmitterPosition_ = false;
  std::vector<Ref<ParticleSystem>> children_;
  std::uint32_t randomState_ = 0x9e3779b9u;
};
