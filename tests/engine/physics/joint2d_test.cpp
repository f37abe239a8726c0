/*
 * Runs wheel, distance, hinge and spring joints through real steps and compares the resulting
 * motion with simple mechanics. It also follows the life of the Box2D joint behind a component:
 * made once a body is there, removed on disable, kept while live settings change, and made again
 * after a structural change or the loss of the connected body. The raw joint pointer and the
 * world's joint count tell these cases apart. Most scenes hang a small box from a static one, so
 * the expected height is the anchor's height less the joint length.
 */
#include "engine/physics/joint2d.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "physics_test_scene.h"

using namespace physics_test;

namespace {
// A frame box with one wheel hung under it on a wheel joint, resting on the ground.
struct OneWheeler {
  Rigidbody2D* frame = nullptr;
  Rigidbody2D* wheel = nullptr;
  WheelJoint2D* joint = nullptr;
};

// Builds the frame at y 1.5 and the wheel at y 0.5, leaving 0.4 between the frame's underside at
// 1.4 and the wheel's top at 1.0. The caller must have made an Engine first, and the ground too if
// the wheel is to stand on something.
OneWheeler makeOneWheeler() {
  OneWheeler w;
  w.frame = makeBox({0.0f, 1.5f}, {1.0f, 0.2f}, 0, "Frame");
  // The motor's torque also acts on the frame in the opposite direction. With rotation frozen the
  // frame stays upright instead of turning about the axle.
  w.frame->setFreezeRotation(true);
  w.wheel = makeBall({0.0f, 0.5f}, 0.5f, 0, "Wheel");
  w.joint = w.frame->gameObject()->addComponent<WheelJoint2D>();
  w.joint->setConnectedBody(w.wheel);
  // The anchor is local to the frame: 1.5 - 1.0 = 0.5, which is the wheel's centre.
  w.joint->setAnchor({0.0f, -1.0f});
  return w;
}
}  // namespace

TEST(WheelJoint2D, NegativeMotorSpeedTurnsTheWheelClockwiseAndDrivesForward) {
  Engine engine;
  makeGround(0.0f);
  OneWheeler w = makeOneWheeler();
  w.joint->setUseMotor(true);
  w.joint->setMotor({-360.0f, 1000.0f});
  steps(engine, 100);
  EXPECT_LT(w.wheel->angularVelocity(), -300.0f);  // clockwise, degrees per second
  // At 360 degrees per second a wheel of radius 0.5 rolls about 3.1 m each second. The run lasts 2
  // seconds, so 1 m leaves ample room for starting up and slipping.
  EXPECT_GT(w.frame->transform()->position().x, 1.0f);
  EXPECT_NEAR(w.joint->jointSpeed(), -360.0f, 5.0f);

  // The opposite sign rolls back.
  w.joint->setMotor({360.0f, 1000.0f});
  const float x = w.frame->transform()->position().x;
  steps(engine, 100);
  EXPECT_LT(w.frame->transform()->position().x, x);
}

TEST(WheelJoint2D, SuspensionSpringCarriesTheFrame) {
  Engine engine;
  makeGround(0.0f);
  OneWheeler w = makeOneWheeler();
  w.joint->setSuspension({0.7f, 4.0f, 90.0f});
  steps(engine, 150);
  // Resting: the frame sits on the spring, compressed by its weight, not on the wheel.
  // The wheel's anchor is then above the frame's (positive translation along the axis).
  EXPECT_GT(w.frame->transform()->position().y, 1.0f);
  // With the wheel's centre at 0.5 the frame stands at 1.5 minus the translation. The frame
  // staying above 1.0 and the translation staying under 0.5 are therefore the same limit seen from
  // two sides.
  EXPECT_GT(w.joint->jointTranslation(), 0.01f);
  EXPECT_LT(w.joint->jointTranslation(), 0.5f);
}

TEST(Joint2D, DisableRemovesTheJointAtOnceAndEnableRestoresItBeforeTheNextStep) {
  Engine engine;
  Rigidbody2D* anchor = makeBox({0.0f, 5.0f});
  anchor->setBodyType(RigidbodyType2D::Static);
  Rigidbody2D* bob = makeBox({0.0f, 3.0f}, {0.2f, 0.2f});
  auto* rope = bob->gameObject()->addComponent<DistanceJoint2D>();
  rope->setConnectedBody(anchor);
  steps(engine, 30);
  ASSERT_TRUE(rope->isLive());
  // The length was taken from the placement of the bodies: 5 - 3 = 2.
  EXPECT_NEAR(rope->distance(), 2.0f, 1e-4f);  // auto-configured
  EXPECT_NEAR(bob->transform()->position().y, 3.0f, 0.02f);

  rope->setEnabled(false);
  // Removal is checked before another step has run.
  EXPECT_FALSE(rope->isLive());
  steps(engine, 10);
  // Ten steps are 0.2 seconds of free fall, a drop of about 0.2, so the bob is near 2.8.
  EXPECT_LT(bob->transform()->position().y, 2.9f);  // falling

  // Put the bob back at the rope's length and stop it. Otherwise the restored joint would meet a
  // bob that is too low and already falling, and the height check below would measure that
  // recovery.
  bob->setPosition({0.0f, 3.0f});
  bob->setVelocity({});
  rope->setEnabled(true);
  // Takes over the pending enable without advancing time, so the joint can be seen live before a
  // step runs.
  Physics2D::syncTransforms();
  EXPECT_TRUE(rope->isLive());
  steps(engine, 30);
  EXPECT_NEAR(bob->transform()->position().y, 3.0f, 0.02f);
}

