/*
 * Checks ray casts against small scenes, and the layer names, masks and other settings of
 * Physics2D. Every test makes an Engine first, because the scene helpers and the static Physics2D
 * calls work on the current one. Settings changed by a test are not put back: they go with its
 * Engine, which the last test checks. No frame is run, so colliders must be visible to a cast as
 * soon as they are created, and bodies that are not static stay where they were placed.
 */
#include "engine/physics/physics2d.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/physics/physics_world.h"
#include "physics_test_scene.h"
#include "tests/engine/core/contract_breaks.h"

using namespace physics_test;

namespace {
// Two different layers, so a mask of one must leave out shapes on the other.
constexpr int kGround = 9;
constexpr int kBike = 8;
}  // namespace

TEST(Physics2D, RaycastWritesNearestHitsOnTheMaskIntoTheCallersBuffer) {
  Engine engine;
  EdgeCollider2D* ground = makeGround(0.0f, kGround);
  Rigidbody2D* high = makeBox({0.0f, 5.0f}, {1.0f, 1.0f}, kBike, "High");
  high->setBodyType(RigidbodyType2D::Static);
  Rigidbody2D* low = makeBox({0.0f, 2.0f}, {1.0f, 1.0f}, 0, "Low");
  low->setBodyType(RigidbodyType2D::Static);

  std::array<RaycastHit2D, 4> hits{};
  // The ray runs from y = 10 to y = -10. It meets the top of High at 5 + 0.5 = 5.5, the top of Low
  // at 2.5 and the ground at 0, so three of the four slots are filled, nearest first. The first
  // distance is 10 - 5.5 = 4.5, and its fraction is that over the length of 20, or 0.225.
  const int all = Physics2D::raycast({0.0f, 10.0f}, {0.0f, -1.0f}, hits, 20.0f);
  ASSERT_EQ(all, 3);
  EXPECT_EQ(hits[0].rigidbody, high);
  EXPECT_EQ(hits[1].rigidbody, low);
  EXPECT_EQ(hits[2].collider, ground);
  EXPECT_NEAR(hits[0].distance, 4.5f, 0.02f);
  EXPECT_NEAR(hits[0].fraction, 4.5f / 20.0f, 0.001f);
  EXPECT_NEAR(hits[0].point.y, 5.5f, 0.02f);
  EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-4f);

  std::array<RaycastHit2D, 1> one{};
  // The direction has length 2, yet the distance must still come out as 10: only its heading
  // counts, and distances are in world units.
  ASSERT_EQ(Physics2D::raycast({0.0f, 10.0f}, {0.0f, -2.0f}, one, 20.0f, LayerMask::of(kGround)), 1);
  EXPECT_EQ(one[0].collider, ground);
  EXPECT_NEAR(one[0].distance, 10.0f, 0.02f);

  // Too short, or a mask with nothing on it.
  EXPECT_EQ(Physics2D::raycast({0.0f, 10.0f}, {0.0f, -1.0f}, one, 3.0f), 0);
  EXPECT_EQ(Physics2D::raycast({0.0f, 10.0f}, {0.0f, -1.0f}, one, 20.0f, LayerMask::of(3)), 0);
  // The form without a buffer returns the hit itself, which converts to false on a miss. A length
  // of 3 ends at y = 7, above the highest box.
  EXPECT_FALSE(Physics2D::raycast({0.0f, 10.0f}, {0.0f, -1.0f}, 3.0f));
  // An empty buffer or no direction gives nothing.
  EXPECT_EQ(Physics2D::raycast({0.0f, 10.0f}, {0.0f, -1.0f}, std::span<RaycastHit2D>{}), 0);
  EXPECT_EQ(Physics2D::raycast({0.0f, 10.0f}, {0.0f, 0.0f}, one), 0);
}

