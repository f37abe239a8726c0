/*
 * Checks how box, circle, edge and polygon colliders turn into Box2D fixtures and which body those
 * fixtures belong to. The tests build a small scene inside a local Engine, change a collider
 * through its setters, and read the result back through fixtures(), overlapPoint() and the
 * touching queries. Shape changes are expected to show at once, while touching state is expected
 * to come from the last completed step. Outlines or scales that enclose no area must leave the
 * fixture list empty and log a warning.
 */
#include "engine/physics/collider2d.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "physics_test_scene.h"

using namespace physics_test;

TEST(Collider2D, EnableSwapTakesEffectBeforeTheNextStep) {
  Engine engine;
  makeGround(0.0f);
  // A body with a short and a slightly taller box; only one is enabled at a time.
  GameObject* o = GameObject::create("Body");
  // The short box has a half height of 0.5, so at y 0.5 its bottom lies exactly on the ground and
  // the body starts at rest.
  o->transform()->setPosition({0.0f, 0.5f, 0.0f});
  auto* body = o->addComponent<Rigidbody2D>();
  auto* shortBox = o->addComponent<BoxCollider2D>();
  shortBox->setSize({1.0f, 1.0f});
  auto* tallBox = o->addComponent<BoxCollider2D>();
  tallBox->setSize({1.0f, 1.2f});
  tallBox->setEnabled(false);
  steps(engine, 30);
  EXPECT_NEAR(o->transform()->position().y, 0.5f, 0.03f);
  EXPECT_TRUE(shortBox->isTouchingLayers());
  EXPECT_FALSE(tallBox->isTouchingLayers());
  EXPECT_TRUE(tallBox->fixtures().empty());  // a disabled collider is out of the broad phase

  // Swap in the taller box, 0.1 into the ground: in the very next step it touches
  // and pushes the body up.
  shortBox->setEnabled(false);
  // The tall box has a half height of 0.6, so with the centre near 0.5 its bottom is at about
  // -0.1.
  tallBox->setEnabled(true);
  const float before = o->transform()->position().y;
  steps(engine, 1);
  EXPECT_GT(o->transform()->position().y, before + 0.005f);
  EXPECT_TRUE(tallBox->isTouchingLayers());
  EXPECT_FALSE(shortBox->isTouchingLayers());
  EXPECT_TRUE(shortBox->fixtures().empty());
  EXPECT_EQ(tallBox->fixtures().size(), 1u);
  steps(engine, 60);
  // With the overlap resolved the body rests at the tall box's half height, 0.6.
  EXPECT_NEAR(o->transform()->position().y, 0.6f, 0.03f);
  EXPECT_TRUE(tallBox->isTouchingLayers());
  // The enabled area went from 1.0 to 1.2, yet the mass stays 1: it does not follow the size of
  // the shape.
  EXPECT_FLOAT_EQ(body->mass(), 1.0f);
}

TEST(Collider2D, DisabledColliderIsNotHitByQueriesOrCountedInTheCentreOfMass) {
  Engine engine;
  Rigidbody2D* body = makeBox({0.0f, 0.0f});
  body->setGravityScale(0.0f);
  auto* side = body->gameObject()->addComponent<BoxCollider2D>();
  side->setOffset({4.0f, 0.0f});
  // Two boxes of equal area centred at x 0 and x 4 balance at 2.
  EXPECT_NEAR(body->centerOfMass().x, 2.0f, 1e-4f);
  side->setEnabled(false);
  // No step runs in this test, so the centre of mass and the point query both have to follow the
  // enabled flag at once.
  EXPECT_NEAR(body->centerOfMass().x, 0.0f, 1e-4f);
  EXPECT_FALSE(side->overlapPoint({4.0f, 0.0f}));
  side->setEnabled(true);
  EXPECT_TRUE(side->overlapPoint({4.0f, 0.0f}));
}

TEST(Collider2D, IsTouchingLayersAndGetContactsUseTheLastStep) {
  Engine engine;
  EdgeCollider2D* ground = makeGround(0.0f, 9);
  Rigidbody2D* ball = makeBall({0.0f, 0.5f}, 0.5f);
  auto* sensorObject = GameObject::create("Sensor", ball->transform());
  auto* sensor = sensorObject->addComponent<CircleCollider2D>();
  // The sensor shares the ball's centre at y 0.5, so a radius of 0.6 reaches down to -0.1 and
  // overlaps the ground.
  sensor->setRadius(0.6f);
  sensor->setIsTrigger(true);
  EXPECT_FALSE(sensor->isTouchingLayers(LayerMask::of(9)));  // no step yet
  steps(engine, 5);
  EXPECT_TRUE(sensor->isTouchingLayers(LayerMask::of(9)));
  EXPECT_FALSE(sensor->isTouchingLayers(LayerMask::of(8)));
  EXPECT_TRUE(sensor->isTouching(ground));

  std::array<Collider2D*, 4> contacts{};
  // Only the ground: colliders of the same body never touch.
  EXPECT_EQ(sensor->getContacts(contacts), 1);
  EXPECT_EQ(contacts[0], ground);
  std::array<Collider2D*, 0> none{};
  // The count is limited by the buffer: the ground is still touching, but with no room to write it
  // the result is 0.
  EXPECT_EQ(sensor->getContacts(none), 0);
}

