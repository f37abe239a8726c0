/*
 * Checks what the world reports to game code: enter, stay and exit callbacks, the contact data
 * they carry, and how layers, child colliders and destroyed objects affect touching pairs. A
 * Recorder on one or both objects writes down the callbacks, and the tests count its entries after
 * a number of fixed 0.02 second steps. Changes made between steps, such as a new layer or an
 * ignored pair, must be in force when the next step runs. Expected heights and step counts follow
 * from free fall and the shapes' half heights.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "physics_test_scene.h"

using namespace physics_test;

namespace {

// Records every physics callback with the step it arrived in.
class Recorder : public Behaviour {
 public:
  // An entry is the event, a space and the other object's name, such as "trigger enter Ball".
  // count() relies on the event coming first.
  std::vector<std::string> log;
  // Filled on enter only. The entries are copies, so they can be read after the callback, but the
  // objects they point to must still exist.
  std::vector<Collision2D> collisions;
  // Box2D locks its world during a step and does not allow bodies or fixtures to be created or
  // destroyed then. This turns true if a callback arrives in that state.
  bool calledDuringStepLock = false;

  void onTriggerEnter2D(Collider2D* other) override { note("trigger enter", other); }
  void onTriggerStay2D(Collider2D* other) override { note("trigger stay", other); }
  void onTriggerExit2D(Collider2D* other) override { note("trigger exit", other); }
  void onCollisionEnter2D(const Collision2D& c) override {
    collisions.push_back(c);
    note("collision enter", c.collider);
  }
  void onCollisionStay2D(const Collision2D& c) override { note("collision stay", c.collider); }
  void onCollisionExit2D(const Collision2D& c) override { note("collision exit", c.collider); }

  // Counts entries that start with the given text: rfind from position 0 can match nowhere but at
  // the start. A shorter text covers more, so "collision" counts enter, stay and exit together.
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& line : log) n += line.rfind(what, 0) == 0 ? 1 : 0;
    return n;
  }

 private:
  void note(const char* what, Collider2D* other) {
    if (PhysicsWorld::current().world().IsLocked()) calledDuringStepLock = true;
    log.push_back(std::string(what) + " " + (other ? other->gameObject()->name() : "null"));
  }
};

}  // namespace

TEST(PhysicsWorld, TriggerEnterStayExitArriveAfterTheStep) {
  Engine engine;
  GameObject* zone = GameObject::create("Zone");
  auto* box = zone->addComponent<BoxCollider2D>();
  box->setSize({2.0f, 2.0f});
  box->setIsTrigger(true);
  auto* zoneLog = zone->addComponent<Recorder>();

  Rigidbody2D* ball = makeBall({0.0f, 3.0f}, 0.25f);
  ball->setGravityScale(0.0f);
  auto* ballLog = ball->gameObject()->addComponent<Recorder>();
  ball->setVelocity({0.0f, -10.0f});  // 0.2 m per step

  // A local named steps would hide the steps() helper that the loops call.
  int steps_ = 0;
  // The zone's top is at y 1 and the ball's radius is 0.25, so they meet once the centre passes
  // 1.25. That is 1.75 m at 0.2 m per step, about 9 steps. The limit of 50 ends the loop if the
  // event never comes.
  while (zoneLog->count("trigger enter") == 0 && steps_ < 50) {
    steps(engine, 1);
    ++steps_;
  }
  ASSERT_EQ(zoneLog->count("trigger enter"), 1);
  EXPECT_EQ(zoneLog->log.back(), "trigger enter Ball");
  EXPECT_EQ(ballLog->log.back(), "trigger enter Zone");
  EXPECT_EQ(zoneLog->count("trigger stay"), 0);  // the entering step brings no stay

  steps(engine, 3);
  EXPECT_EQ(zoneLog->count("trigger stay"), 3);  // one per step while touching

  // The ball has left once its centre is below -1.25, about 22 steps from the start.
  while (zoneLog->count("trigger exit") == 0 && steps_ < 100) {
    steps(engine, 1);
    ++steps_;
  }
  EXPECT_EQ(zoneLog->count("trigger exit"), 1);
  EXPECT_EQ(ballLog->count("trigger exit"), 1);
  EXPECT_FALSE(zoneLog->calledDuringStepLock);
  // The prefix covers every collision event: a trigger pair must produce none of them.
  EXPECT_EQ(zoneLog->count("collision"), 0);
}

TEST(PhysicsWorld, CollisionEnterCarriesContactsNormalsAndTheOtherCollider) {
  Engine engine;
  EdgeCollider2D* ground = makeGround(0.0f);
  auto* groundLog = ground->gameObject()->addComponent<Recorder>();
  Rigidbody2D* ball = makeBall({0.0f, 2.0f}, 0.5f);
  auto* ballLog = ball->gameObject()->addComponent<Recorder>();
  // The ball falls 1.5 m in about 0.55 seconds, near step 28. The remaining steps are spent
  // resting, which provides the stay events counted below.
  steps(engine, 100);

  // The ball rests across the middle vertex of the strip: still one pair, one enter.
  ASSERT_EQ(ballLog->count("collision enter"), 1);
  EXPECT_EQ(groundLog->count("collision enter"), 1);
  const Collision2D& hit = ballLog->collisions.front();
  EXPECT_EQ(hit.collider, ground);
  EXPECT_EQ(hit.gameObject, ground->gameObject());
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The data is told from the receiver's side: collider and rigidbody belong to the object that
  // was hit, while otherRigidbody is the receiver's own body.
  EXPECT_EQ(hit.otherRigidbody, ball);
  ASSERT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // towards the ball
  EXPECT_GT(hit.relativeVelocity.y, 0.0f);             // the ground seen from the falling ball
  EXPECT_NEAR(groundLog->collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);  // towards the ground
  EXPECT_GT(ballLog->count("collision stay"), 10);
  EXPECT_EQ(ballLog->count("collision exit"), 0);
  EXPECT_EQ(PhysicsWorld::current().touchingPairCount(), 1u);
}

TEST(PhysicsWorld, CallbacksReachTheBodysObjectForAChildCollider) {
  Engine engine;
  makeGround(0.0f);
  GameObject* root = GameObject::create("Bike");
  root->transform()->setPosition({0.0f, 1.0f, 0.0f});
  auto* body = root->addComponent<Rigidbody2D>();
  auto* rootLog = root->addComponent<Recorder>();
  GameObject* part = GameObject::create("Wheel", root->transform());
  part->addComponent<CircleCollider2D>()->setRadius(0.3f);
  auto* partLog = part->addComponent<Recorder>();
  steps(engine, 60);
  // The child has no body of its own, so its circle belongs to the one on the parent.
  EXPECT_EQ(part->getComponent<CircleCollider2D>()->attachedRigidbody(), body);
  // One touch is reported on both objects, the one with the body and the one with the collider,
  // and once on each.
  EXPECT_EQ(rootLog->count("collision enter"), 1);
  EXPECT_EQ(partLog->count("collision enter"), 1);
}

TEST(PhysicsWorld, IgnoredLayerPairsPassThroughEachOther) {
  Engine engine;
  Physics2D::setLayerName(8, "Bike");
  Physics2D::setLayerName(9, "Ground");
  const int bike = Physics2D::nameToLayer("Bike");
  const int groundLayer = Physics2D::nameToLayer("Ground");
  ASSERT_EQ(bike, 8);
  ASSERT_EQ(groundLayer, 9);

  makeGround(0.0f, groundLayer);
  Rigidbody2D* passes = makeBox({0.0f, 2.0f}, {1.0f, 1.0f}, bike, "Passes");
  Rigidbody2D* lands = makeBox({5.0f, 2.0f}, {1.0f, 1.0f}, 0, "Lands");
  Physics2D::ignoreLayerCollision(bike, groundLayer);
  // The arguments are swapped on purpose: ignoring a pair must hold in both orders.
  EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(groundLayer, bike));
  EXPECT_FALSE(Physics2D::getLayerCollisionMask(bike).contains(groundLayer));
  steps(engine, 100);
  // Two seconds of free fall cover almost 20 m, so a box that was not stopped is far below -5.
  EXPECT_LT(passes->transform()->position().y, -5.0f);
  EXPECT_NEAR(lands->transform()->position().y, 0.5f, 0.05f);

  // Lifting the ignore lets a new pair touch again.
  Physics2D::ignoreLayerCollision(bike, groundLayer, false);
  // The box is deep under the strip by now, so it is put back above it and stopped before it falls
  // again.
  passes->setPosition({0.0f, 2.0f});
  passes->setVelocity({});
  steps(engine, 100);
  EXPECT_NEAR(passes->transform()->position().y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, LayerChangeOfAnObjectIsTakenOverBeforeTheNextStep) {
  Engine engine;
  makeGround(0.0f, 9);
  Rigidbody2D* box = makeBox({0.0f, 0.6f}, {1.0f, 1.0f}, 0);
  Physics2D::ignoreLayerCollision(8, 9);
  steps(engine, 20);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
  // The box is resting on the ground at this moment. The change must therefore end a pair that
  // already touches, not just keep new ones from forming.
  box->gameObject()->setLayer(8);
  steps(engine, 30);
  // In 0.6 seconds the box falls about 1.8 m, from 0.5 to roughly -1.3.
  EXPECT_LT(box->transform()->position().y, 0.0f);
}

TEST(PhysicsWorld, DestroyingAColliderEndsItsPairsWithoutCrashing) {
  Engine engine;
  EdgeCollider2D* ground = makeGround(0.0f);
  Rigidbody2D* ball = makeBall({0.0f, 0.6f});
  auto* ballLog = ball->gameObject()->addComponent<Recorder>();
  steps(engine, 20);
  ASSERT_EQ(PhysicsWorld::current().touchingPairCount(), 1u);
  // The ground goes away while the ball rests on it, so the touching pair loses one of its
  // colliders between steps.
  GameObject::destroy(ground->gameObject());
  steps(engine, 5);
  EXPECT_EQ(PhysicsWorld::current().touchingPairCount(), 0u);
  // The ball rested at its radius, 0.5. Anything lower shows that it is no longer held up.
  EXPECT_LT(ball->transform()->position().y, 0.5f);
  EXPECT_EQ(ballLog->count("collision enter"), 1);
}
