/*
 * Checks how local position, rotation and scale combine through parent chains, how world values
 * follow changes made higher up, and what reparenting keeps or rewrites. Angles are in degrees.
 * The tests work on small hierarchies with expected values that can be worked out by hand, and
 * they create an Engine before the first object.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

// The tolerance is absolute, so it suits the small coordinates used here; in the thousands,
// neighbouring floats are already about 1e-4 apart.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldValuesComposeThroughParents) {
  Engine engine;
  GameObject* parent = GameObject::create("parent");
  parent->transform()->setLocalPosition({10, 0, 0});
  parent->transform()->setLocalRotation(90);
  parent->transform()->setLocalScale({2, 2, 1});
  GameObject* child = GameObject::create("child", parent->transform());
  child->transform()->setLocalPosition({1, 0, 0});
  child->transform()->setLocalRotation(45);

  // The parent scales (1, 0) to (2, 0), turns it by 90 degrees to (0, 2) and adds its position,
  // which gives (10, 2).
  expectNear(child->transform()->position(), {10, 2, 0});
  EXPECT_NEAR(child->transform()->rotation(), 135.0f, 1e-4f);
  // The total angle is 90 + 45 = 135 degrees and the scale is 2, so a unit x step adds 2 *
  // cos(135) = -1.41421 and 2 * sin(135) = 1.41421.
  expectNear(child->transform()->transformPoint({1, 0, 0}), Vec3(10, 2, 0) + Vec3(-1.41421f, 1.41421f, 0));
  expectNear(child->transform()->inverseTransformPoint(child->transform()->transformPoint({3, -2, 0})), {3, -2, 0});
  // A direction is turned but not scaled, so its length stays 1; transformVector below does apply
  // the scale of 2.
  expectNear(child->transform()->transformDirection({1, 0, 0}), {-0.70711f, 0.70711f, 0});
  expectNear(parent->transform()->transformVector({1, 0, 0}), {0, 2, 0});
  EXPECT_NEAR(child->transform()->right().x, -0.70711f, 1e-4f);

  child->transform()->setPosition({0, 0, 0});
  expectNear(child->transform()->position(), {0, 0, 0});
  child->transform()->setRotation(-30);
  // World angles are reported wrapped: -30 reads back as 330.
  EXPECT_NEAR(child->transform()->rotation(), 330.0f, 1e-4f);
}

TEST(TransformTest, ManyPointsMapExactlyAsOneAtATime) {
  Engine engine;
  GameObject* parent = GameObject::create("parent");
  parent->transform()->setLocalPosition({4, -3, 7});
  parent->transform()->setLocalRotation(30);
  // Uneven scales with a negative y make swapped axes or lost signs show up in the result.
  parent->transform()->setLocalScale({1.5f, -2, 0.5f});
  GameObject* child = GameObject::create("child", parent->transform());
  child->transform()->setLocalPosition({1, 2, -4});
  child->transform()->setLocalRotation(-75);
  const Vec2 local[] = {{0, 0}, {1, 0}, {-2.5f, 3.25f}, {1e4f, -1e-3f}};
  Vec3 world[4];
  child->transform()->transformPoints(local, world);
  for (int i = 0; i < 4; ++i) {
    const Vec3 one = child->transform()->transformPoint(local[i]);
    // Exact equality is intended: the bulk call must give the same floats as single calls, not
    // merely close ones.
    EXPECT_EQ(world[i].x, one.x) << i;
    EXPECT_EQ(world[i].y, one.y) << i;
    EXPECT_EQ(world[i].z, one.z) << i;
  }
}

TEST(TransformTest, CachedWorldValuesFollowEveryChangeUpTheChain) {
  Engine engine;
  GameObject* root = GameObject::create("root");
  GameObject* mid = GameObject::create("mid", root->transform());
  GameObject* leaf = GameObject::create("leaf", mid->transform());
  leaf->transform()->setLocalPosition({1, 0, 0});
  expectNear(leaf->transform()->position(), {1, 0, 0});  // cached now

  root->transform()->setLocalPosition({0, 5, 0});
  expectNear(leaf->transform()->position(), {1, 5, 0});
  mid->transform()->setLocalRotation(90);
  // The quarter turn of mid moves leaf from (1, 0) to (0, 1), and root adds 5.
  expectNear(leaf->transform()->position(), {0, 6, 0});
  root->transform()->setLocalScale({2, 2, 1});
  // The root's scale doubles the offset (0, 1) to (0, 2) but not the root's own position, so y is
  // 5 + 2 = 7.
  expectNear(leaf->transform()->position(), {0, 7, 0});
  EXPECT_NEAR(leaf->transform()->lossyScale().x, 2.0f, 1e-5f);

  GameObject* other = GameObject::create("other");
  other->transform()->setLocalPosition({-10, 0, 0});
  leaf->transform()->setParent(other->transform(), false);  // local kept: world follows the new parent
  expectNear(leaf->transform()->position(), {-9, 0, 0});
  EXPECT_NEAR(leaf->transform()->rotation(), 0.0f, 1e-4f);
  GameObject::destroy(other);
  engine.frame(0.02);
}

TEST(TransformTest, ReparentKeepsWorldPoseAndRefusesCycles) {
  Engine engine;
  GameObject* a = GameObject::create("a");
  a->transform()->setLocalPosition({5, 5, 0});
  a->transform()->setLocalRotation(30);
  GameObject* b = GameObject::create("b");
  b->transform()->setLocalPosition({1, 2, 0});
  // Without the second argument the world pose is kept, so b's local values are rewritten to
  // cancel a's offset and 30 degree turn.
  b->transform()->setParent(a->transform());
  expectNear(b->transform()->position(), {1, 2, 0});
  EXPECT_NEAR(b->transform()->rotation(), 0.0f, 1e-3f);
  a->transform()->setParent(b->transform());  // would be a cycle
  EXPECT_EQ(a->transform()->parent(), nullptr);
  b->transform()->setParent(nullptr, false);
  // The local values were kept, and with no parent left they are the world values too.
  expectNear(b->transform()->position(), b->transform()->localPosition());
}

}  // namespace
