/*
 * Tests a trigger circle that reports whether it touches ground on chosen layers. A test builds a
 * block and a sensor that overlap from the start, then runs frames so that physics can deliver the
 * contacts before the flags are read. Touching is a lasting state, whereas the change flag has to
 * be caught on the frame it appears.
 */
#include "game/riding/ground_touch_trigger.h"

#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "tests/game/riding/riding_test_support.h"

namespace {
constexpr int kGroundLayer = 9;
constexpr int kOtherLayer = 12;

class GroundTouchTriggerTest : public RidingEngineTest {
 protected:
  GameObject* block(const char* name, int layer, bool trigger) {
    GameObject* o = GameObject::create(name);
    o->setLayer(layer);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({4.0f, 1.0f});
    box->setIsTrigger(trigger);
    return o;
  }
  GroundTouchTrigger* sensor(LayerMask layers) {
    GameObject* o = GameObject::create("Sensor");
    // The block's top is at 0.5 and the circle reaches down to 0.6 - 0.3 = 0.3, so they overlap by
    // 0.2 without anything having to fall.
    o->transform()->setPosition({0.0f, 0.6f, 0.0f});
    auto* body = o->addComponent<Rigidbody2D>();
    body->setGravityScale(0.0f);  // Box2D only makes contacts with a dynamic body
    auto* circle = o->addComponent<CircleCollider2D>();
    circle->setRadius(0.3f);
    circle->setIsTrigger(true);
    auto* trigger = o->addComponent<GroundTouchTrigger>();
    trigger->GroundLayers = layers;
    return trigger;
  }
};

TEST_F(GroundTouchTriggerTest, TouchesColliderOnItsLayers) {
  block("Ground", kGroundLayer, false);
  GroundTouchTrigger* t = sensor(LayerMask::of(kGroundLayer));
  // The collider reference is already set before a frame has run.
  EXPECT_EQ(t->Collider.get(), t->getComponent<Collider2D>());
  engine.runFrames(6);
  EXPECT_TRUE(t->IsTouching);
  // Six frames are enough for the first touch to be old news: the state stays true while the
  // change flag has dropped again.
  EXPECT_FALSE(t->HasChanged);
  EXPECT_TRUE(t->lastIsTouchingState);
  EXPECT_GT(t->lastChangeTime, 0.0f);
}

TEST_F(GroundTouchTriggerTest, IgnoresOtherLayers) {
  block("Other", kOtherLayer, false);
  GroundTouchTrigger* t = sensor(LayerMask::of(kGroundLayer));
  engine.runFrames(3);
  EXPECT_FALSE(t->IsTouching);
}

TEST_F(GroundTouchTriggerTest, DefaultLayerInTheMaskCountsAnySolidColliderButNoTrigger) {
  const int defaultLayer = Physics2D::nameToLayer("Default");
  struct Case {
    bool trigger;
    bool touching;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    // Removes the previous case's sensor and block, so that only this case's pair can make
    // contact.
    Engine::current().clear();
    // The block's layer is not in the mask, so a touch here can come only from the special
    // treatment of the default layer.
    GameObject* other = block("Other", kOtherLayer, c.trigger);
    GroundTouchTrigger* t = sensor(LayerMask::of(defaultLayer));
    engine.runFrames(3);
    EXPECT_EQ(t->IsTouching, c.touching) << "trigger: " << c.trigger;
    GameObject::destroy(other);
  }
}

TEST_F(GroundTouchTriggerTest, ReportsChangesWithTheirTime) {
  GameObject* ground = block("Ground", kGroundLayer, false);
  GroundTouchTrigger* t = sensor(LayerMask::of(kGroundLayer));
  engine.runFrames(3);
  ASSERT_TRUE(t->IsTouching);
  ground->transform()->setPosition({0.0f, -5.0f, 0.0f});
  bool sawChange = false;
  // The contact may take a few frames to end, so the flag is polled frame by frame. Stopping at
  // the first change also keeps the elapsed time below near zero.
  for (int i = 0; i < 4 && !sawChange; ++i) {
    engine.runFrames(1);
    sawChange = t->HasChanged;
  }
  EXPECT_TRUE(sawChange);
  EXPECT_FALSE(t->IsTouching);
  EXPECT_NEAR(t->TimeSinceLastChange(), 0.0f, 0.05f);
}
}  // namespace