TEST(Physics2D, RaycastSkipsDisabledCollidersAndOptionallyTriggers) {
  Engine engine;
  EdgeCollider2D* ground = makeGround(0.0f);
  GameObject* zone = GameObject::create("Zone");
  zone->transform()->setPosition({0.0f, 3.0f, 0.0f});
  auto* trigger = zone->addComponent<BoxCollider2D>();
  trigger->setIsTrigger(true);

  // Triggers are hit unless switched off, and the zone at y = 3 lies in front of the ground.
  EXPECT_EQ(Physics2D::raycast({0.0f, 10.0f}, {0.0f, -1.0f}).collider, trigger);
  Physics2D::setQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::raycast({0.0f, 10.0f}, {0.0f, -1.0f}).collider, ground);
  // Triggers are still skipped from the call above, so with the ground disabled nothing is left to
  // hit.
  ground->setEnabled(false);
  EXPECT_FALSE(Physics2D::raycast({0.0f, 10.0f}, {0.0f, -1.0f}));
}

TEST(Physics2D, RayStartingInsideAColliderHitsItAtTheOrigin) {
  Engine engine;
  makeGround(0.0f);
  Rigidbody2D* torso = makeBox({0.0f, 2.0f});
  // The box spans y = 1.5 to 2.5, so the ray starts inside it.
  RaycastHit2D hit = Physics2D::raycast({0.0f, 2.0f}, {0.0f, -1.0f}, 200.0f);
  EXPECT_EQ(hit.rigidbody, torso);
  EXPECT_FLOAT_EQ(hit.fraction, 0.0f);
  Physics2D::setQueriesStartInColliders(false);
  hit = Physics2D::raycast({0.0f, 2.0f}, {0.0f, -1.0f}, 200.0f);
  // The box is passed by altogether, its far side included. The hit is on the ground, which has no
  // Rigidbody2D, hence the null.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
}

TEST(Physics2D, RayStartingInsideAColliderListsItFirstAmongAllItsHits) {
  Engine engine;
  EdgeCollider2D* ground = makeGround(0.0f, kGround);
  Rigidbody2D* torso = makeBox({0.0f, 2.0f}, {1.0f, 1.0f}, kBike, "Torso");
  Rigidbody2D* below = makeBox({0.0f, 1.0f}, {0.5f, 0.2f}, kBike, "Below");
  // Below spans y = 0.9 to 1.1, clear of Torso's lower side at 1.5, so the expected order is Torso
  // at distance 0, Below at 0.9 and the ground at 2.
  below->setBodyType(RigidbodyType2D::Static);
  std::array<RaycastHit2D, 4> hits{};
  ASSERT_EQ(Physics2D::raycast({0.0f, 2.0f}, {0.0f, -1.0f}, hits, 10.0f), 3);
  EXPECT_EQ(hits[0].rigidbody, torso);
  EXPECT_FLOAT_EQ(hits[0].fraction, 0.0f);
  EXPECT_EQ(hits[0].point, Vec2(0.0f, 2.0f));
  // A start inside has no surface to take a normal from; the expected one points back against the
  // ray.
  EXPECT_EQ(hits[0].normal, Vec2(0.0f, 1.0f));
  EXPECT_EQ(hits[1].rigidbody, below);
  EXPECT_EQ(hits[2].collider, ground);
  // Off the mask, the collider holding the start is passed by like any other.
  ASSERT_EQ(Physics2D::raycast({0.0f, 2.0f}, {0.0f, -1.0f}, hits, 10.0f, LayerMask::of(kGround)), 1);
  EXPECT_EQ(hits[0].collider, ground);
  EXPECT_NEAR(hits[0].distance, 2.0f, 0.02f);
}

