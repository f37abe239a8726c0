#include "engine/physics/physics2d.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/contract.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace {
constexpr std::size_t kMaxRayHits = 64;

// The built-in names, for look-ups made before any Engine exists.
int builtInLayer(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, int>, 5> names{
      {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}}};
  for (const auto& [n, layer] : names) {
    if (n == name) return layer;
  }
  return -1;
}

PhysicsWorld* worldIfAny() { return Engine::exists() ? &PhysicsWorld::current() : nullptr; }
// The world, for calls that change it or need its settings: they need an Engine.
PhysicsWorld* requiredWorld() { return ENGINE_EXPECT_ENGINE() ? &PhysicsWorld::current() : nullptr; }
bool isLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount; }

bool accepts(const Collider2D* c, const b2Fixture* f, LayerMask mask, bool hitTriggers) {
  if (c == nullptr || !c->isActiveAndEnabled() || c->destroyPending()) return false;
  if (!hitTriggers && f->IsSensor()) return false;
  return mask.contains(c->gameObject()->layer());
}

// Keeps the nearest hit per collider (an edge chain is one collider of many
// segments), at most kMaxRayHits of them.
class RayHits {
 public:
  void add(const RaycastHit2D& hit) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (hits_[i].collider == hit.collider) {
        if (hit.fraction < hits_[i].fraction) hits_[i] = hit;
        return;
      }
    }
    if (count_ < hits_.size()) {
      hits_[count_++] = hit;
      return;
    }
    auto farthest = std::max_element(hits_.begin(), hits_.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
      return a.fraction < b.fraction;
    });
    if (hit.fraction < farthest->fraction) *farthest = hit;
  }
  int copyTo(std::span<RaycastHit2D> out) {
    std::sort(hits_.begin(), hits_.begin() + static_cast<std::ptrdiff_t>(count_),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    const std::size_t n = std::min(count_, out.size());
    std::copy_n(hits_.begin(), n, out.begin());
    return static_cast<int>(n);
  }

 private:
  std::array<RaycastHit2D, kMaxRayHits> hits_{};
  std::size_t count_ = 0;
};

class RayCallback : public b2RayCastCallback {
 public:
  RayCallback(RayHits& hits, LayerMask mask, bool hitTriggers, float distance, bool nearestOnly)
      : hits_(hits), mask_(mask), hitTriggers_(hitTriggers), distance_(distance), nearestOnly_(nearestOnly) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = colliderOf(fixture);
    if (!accepts(c, fixture, mask_, hitTriggers_)) return -1.0f;  // skip, go on
    RaycastHit2D hit;
    hit.point = fromB2(point);
    hit.normal = fromB2(normal);
    hit.fraction = fraction;
    hit.distance = fraction * distance_;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hits_.add(hit);
    // With room for one hit only, the ray may stop at this one.
    return nearestOnly_ ? fraction : 1.0f;
  }

 private:
  RayHits& hits_;
  LayerMask mask_;
  bool hitTriggers_;
  float distance_;
  bool nearestOnly_;
};

class StartInsideCallback : public b2QueryCallback {
 public:
  StartInsideCallback(RayHits& hits, b2Vec2 origin, Vec2 direction, LayerMask mask, bool hitTriggers)
      : hits_(hits), origin_(origin), direction_(direction), mask_(mask), hitTriggers_(hitTriggers) {}

  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = colliderOf(fixture);
    if (!accepts(c, fixture, mask_, hitTriggers_) || !fixture->TestPoint(origin_)) return true;
    RaycastHit2D hit;
    hit.point = fromB2(origin_);
    hit.normal = -direction_;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hits_.add(hit);
    return true;
  }

 private:
  RayHits& hits_;
  b2Vec2 origin_;
  Vec2 direction_;
  LayerMask mask_;
  bool hitTriggers_;
};
}  // namespace

Vec2 Physics2D::gravity() { return fromB2(PhysicsWorld::current().world().GetGravity()); }
void Physics2D::setGravity(Vec2 gravity) { PhysicsWorld::current().world().SetGravity(toB2(gravity)); }

void Physics2D::ignoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* w = requiredWorld()) w->ignoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::getIgnoreLayerCollision(int layer1, int layer2) {
  const PhysicsWorld* w = requiredWorld();
  return w != nullptr && w->ignoresLayerCollision(layer1, layer2);
}
LayerMask Physics2D::getLayerCollisionMask(int layer) {
  const PhysicsWorld* w = requiredWorld();
  return w != nullptr ? w->collisionMask(layer) : LayerMask::none();
}

int Physics2D::nameToLayer(std::string_view name) {
  if (PhysicsWorld* w = worldIfAny()) return w->nameToLayer(name);
  return builtInLayer(name);
}

std::string Physics2D::layerToName(int layer) {
  if (!ENGINE_EXPECT(isLayer(layer))) return {};
  if (PhysicsWorld* w = worldIfAny()) return w->layerToName(layer);
  for (std::string_view n : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI"}) {
    if (builtInLayer(n) == layer) return std::string(n);
  }
  return {};
}

void Physics2D::setLayerName(int layer, std::string_view name) {
  if (PhysicsWorld* w = requiredWorld()) w->setLayerName(layer, name);
}

LayerMask Physics2D::getMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view n : names) mask = mask | LayerMask::of(nameToLayer(n));
  return mask;
}

bool Physics2D::queriesHitTriggers() { return PhysicsWorld::current().queriesHitTriggers; }
void Physics2D::setQueriesHitTriggers(bool value) { PhysicsWorld::current().queriesHitTriggers = value; }
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::current().queriesStartInColliders; }
void Physics2D::setQueriesStartInColliders(bool value) { PhysicsWorld::current().queriesStartInColliders = value; }

int Physics2D::raycast(Vec2 origin, Vec2 direction, std::span<RaycastHit2D> results, float distance,
                       LayerMask layerMask) {
  if (results.empty()) return 0;
  const Vec2 dir = direction.normalized();
  if (dir == Vec2{} || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !(distance >= 0.0f)) return 0;
  distance = std::min(distance, kDefaultRayDistance);
  PhysicsWorld& world = PhysicsWorld::current();
  RayHits hits;
  const b2Vec2 p1 = toB2(origin);
  if (world.queriesStartInColliders) {
    StartInsideCallback inside(hits, p1, dir, layerMask, world.queriesHitTriggers);
    b2AABB box;
    box.lowerBound = p1 - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = p1 + b2Vec2(b2_linearSlop, b2_linearSlop);
    world.world().QueryAABB(&inside, box);
  }
  if (distance > 0.0f) {
    RayCallback ray(hits, layerMask, world.queriesHitTriggers, distance, results.size() == 1);
    world.world().RayCast(&ray, p1, toB2(origin + dir * distance));
  }
  return hits.copyTo(results);
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask) {
  RaycastHit2D hit;
  raycast(origin, direction, std::span<RaycastHit2D>(&hit, 1), distance, layerMask);
  return hit;
}

void Physics2D::syncTransforms() { PhysicsWorld::current().syncTransforms(); }
