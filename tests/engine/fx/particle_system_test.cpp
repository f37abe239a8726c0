/*
 * Runs particle systems through emission, movement, pausing, stopping and collision, with fixed
 * time steps so that counts and positions can be worked out by hand. Most tests hold a DrawnFrames
 * for the engine, since without one only the play cycle advances. Others bypass frames and call
 * emit() and simulate() directly. Physics2D::syncTransforms() is called after colliders are set up
 * and before particles are simulated against them.
 */
#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/engine_subsystem.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics2d.h"
#include "tests/engine/fx/drawn_frames.h"

#include <algorithm>
#include <cmath>

namespace {
// The object owns the returned component. With a lifetime of 1 s at 100 particles per second, a
// system left running settles at about 100 live particles; tests override what they need
// afterwards.
ParticleSystem* makeSystem(const char* name = "Smoke", Transform* parent = nullptr) {
  GameObject* o = GameObject::create(name, parent);
  auto* p = o->addComponent<ParticleSystem>();
  p->startLifetime = MinMaxCurve::of(1.0f);
  p->rateOverTime = MinMaxCurve::of(100.0f);
  return p;
}
}  // namespace

TEST(ParticleSystem, PoolNeverHoldsMoreThanMaxParticles) {
  Engine engine;
  const DrawnFrames drawn(engine);
  GameObject* o = GameObject::create("Burst");
  // Built by hand so that maxParticles is already set when the component joins its object.
  // Ownership then moves into the unique_ptr, and p remains usable as a plain pointer.
  auto* p = new ParticleSystem();
  p->maxParticles = 20;
  p->rateOverTime = MinMaxCurve::of(10000.0f);
  o->addComponent(std::unique_ptr<Component>(p));
  EXPECT_EQ(p->capacity(), 20);
  engine.runFrames(30, 1.0 / 60.0);
  EXPECT_EQ(p->particleCount(), 20);
  // Emitting into a full pool drops the surplus instead of growing it.
  p->emit(50);
  EXPECT_EQ(p->particleCount(), 20);
}

TEST(ParticleSystem, RateOverTimeEmitsThatManyPerSecondAndParticlesDieAfterTheirLifetime) {
  Engine engine;
  const DrawnFrames drawn(engine);
  ParticleSystem* p = makeSystem();
  p->rateOverTime = MinMaxCurve::of(50.0f);
  p->startLifetime = MinMaxCurve::of(10.0f);
  engine.runFrames(60, 1.0 / 60.0);  // one second
  EXPECT_NEAR(p->particleCount(), 50, 1);
  p->emissionEnabled = false;
  engine.runFrames(60, 1.0 / 60.0);
  EXPECT_NEAR(p->particleCount(), 50, 1);  // no new ones, none dead yet
  p->startLifetime = MinMaxCurve::of(0.5f);
  // Starts again from zero, so that the final count comes only from particles with the 0.5 s
  // lifetime.
  p->clear();
  p->emissionEnabled = true;
  engine.runFrames(120, 1.0 / 60.0);
  EXPECT_NEAR(p->particleCount(), 25, 2);  // 50/s living 0.5 s
}

TEST(ParticleSystem, RandomRateStaysBetweenItsTwoConstants) {
  Engine engine;
  const DrawnFrames drawn(engine);
  ParticleSystem* p = makeSystem();
  p->startLifetime = MinMaxCurve::of(100.0f);
  p->rateOverTime = MinMaxCurve::between(20.0f, 40.0f);
  engine.runFrames(120, 1.0 / 60.0);  // two seconds
  // Two seconds at 20 to 40 per second gives 40 to 80, and the 100 s lifetime keeps deaths out of
  // the count.
  EXPECT_GE(p->particleCount(), 40);
  EXPECT_LE(p->particleCount(), 80);
}

