/*
 * Runs a real engine in small time slices and compares a body's state with the numbers that the
 * motion equations give. A typical test creates an Engine, adds a box, changes a setting, advances
 * time through steps() or engine.frame(), and reads the pose back from the transform or the body.
 * The expected values rest on a fixed step of 0.02 seconds, so 50 steps make one second. Counts of
 * steps and bodies come from the static PhysicsWorld::current().
 */
#include "engine/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "physics_test_scene.h"

using namespace physics_test;

TEST(Rigidbody2D, FallingBoxComesToRestOnAnEdgeChain) {
  Engine engine;
  makeGround(0.0f);
  Rigidbody2D* box = makeBox({0.0f, 5.0f});
  // 200 steps are 4 seconds. The fall of 4.5 from centre height 5 to 0.5 takes about 0.96 seconds
  // at 9.81, which leaves some three seconds to settle.
  steps(engine, 200);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->velocity().magnitude(), 0.0f, 0.05f);
  EXPECT_NEAR(box->transform()->position().x, 0.0f, 0.01f);
}

TEST(Rigidbody2D, FallsFreelyUnderGravityScale) {
  Engine engine;
  Rigidbody2D* heavy = makeBox({0.0f, 0.0f});
  Rigidbody2D* light = makeBox({5.0f, 0.0f});
  light->setGravityScale(0.5f);
  steps(engine, 50);  // one second
  EXPECT_NEAR(heavy->velocity().y, -9.81f, 0.05f);
  EXPECT_NEAR(light->velocity().y, -9.81f * 0.5f, 0.05f);
}

TEST(Rigidbody2D, AngularVelocityIsInDegreesPerSecond) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f});
  box->setGravityScale(0.0f);
  box->setAngularDrag(0.0f);
  box->setAngularVelocity(90.0f);
  EXPECT_FLOAT_EQ(box->angularVelocity(), 90.0f);
  steps(engine, 50);  // one second at 90 degrees per second
  EXPECT_NEAR(box->transform()->rotation(), 90.0f, 0.5f);
  EXPECT_NEAR(box->rotation(), 90.0f, 0.5f);
}

TEST(Rigidbody2D, NoStepRunsAtTimeScaleZero) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 10.0f});
  Time::setTimeScale(0.0f);
  // Thirty frames pass one second of real time, yet no step may run. The later frame of 0.02 then
  // runs exactly one step, so paused time must not be stored and caught up on.
  engine.runFrames(30, 1.0 / 30.0);
  EXPECT_EQ(PhysicsWorld::current().stepCount(), 0u);
  EXPECT_FLOAT_EQ(box->transform()->position().y, 10.0f);
  Time::setTimeScale(1.0f);
  engine.frame(0.02);
  EXPECT_EQ(PhysicsWorld::current().stepCount(), 1u);
  EXPECT_LT(box->transform()->position().y, 10.0f);
}

TEST(Rigidbody2D, MassIsItsOwnSettingAndSurvivesShapeAndRotationChanges) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f}, {2.0f, 1.0f});
  box->setMass(90.0f);
  EXPECT_FLOAT_EQ(box->body()->GetMass(), 90.0f);
  // A box of 2 x 1 has inertia m (w^2 + h^2) / 12 about its centre.
  EXPECT_NEAR(box->inertia(), 90.0f * 5.0f / 12.0f, 0.01f);
  // Box2D recomputes the mass from the fixtures' densities when fixed rotation changes or a dense
  // fixture is added, so the mass set by hand must be put back after both. GetMass() asks the
  // Box2D body itself, to see what the solver uses.
  box->setFreezeRotation(true);
  EXPECT_FLOAT_EQ(box->body()->GetMass(), 90.0f);
  box->setFreezeRotation(false);
  box->gameObject()->addComponent<CircleCollider2D>()->setOffset({3.0f, 0.0f});
  EXPECT_FLOAT_EQ(box->body()->GetMass(), 90.0f);
}

TEST(Rigidbody2D, CenterOfMassIsSettableAndResettable) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f});
  box->gameObject()->addComponent<BoxCollider2D>()->setOffset({2.0f, 0.0f});
  EXPECT_NEAR(box->centerOfMass().x, 1.0f, 1e-4f);  // centroid of two equal boxes
  box->setCenterOfMass({0.3f, -0.2f});
  EXPECT_NEAR(box->centerOfMass().x, 0.3f, 1e-5f);
  EXPECT_NEAR(box->centerOfMass().y, -0.2f, 1e-5f);
  box->resetCenterOfMass();
  EXPECT_NEAR(box->centerOfMass().x, 1.0f, 1e-4f);
}

TEST(Rigidbody2D, TransformMovedByCodeTeleportsTheBodyBeforeTheNextStep) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f});
  box->setGravityScale(0.0f);
  // One step first, so that body and transform already agree and the move below is a change made
  // by code. With no gravity and no velocity, the second step adds no motion of its own.
  steps(engine, 1);
  box->transform()->setPosition({7.0f, 3.0f, 0.0f});
  box->transform()->setRotation(45.0f);
  steps(engine, 1);
  EXPECT_NEAR(box->position().x, 7.0f, 1e-4f);
  EXPECT_NEAR(box->position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(box->rotation(), 45.0f, 1e-3f);
}