TEST(Collider2D, LoneColliderGetsAStaticBodyThatFollowsItsTransform) {
  Engine engine;
  EdgeCollider2D* ground = makeGround(0.0f);
  EXPECT_EQ(ground->attachedRigidbody(), nullptr);
  // The strip was built at y 0 in local space, so moving the transform puts it at -2. A ball of
  // radius 0.5 then rests at -1.5, which it can reach only if the static body moved too.
  ground->transform()->setPosition({0.0f, -2.0f, 0.0f});
  Rigidbody2D* ball = makeBall({0.0f, 1.0f});
  steps(engine, 100);
  EXPECT_NEAR(ball->transform()->position().y, -1.5f, 0.05f);
}

TEST(Collider2D, ColliderAddedBeforeItsBodyJoinsTheBody) {
  Engine engine;
  GameObject* o = GameObject::create("Late body");
  auto* box = o->addComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // The collider already exists when the body arrives, so it has to move over to it. The pointer
  // comparison below shows that its single fixture now hangs on the new body's Box2D body.
  auto* body = o->addComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), body);
  EXPECT_EQ(box->fixtures().size(), 1u);
  EXPECT_EQ(box->fixtures()[0]->GetBody(), body->body());
}

TEST(PolygonCollider2D, ConcaveOutlineIsCutIntoConvexPieces) {
  Engine engine;
  GameObject* o = GameObject::create("L");
  auto* poly = o->addComponent<PolygonCollider2D>();
  poly->setPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});  // an L
  // An L needs at least two convex pieces. The exact number depends on how the outline is cut, so
  // a lower bound is enough.
  EXPECT_GE(poly->fixtures().size(), 2u);
  EXPECT_TRUE(poly->overlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly->overlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->overlapPoint({1.5f, 1.5f}));  // the notch
}

TEST(PolygonCollider2D, DegenerateOutlinesGiveNoShapeAndAWarning) {
  Engine engine;
  Log::Capture capture;
  GameObject* o = GameObject::create("Flat");
  auto* poly = o->addComponent<PolygonCollider2D>();
  // Three points on one line enclose no area.
  poly->setPoints({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_TRUE(poly->fixtures().empty());
  // The edges from (0, 0) to (1, 1) and from (1, 0) to (0, 1) cross at (0.5, 0.5). The two loops
  // wind in opposite directions, so their signed areas cancel to zero.
  poly->setPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});  // a bow tie
  EXPECT_TRUE(poly->fixtures().empty());
  EXPECT_GE(capture.lines().size(), 2u);
  auto* edge = o->addComponent<EdgeCollider2D>();
  // One point cannot form a segment, so the edge collider has nothing to build.
  edge->setPoints({{1, 1}});
  EXPECT_TRUE(edge->fixtures().empty());
}

TEST(BoxCollider2D, BoxScaledFlatGivesNoShapeAndAWarning) {
  Engine engine;
  Log::Capture capture;
  GameObject* flat = GameObject::create("Flat");
  flat->transform()->setLocalScale({2, 0, 1});
  EXPECT_TRUE(flat->addComponent<BoxCollider2D>()->fixtures().empty());
  // Turned under a parent squashed to a line: both sides are long, the area is zero.
  GameObject* parent = GameObject::create("Squashed");
  parent->transform()->setLocalScale({1, 0, 1});
  GameObject* turned = GameObject::create("Turned");
  turned->transform()->setParent(parent->transform());
  // At 45 degrees the unit sides point along (0.7, 0.7) and (-0.7, 0.7). The parent's zero y scale
  // flattens them to (0.7, 0) and (-0.7, 0): neither is short, but they are parallel, so testing
  // side lengths alone would miss this case.
  turned->transform()->setLocalRotation(45);
  EXPECT_TRUE(turned->addComponent<BoxCollider2D>()->fixtures().empty());
  EXPECT_TRUE(capture.contains("BoxCollider2D on \"Flat\": scaled flat, no shape"));
  EXPECT_TRUE(capture.contains("BoxCollider2D on \"Turned\": scaled flat, no shape"));
  GameObject* thin = GameObject::create("Thin");
  // Thin is not flat: a y scale of 0.02 still leaves some area and must give a fixture.
  thin->transform()->setLocalScale({1, 0.02f, 1});
  EXPECT_EQ(thin->addComponent<BoxCollider2D>()->fixtures().size(), 1u);
}