TEST(Physics2D, RaycastHitsAnyTellsWhetherRaycastFindsAHit) {
  Engine engine;
  makeGround(0.0f, kGround);
  Rigidbody2D* box = makeBox({0.0f, 2.0f}, {1.0f, 1.0f}, kBike, "Box");
  box->setBodyType(RigidbodyType2D::Static);
  GameObject* zone = GameObject::create("Zone");
  zone->transform()->setPosition({3.0f, 4.0f, 0.0f});
  zone->addComponent<BoxCollider2D>()->setIsTrigger(true);
  struct Case {
    Vec2 origin;
    Vec2 direction;
    float distance;
    LayerMask mask;
  };
  const LayerMask masks[] = {LayerMask::all(), LayerMask::of(kGround), LayerMask::of(kBike), LayerMask::of(3)};
  std::vector<Case> cases;
  for (LayerMask mask : masks) {
    // Steps of 0.5 are exact in a float, so x = 4 is reached. The columns at x = -0.5 and 0.5 run
    // along the sides of the box, where the two queries could most easily disagree.
    for (float x = -2.0f; x <= 4.0f; x += 0.5f) {
      // From y = 5 these lengths end at the start, at the trigger's centre height of 4, just past
      // the box's top (2.4 against 2.5), inside the box at 1.8, and far below the ground.
      for (float distance : {0.0f, 1.0f, 2.6f, 3.2f, 20.0f}) {
        cases.push_back({{x, 5.0f}, {0.0f, -1.0f}, distance, mask});  // down past the box, trigger, ground
        cases.push_back({{x, 2.0f}, {0.0f, -3.0f}, distance, mask});  // from inside the box at x = 0
        cases.push_back({{x, 2.0f}, {1.0f, 0.0f}, distance, mask});   // along, through the box
      }
    }
  }
  cases.push_back({{0.0f, 5.0f}, {0.0f, 0.0f}, 20.0f, LayerMask::all()});  // no direction
  for (bool startInside : {true, false}) {
    for (bool triggers : {true, false}) {
      // Both settings are set on each pass, so no pass depends on what the one before left.
      Physics2D::setQueriesStartInColliders(startInside);
      Physics2D::setQueriesHitTriggers(triggers);
      for (const Case& c : cases) {
        std::array<RaycastHit2D, 1> hit{};
        // One slot is enough, since only whether the count is above zero matters.
        const bool found = Physics2D::raycast(c.origin, c.direction, hit, c.distance, c.mask) > 0;
        EXPECT_EQ(Physics2D::raycastHitsAny(c.origin, c.direction, c.distance, c.mask), found)
            << "from " << c.origin.x << "," << c.origin.y << " along " << c.direction.x << "," << c.direction.y
            << " for " << c.distance << " on " << c.mask.value << (startInside ? " starting inside" : "")
            << (triggers ? " with triggers" : "");
      }
    }
  }
}

TEST(Physics2D, LayerNamesAndMasks) {
  Engine engine;
  EXPECT_EQ(Physics2D::nameToLayer("Default"), 0);
  EXPECT_EQ(Physics2D::nameToLayer("UI"), 5);
  EXPECT_EQ(Physics2D::nameToLayer("Bike"), -1);
  EXPECT_EQ(Physics2D::nameToLayer(""), -1);
  Physics2D::setLayerName(8, "Bike");
  EXPECT_EQ(Physics2D::nameToLayer("Bike"), 8);
  EXPECT_EQ(Physics2D::layerToName(8), "Bike");
  // An unknown name adds no bit and does not spoil the rest: 1 + 256 = 257.
  EXPECT_EQ(Physics2D::getMask({"Default", "Bike", "Nope"}).value, (1 << 0) | (1 << 8));
  {
    ContractBreaks breaks;  // a layer outside 0..31 is refused
    EXPECT_EQ(Physics2D::layerToName(40), "");
    Physics2D::setLayerName(32, "Out of range");
    // One report from the lookup of layer 40 and one from naming layer 32, the first number past
    // the range.
    EXPECT_EQ(breaks.take().size(), 2u);
  }
  EXPECT_EQ(Physics2D::nameToLayer("Out of range"), -1);
  EXPECT_TRUE(LayerMask::all().contains(31));
  EXPECT_FALSE(LayerMask::of(40).contains(40));
}

TEST(Physics2D, EachEngineStartsWithTheDefaultSettings) {
  {
    Engine engine;
    Physics2D::setLayerName(8, "Bike");
    Physics2D::ignoreLayerCollision(8, 9);
    Physics2D::setGravity({0.0f, -1.0f});
  }
  // Made only after the first Engine is gone, so any of its three changes still seen here would
  // have leaked through shared state.
  Engine engine;
  EXPECT_EQ(Physics2D::nameToLayer("Bike"), -1);
  EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(8, 9));
  EXPECT_FLOAT_EQ(Physics2D::gravity().y, -9.81f);
}