TEST(Joint2D, Box2DJointIsMadeAgainOnlyWhenAStructuralValueChanges) {
  Engine engine;
  Rigidbody2D* a = makeBox({0.0f, 0.0f});
  Rigidbody2D* b = makeBox({2.0f, 0.0f});
  auto* hinge = a->gameObject()->addComponent<HingeJoint2D>();
  hinge->setConnectedBody(b);
  hinge->setAnchor({1.0f, 0.0f});
  steps(engine, 1);
  // A borrowed pointer, kept to compare identity while the joint is expected to survive.
  b2Joint* first = hinge->joint();
  ASSERT_NE(first, nullptr);

  hinge->setAnchor({1.0f, 0.0f});  // same value
  hinge->setConnectedBody(b);      // same body
  hinge->setUseMotor(true);        // a live setting
  hinge->setMotor({90.0f, 50.0f});
  hinge->setUseLimits(true);
  hinge->setLimits({-30.0f, 30.0f});
  steps(engine, 1);
  EXPECT_EQ(hinge->joint(), first);
  // The cast holds because a hinge is backed by a Box2D revolute joint. Reading the flags there
  // shows that the settings reached the joint and not just the component.
  EXPECT_TRUE(static_cast<b2RevoluteJoint*>(first)->IsMotorEnabled());
  EXPECT_TRUE(static_cast<b2RevoluteJoint*>(first)->IsLimitEnabled());

  hinge->setConnectedAnchor({-0.5f, 0.0f});  // a new anchor
  steps(engine, 1);
  // Box2D may hand the freed memory to the replacement, so an unequal address would not be a
  // reliable test. The joint count of 1 below shows that the old joint did not stay behind.
  EXPECT_NE(hinge->joint(), nullptr);
  EXPECT_FALSE(hinge->autoConfigureConnectedAnchor());
  EXPECT_EQ(PhysicsWorld::current().world().GetJointCount(), 1);
}

TEST(Joint2D, DistanceChangesApplyToTheLiveJoint) {
  Engine engine;
  Rigidbody2D* anchor = makeBox({0.0f, 5.0f});
  anchor->setBodyType(RigidbodyType2D::Static);
  Rigidbody2D* bob = makeBox({0.0f, 4.0f}, {0.2f, 0.2f});
  auto* rod = bob->gameObject()->addComponent<DistanceJoint2D>();
  rod->setConnectedBody(anchor);
  steps(engine, 1);
  b2Joint* live = rod->joint();
  // The automatic length was 5 - 4 = 1. Setting 2 by hand switches the automatic mode off and lets
  // the bob sink from 4 to 3, on the same Box2D joint.
  rod->setDistance(2.0f);
  EXPECT_FALSE(rod->autoConfigureDistance());
  steps(engine, 100);
  EXPECT_EQ(rod->joint(), live);
  EXPECT_NEAR(bob->transform()->position().y, 3.0f, 0.05f);
}

TEST(SpringJoint2D, HangsAtItsRestLengthPlusTheStretchOfItsLoad) {
  Engine engine;
  Rigidbody2D* anchor = makeBox({0.0f, 5.0f});
  anchor->setBodyType(RigidbodyType2D::Static);
  Rigidbody2D* bob = makeBox({0.0f, 4.0f}, {0.2f, 0.2f});
  auto* spring = bob->gameObject()->addComponent<SpringJoint2D>();
  spring->setConnectedBody(anchor);
  spring->setDistance(1.0f);
  spring->setFrequency(2.0f);
  // A damping ratio of 1 is critical damping, so the bob settles without swinging well within the
  // 6 simulated seconds.
  spring->setDampingRatio(1.0f);
  steps(engine, 300);
  // k = m (2 pi f)^2, stretch = m g / k = g / (2 pi f)^2.
  const float stretch = 9.81f / ((2.0f * kPi * 2.0f) * (2.0f * kPi * 2.0f));
  // For 2 Hz the stretch is 9.81 / 157.9, about 0.062, so the bob hangs near 3.938: the anchor at
  // 5, less the rest length of 1, less the stretch.
  EXPECT_NEAR(bob->transform()->position().y, 4.0f - stretch, 0.01f);
}

TEST(Joint2D, JointWithoutABodyWarnsAndStaysInactive) {
  Engine engine;
  Log::Capture capture;
  GameObject* o = GameObject::create("Loose");
  auto* hinge = o->addComponent<HingeJoint2D>();
  steps(engine, 2);
  EXPECT_FALSE(hinge->isLive());
  // Two steps give one line: the warning is not repeated while the joint stays without a body.
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(Joint2D, DestroyingTheConnectedBodyLeavesNoDanglingJoint) {
  Engine engine;
  Rigidbody2D* a = makeBox({0.0f, 0.0f});
  Rigidbody2D* b = makeBox({2.0f, 0.0f});
  auto* hinge = a->gameObject()->addComponent<HingeJoint2D>();
  hinge->setConnectedBody(b);
  steps(engine, 1);
  GameObject::destroy(b->gameObject());
  steps(engine, 3);
  // The component must not keep pointing at the destroyed body. A null connected body means the
  // joint is tied to the world.
  EXPECT_EQ(hinge->connectedBody(), nullptr);
  // Box2D dropped the joint with the body; it is made again towards the world.
  EXPECT_TRUE(hinge->isLive());
  EXPECT_EQ(PhysicsWorld::current().world().GetJointCount(), 1);
}