TEST(ParticleSystem, RateOverDistanceFollowsTheEmittersPath) {
  Engine engine;
  const DrawnFrames drawn(engine);
  ParticleSystem* p = makeSystem();
  p->startLifetime = MinMaxCurve::of(100.0f);
  p->rateOverTime = MinMaxCurve::of(0.0f);
  p->rateOverDistance = MinMaxCurve::of(10.0f);
  p->simulationSpace = ParticleSystemSimulationSpace::World;
  p->startSpeed = MinMaxCurve::of(0.0f);
  // Runs one frame before the first move, so the measured path starts at the origin. Each of the
  // ten moves then covers 0.5 m and yields 5 particles.
  engine.frame(1.0 / 60.0);
  for (int i = 0; i < 10; ++i) {
    p->transform()->translate({0.5f, 0.0f, 0.0f});
    engine.frame(1.0 / 60.0);
  }
  EXPECT_EQ(p->particleCount(), 50);  // 5 m at 10 per metre
  // World-space particles stay behind along the path.
  float minX = 1e9f;
  float maxX = -1e9f;
  for (const Particle& q : p->particles()) {
    minX = std::min(minX, p->worldPosition(q).x);
    maxX = std::max(maxX, p->worldPosition(q).x);
  }
  // A particle short of 0.5 must have been born within the first move, not at its end, so births
  // are spread along the path.
  EXPECT_LT(minX, 0.5f);
  EXPECT_NEAR(maxX, 5.0f, 1e-3f);
}

TEST(ParticleSystem, PauseWithChildrenFreezesTheWholeTreeAndPlayResumes) {
  Engine engine;
  const DrawnFrames drawn(engine);
  // Children are gathered when the system awakes, so they exist first here.
  GameObject* root = GameObject::create("Exhaust");
  ParticleSystem* child = makeSystem("Sparks", root->transform());
  ParticleSystem* grandChild = makeSystem("Glow", child->transform());
  auto* top = root->addComponent<ParticleSystem>();
  // Glow sits below Sparks, not directly below the root, so a count of 2 shows that children are
  // gathered at every depth.
  ASSERT_EQ(top->children().size(), 2u);

  engine.runFrames(10, 1.0 / 60.0);
  top->pause();
  EXPECT_TRUE(top->isPaused());
  EXPECT_TRUE(child->isPaused());
  EXPECT_TRUE(grandChild->isPaused());
  EXPECT_FALSE(child->isPlaying());
  const int frozen = child->particleCount();
  // Positions are compared as well as counts, since a system that only stopped emitting would keep
  // its particles moving.
  const Vec2 where = child->worldPosition(child->particles()[0]);
  engine.runFrames(10, 1.0 / 60.0);
  EXPECT_EQ(child->particleCount(), frozen);
  EXPECT_EQ(child->worldPosition(child->particles()[0]), where);

  top->play();
  EXPECT_TRUE(child->isPlaying());
  engine.runFrames(10, 1.0 / 60.0);
  // Only 20 unpaused frames have passed, a third of a second, so no particle has reached its 1 s
  // lifetime and the count can only grow.
  EXPECT_GT(child->particleCount(), frozen);

  top->pause(false);  // only itself
  EXPECT_TRUE(top->isPaused());
  EXPECT_TRUE(child->isPlaying());
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesFinish) {
  Engine engine;
  const DrawnFrames drawn(engine);
  ParticleSystem* p = makeSystem();
  engine.runFrames(30, 1.0 / 60.0);
  ASSERT_GT(p->particleCount(), 0);
  p->stop();
  // Stopped refers to emission: it is true at once, while live particles are still finishing.
  EXPECT_TRUE(p->isStopped());
  EXPECT_FALSE(p->isEmitting());
  const int left = p->particleCount();
  engine.runFrames(6, 1.0 / 60.0);
  EXPECT_LE(p->particleCount(), left);
  EXPECT_GT(p->particleCount(), 0);
  // Together with the 6 frames above this makes 1.1 s since the stop, longer than the 1 s
  // lifetime, so even the youngest particle is gone.
  engine.runFrames(60, 1.0 / 60.0);
  EXPECT_EQ(p->particleCount(), 0);
  p->play();
  engine.runFrames(6, 1.0 / 60.0);
  EXPECT_GT(p->particleCount(), 0);
  p->stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystem, StandsStillAtTimeScaleZero) {
  Engine engine;
  const DrawnFrames drawn(engine);
  ParticleSystem* p = makeSystem();
  engine.runFrames(10, 1.0 / 60.0);
  const int count = p->particleCount();
  Time::setTimeScale(0.0f);
  engine.runFrames(30, 1.0 / 60.0);
  // At normal speed these 30 frames would have added about 50 particles.
  EXPECT_EQ(p->particleCount(), count);
  Time::setTimeScale(1.0f);
}

