#include "engine/physics/physics2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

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

// The layer first: most fixtures a query meets are off its mask (a ground ray passes
// the bike's and rider's shapes), and that needs no more than the collider's object.
bool accepts(const Collider2D* c, const b2Fixture* f, LayerMask mask, bool hitTriggers) {
  const GameObject* o = c != nullptr ? c->gameObject() : nullptr;
  if (o == nullptr || !mask.contains(o->layer())) return false;
  if (!hitTriggers && f->IsSensor()) return false;
  return c->isActiveAndEnabled() && !c->destroyPending();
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

// Keeps the nearest hit only, for a query with room for one.
class NearestHit {
 public:
  void add(const RaycastHit2D& hit) {
    if (!found_ || hit.fraction < hit_.fraction) hit_ = hit;
    found_ = true;
  }
  int copyTo(std::span<RaycastHit2D> out) const {
    if (!found_ || out.empty()) return 0;
    out[0] = hit_;
    return 1;
  }

 private:
  RaycastHit2D hit_;
  bool found_ = false;
};

// Notes that there is a hit and ends the walk at it.
class AnyHit {
 public:
  void add(const RaycastHit2D& /*hit*/) { found_ = true; }
  bool found() const { return found_; }

 private:
  bool found_ = false;
};

// One walk of Box2D's broad phase along the ray. Every fixture whose box the ray
// crosses is filtered by layer before its shape is tested, and where queries start in
// colliders the start point is tested on the same visit: a fixture holding the start
// point has a box holding it too, which the ray (even clipped) always crosses. This is
// what a b2World::RayCast plus a point query around the start give, in one walk.
template <class Hits>
class RayWalk {
 public:
  RayWalk(const b2BroadPhase& broadPhase, Hits& hits, Vec2 direction, LayerMask mask, bool hitTriggers, float distance,
          bool startInside, bool nearestOnly)
      : broadPhase_(broadPhase),
        hits_(hits),
        direction_(direction),
        mask_(mask),
        hitTriggers_(hitTriggers),
        distance_(distance),
        startInside_(startInside),
        nearestOnly_(nearestOnly) {}

  // Box2D's tree calls this for each fixture box the ray crosses; the value returned
  // clips the ray (a hit's fraction), leaves it (the current maximum) or, below 0,
  // skips the fixture.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    Collider2D* c = colliderOf(fixture);
    if (!accepts(c, fixture, mask_, hitTriggers_)) return -1.0f;
    if (startInside_ && fixture->TestPoint(input.p1)) {
      if constexpr (std::is_same_v<Hits, AnyHit>) {
        hits_.add({});
        return 0.0f;  // ends the walk
      }
      RaycastHit2D hit;
      hit.point = fromB2(input.p1);
      hit.normal = -direction_;
      hit.collider = c;
      hit.rigidbody = c->attachedRigidbody();
      hits_.add(hit);
    }
    b2RayCastOutput output;
    if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
    if constexpr (std::is_same_v<Hits, AnyHit>) {
      hits_.add({});
      return 0.0f;
    }
    const float fraction = output.fraction;
    RaycastHit2D hit;
    hit.point = fromB2((1.0f - fraction) * input.p1 + fraction * input.p2);
    hit.normal = fromB2(output.normal);
    hit.fraction = fraction;
    hit.distance = fraction * distance_;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hits_.add(hit);
    // With room for one hit only, the ray may stop at this one.
    return nearestOnly_ ? fraction : 1.0f;
  }

 private:
  const b2BroadPhase& broadPhase_;
  Hits& hits_;
  Vec2 direction_;
  LayerMask mask_;
  bool hitTriggers_;
  float distance_;
  bool startInside_;
  bool nearestOnly_;
};

template <class Hits>
void walkRay(PhysicsWorld& world, Hits& hits, b2Vec2 p1, Vec2 dir, float distance, LayerMask mask) {
  b2RayCastInput input;
  input.p1 = p1;
  input.p2 = p1 + distance * toB2(dir);
  input.maxFraction = 1.0f;
  const b2BroadPhase& broadPhase = world.world().GetContactManager().m_broadPhase;
  RayWalk<Hits> walk(broadPhase, hits, dir, mask, world.queriesHitTriggers, distance, world.queriesStartInColliders,
                     std::is_same_v<Hits, NearestHit>);
  broadPhase.RayCast(&walk, input);
}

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
  const b2Vec2 p1 = toB2(origin);
  if (distance > 0.0f) {
    if (results.size() == 1) {
      NearestHit nearest;
      walkRay(world, nearest, p1, dir, distance, layerMask);
      return nearest.copyTo(results);
    }
    RayHits hits;
    walkRay(world, hits, p1, dir, distance, layerMask);
    return hits.copyTo(results);
  }
  // A ray of no length: only what holds its start.
  RayHits hits;
  if (world.queriesStartInColliders) {
    StartInsideCallback inside(hits, p1, dir, layerMask, world.queriesHitTriggers);
    b2AABB box;
    box.lowerBound = p1 - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = p1 + b2Vec2(b2_linearSlop, b2_linearSlop);
    world.world().QueryAABB(&inside, box);
  }
  return hits.copyTo(results);
}

bool Physics2D::raycastHitsAny(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask) {
  const Vec2 dir = direction.normalized();
  if (dir == Vec2{} || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !(distance > 0.0f)) {
    RaycastHit2D hit;
    return raycast(origin, direction, std::span<RaycastHit2D>(&hit, 1), distance, layerMask) > 0;
  }
  AnyHit any;
  walkRay(PhysicsWorld::current(), any, toB2(origin), dir, std::min(distance, kDefaultRayDistance), layerMask);
  return any.found();
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask) {
  RaycastHit2D hit;
  raycast(origin, direction, std::span<RaycastHit2D>(&hit, 1), distance, layerMask);
  return hit;
}

void Physics2D::syncTransforms() { PhysicsWorld::current().syncTransforms(); }