TEST(Rigidbody2D, ForcesImpulsesAndTorques) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f});
  box->setGravityScale(0.0f);
  box->setAngularDrag(0.0f);
  box->setMass(2.0f);
  box->addForce({10.0f, 0.0f}, ForceMode2D::Impulse);
  EXPECT_NEAR(box->velocity().x, 5.0f, 1e-4f);  // impulse / mass at once
  box->setVelocity({});
  // A continuous force acts for one step, so it is added again before each of the 50 steps: 4 / 2
  // * 1 s = 2.
  for (int i = 0; i < 50; ++i) {
    box->addForce({4.0f, 0.0f});  // continuous: 2 m/s^2 for one second
    steps(engine, 1);
  }
  EXPECT_NEAR(box->velocity().x, 2.0f, 1e-3f);
  box->addTorque(1.0f, ForceMode2D::Impulse);
  EXPECT_GT(box->angularVelocity(), 0.0f);  // counter-clockwise
}

TEST(Rigidbody2D, MoveRotationTurnsAboutTheCentreOfMassBeforeTheStep) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f});
  box->setGravityScale(0.0f);
  box->setCenterOfMass({1.0f, 0.0f});
  const Vec2 centre = box->worldCenterOfMass();
  // With the centre of mass at (1, 0), a quarter turn about it carries the body's origin from (0,
  // 0) to (1, -1). A turn about the origin would instead move the centre to (0, 1).
  box->moveRotation(90.0f);
  EXPECT_NEAR(box->rotation(), 0.0f, 1e-4f);  // not yet
  steps(engine, 1);
  EXPECT_NEAR(box->rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(box->worldCenterOfMass().x, centre.x, 1e-4f);
  EXPECT_NEAR(box->worldCenterOfMass().y, centre.y, 1e-4f);
}

TEST(Rigidbody2D, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f});
  box->setGravityScale(0.0f);
  box->setInterpolation(RigidbodyInterpolation2D::Interpolate);
  box->setVelocity({1.0f, 0.0f});
  steps(engine, 2);    // at x = 0.04, previous 0.02
  engine.frame(0.01);  // no step; half a step in the accumulator
  EXPECT_NEAR(Time::physicsInterpolation(), 0.5f, 1e-3f);
  // Halfway between the two steps is 0.02 + 0.5 * 0.02 = 0.03. With interpolation off, the latest
  // step's 0.04 is returned unchanged.
  EXPECT_NEAR(box->interpolatedPosition().x, 0.03f, 1e-4f);
  box->setInterpolation(RigidbodyInterpolation2D::None);
  EXPECT_NEAR(box->interpolatedPosition().x, 0.04f, 1e-4f);
}

// Records where a transform stands while the frame is drawn.
class DrawProbe : public EngineSubsystem {
 public:
  explicit DrawProbe(Transform* t) : target(t) {}
  void draw() override { drawnX = target->position().x; }
  bool draws() const override { return true; }
  Transform* target;
  float drawnX = -1.0f;
};

TEST(Rigidbody2D, InterpolatingBodiesAreDrawnBetweenStepsAndKeepTheirTruePose) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f});
  box->setGravityScale(0.0f);
  box->setInterpolation(RigidbodyInterpolation2D::Interpolate);
  box->setVelocity({1.0f, 0.0f});
  steps(engine, 2);  // true pose x = 0.04, previous 0.02
  DrawProbe probe(box->transform());
  engine.addSubsystem(&probe);
  engine.frame(0.01);  // no step; half a step in the accumulator
  EXPECT_NEAR(probe.drawnX, 0.03f, 1e-4f);
  EXPECT_NEAR(box->transform()->position().x, 0.04f, 1e-4f);  // code never sees the display pose
  engine.frame(0.01);                                         // one step: x = 0.06, nothing left over
  // The second 0.01 completes a step and leaves a fraction of 0, so the older of the two poses,
  // 0.04, is drawn while the true one is already 0.06.
  EXPECT_NEAR(probe.drawnX, 0.04f, 1e-4f);
  EXPECT_NEAR(box->transform()->position().x, 0.06f, 1e-4f);
  // The probe is a local that dies before the engine does, so it is taken out while both still
  // exist.
  engine.removeSubsystem(&probe);
}

TEST(Rigidbody2D, DeactivatedObjectLeavesTheSimulation) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 10.0f});
  box->gameObject()->setActive(false);
  EXPECT_FALSE(box->simulated());
  steps(engine, 10);
  EXPECT_FLOAT_EQ(box->transform()->position().y, 10.0f);
  box->gameObject()->setActive(true);
  steps(engine, 10);
  EXPECT_LT(box->transform()->position().y, 10.0f);
}

TEST(Rigidbody2D, DestroyedBodyIsRemovedFromBox2D) {
  Engine engine;
  Rigidbody2D* box = makeBox({0.0f, 0.0f});
  const int before = PhysicsWorld::current().world().GetBodyCount();
  GameObject::destroy(box->gameObject());
  // The count is read after a full frame, so removal need not happen inside destroy() itself.
  engine.frame(0.02);
  EXPECT_EQ(PhysicsWorld::current().world().GetBodyCount(), before - 1);
}