TEST(ParticleSystem, NonLoopingSystemStopsAfterItsDuration) {
  Engine engine;
  const DrawnFrames drawn(engine);
  ParticleSystem* p = makeSystem();
  p->looping = false;
  p->duration = 0.5f;
  engine.runFrames(60, 1.0 / 60.0);
  EXPECT_TRUE(p->isStopped());
  EXPECT_FALSE(p->isEmitting());
}

TEST(ParticleSystem, StartSpeedMultiplierAndGravityShapeTheMotion) {
  Engine engine;
  const DrawnFrames drawn(engine);
  ParticleSystem* p = makeSystem();
  p->playOnAwake = false;
  // With emission stopped, the single particle from emit(1) is the one at index 0; emit() works on
  // a stopped system too.
  p->stop();
  p->shapeAngle = 0.0f;
  p->startSpeed = MinMaxCurve::of(2.0f);
  p->startSpeedMultiplier = 1.5f;
  p->gravityModifier = 1.0f;
  p->simulationSpace = ParticleSystemSimulationSpace::World;
  p->emit(1);
  // Speed is 2 * 1.5 = 3, and a shape angle of 0 leaves no spread around the axis.
  EXPECT_NEAR(p->particles()[0].velocity.y, 3.0f, 1e-5f);  // along local +y
  p->simulate(0.1f);
  // Gravity takes away 9.81 * 0.1 = 0.981 during the step.
  EXPECT_NEAR(p->particles()[0].velocity.y, 3.0f - 0.981f, 1e-4f);
}

TEST(ParticleSystem, WithNothingDrawingOnlyTheCycleRuns) {
  Engine engine;
  ParticleSystem* p = makeSystem();
  ParticleSystem* once = makeSystem("Puff");
  once->looping = false;
  once->duration = 0.5f;
  engine.runFrames(60, 1.0 / 60.0);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_TRUE(p->isPlaying());
  // The 0.5 s duration runs out even though no frame is drawn.
  EXPECT_TRUE(once->isStopped());

  const DrawnFrames drawn(engine);
  EXPECT_TRUE(engine.drawing());
  engine.runFrames(30, 1.0 / 60.0);
  // The undrawn second is not caught up: half a second of drawn frames gives 50, not 150.
  EXPECT_NEAR(p->particleCount(), 50, 2);  // 100/s from the first drawn frame on
  EXPECT_EQ(once->particleCount(), 0);
}

namespace {
// A ground on layer 9 along a slope rising to the right (y = 0.2 x), and an emitter
// just under its surface spraying along it, with gravity pulling the particles down.
struct GroundedSpray {
  static constexpr int kGroundLayer = 9;
  static constexpr float kSlope = 0.2f;

  explicit GroundedSpray(bool collide) {
    GameObject* ground = GameObject::create("Ground");
    ground->setLayer(kGroundLayer);
    ground->addComponent<EdgeCollider2D>()->setPoints({{-50.0f, -50.0f * kSlope}, {50.0f, 50.0f * kSlope}});
    system = makeSystem("Dust");
    system->transform()->setPosition({0.0f, -0.05f, 0.0f});
    // Zero rotation sprays along +y, so -100 degrees points along about (0.98, -0.17), into the
    // rising slope.
    system->transform()->setRotation(-100.0f);  // spraying forwards and a little down
    system->simulationSpace = ParticleSystemSimulationSpace::World;
    system->startSpeed = MinMaxCurve::of(3.0f);
    system->startSize = MinMaxCurve::of(0.1f);
    // Particles grow from 0.1 towards 0.2 as they age, so one resting on the ground has to be
    // lifted to keep its edge above the surface.
    system->endSizeMultiplier = 2.0f;
    system->gravityModifier = 1.0f;
    system->shapeAngle = 30.0f;
    if (collide) system->collisionLayers = LayerMask::of(kGroundLayer);
    Physics2D::syncTransforms();
  }

  // How far the lowest particle edge lies under the surface (0 when none does).
  float deepestSink() const {
    float deepest = 0.0f;
    for (const Particle& p : system->particles()) {
      const Vec2 at = system->worldPosition(p);
      // Turns the vertical gap into the distance perpendicular to the slope; it is negative below
      // the surface. At the emitter, -0.05 / 1.02 gives about -0.049.
      const float clearance = (at.y - kSlope * at.x) / std::sqrt(1.0f + kSlope * kSlope);
      deepest = std::max(deepest, system->currentSize(p) * 0.5f - clearance);
    }
    return deepest;
  }

  ParticleSystem* system = nullptr;
};
}  // namespace

TEST(ParticleSystem, ParticlesWithCollisionLayersNeverSinkIntoTheGround) {
  Engine engine;
  const DrawnFrames drawn(engine);
  GroundedSpray sinking(false);
  engine.runFrames(30, 1.0 / 60.0);
  // A newborn particle already reaches about 0.1 under the surface (radius 0.05 plus depth 0.049),
  // so the limit of 0.2 takes real falling to pass.
  EXPECT_GT(sinking.deepestSink(), 0.2f);  // without collision they fall through

  GroundedSpray resting(true);
  sinking.system->gameObject()->setActive(false);
  float worst = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    engine.frame(1.0 / 60.0);
    // Measured after each frame, because a particle could sink briefly and be back out by the end.
    worst = std::max(worst, resting.deepestSink());
  }
  // deepestSink() returns 0 for an empty system, so this makes sure there were particles to
  // measure.
  EXPECT_GT(resting.system->particleCount(), 30);
  EXPECT_LT(worst, 1e-3f);
}

TEST(ParticleSystem, AParticleFallingOntoItsFloorBouncesAndSlides) {
  Engine engine;
  GameObject* ground = GameObject::create("Ground");
  ground->setLayer(9);
  ground->addComponent<EdgeCollider2D>()->setPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
  ParticleSystem* p = makeSystem("Spark");
  p->transform()->setPosition({0.0f, 1.0f, 0.0f});
  // 225 degrees from +y is the direction (0.71, -0.71), so a speed of 10 gives about 7.07 along
  // each axis.
  p->transform()->setRotation(180.0f + 45.0f);  // down and to the right
  p->simulationSpace = ParticleSystemSimulationSpace::World;
  p->emissionEnabled = false;
  p->shapeAngle = 0.0f;
  p->startSpeed = MinMaxCurve::of(10.0f);
  // With no size, the particle's centre itself touches the floor, which allows the exact check for
  // y = 0.
  p->startSize = MinMaxCurve::of(0.0f);
  p->collisionLayers = LayerMask::of(9);
  p->collisionBounce = 0.5f;
  p->collisionFriction = 0.25f;
  Physics2D::syncTransforms();
  p->emit(1);
  ASSERT_EQ(p->particleCount(), 1);
  p->simulate(0.15f);  // 1.06 m down: it hits the floor within this step
  const Particle& spark = p->particles()[0];
  EXPECT_FLOAT_EQ(spark.position.y, 0.0f);
  // Bounce keeps half of the speed into the floor, turned upwards: 7.07 * 0.5 = 3.54. Friction
  // removes a quarter of the speed along it: 7.07 * 0.75 = 5.30.
  EXPECT_NEAR(spark.velocity.y, 0.5f * 10.0f * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(spark.velocity.x, 0.75f * 10.0f * std::sqrt(0.5f), 1e-3f);

  // Born half a metre under a rock's underside, over ground 2 m down: the ground is
  // its floor, not the underside.
  GameObject* rock = GameObject::create("Rock");
  rock->setLayer(9);
  // A closed outline whose underside is at y = 2.5. The emitter moves to y = 2, between it and the
  // ground.
  rock->addComponent<EdgeCollider2D>()->setPoints(
      {{-3.0f, 2.5f}, {3.0f, 2.5f}, {3.0f, 4.0f}, {-3.0f, 4.0f}, {-3.0f, 2.5f}});
  Physics2D::syncTransforms();
  p->transform()->setPosition({0.0f, 2.0f, 0.0f});
  p->clear();
  p->emit(1);
  // Travels 7.07 * 0.3 = 2.12 m down, just enough to cover the 2 m to the ground.
  p->simulate(0.3f);
  ASSERT_EQ(p->particleCount(), 1);
  EXPECT_FLOAT_EQ(p->particles()[0].position.y, 0.0f);

  // Born over a pit with nothing below: no floor, it falls freely.
  p->transform()->setPosition({80.0f, 1.0f, 0.0f});
  // The ground ends at x = 50, so nothing lies below x = 80. Clearing first makes the new particle
  // the one at index 0.
  p->clear();
  p->emit(1);
  p->simulate(0.5f);
  // Free fall along the start direction drops it 3.5 m in 0.5 s, to about y = -2.5.
  EXPECT_LT(p->particles()[0].position.y, -1.0f);
}
