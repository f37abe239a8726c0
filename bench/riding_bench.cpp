// Cost of riding on TestTrack: one physics step plus one frame of the bike, rider,
// camera and particles (the whole engine frame at 50 frames per second, so every frame
// takes exactly one step), against raw Box2D stepping a copy of the same bodies,
// shapes, joints and collision layers.
//
// BM_RidingOverRawRatio (one bike) and BM_EightBikesOverRawRatio (eight bikes on the
// same start) alternate laps of the two in one run and print "ratio" = engine time over
// raw Box2D time. Goals: ratio at most 1.15 with one bike (1.10 beyond), at most 1.20
// with eight; no heap allocation per frame or per step once the level runs.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/data_types.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/scene_loader.h"
#include "engine/fx/fx_types.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "engine/render/render_types.h"
#include "game/audio/audio_types.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
#include "game/menu/menu_types.h"
#include "game/riding/riding_types.h"
#include "game/state/global_values_manager.h"
#include "game/state/state_types.h"

namespace {
constexpr double kFrameSeconds = 0.02;  // one physics step per frame
constexpr int kFramesPerLap = 100;      // ride 2 s on the flat start, then start over

void registerTypes() {
  registerDataTypes();
  registerPhysicsTypes();
  registerFxTypes();
  registerRenderTypes();
  registerStateTypes();
  registerGameAudioTypes();
  registerRidingTypes();
  registerMenuTypes();  // the bike's looks
}

// One bike with its rider: the prefab's root, its controller and its bodies.
struct Rider {
  Bike* bike = nullptr;
  BikeAndCharacter* controller = nullptr;
  Transform* rig = nullptr;
  std::vector<Rigidbody2D*> bodies;
  float startX = 0.0f;  // where restart() puts the bike's body

  explicit Rider(GameObject* root) {
    rig = root->transform();
    controller = root->getComponent<BikeAndCharacter>();
    bike = root->transform()->find("Bike")->gameObject()->getComponent<Bike>();
    root->getComponentsInChildren(bodies);
  }
};

// TestTrack with its own bike and `extraBikes` more of the same prefab behind it, 3 m
// apart on the flat start (the same pace keeps them apart).
struct Track {
  static constexpr float kBikeSpacing = 3.0f;
  Engine engine;
  std::vector<Rider> riders;

  explicit Track(int extraBikes = 0) {
    registerTypes();
    installSceneFiles();
    SceneManager::loadSceneNow("TestTrack");
    GameObject* first = GameObject::find("BikeAndCharacter");
    riders.emplace_back(first);
    std::string error;
    const auto prefab = AssetDatabase::load<PrefabAsset>("prefabs/BikeAndCharacter", error);
    for (int i = 1; i <= extraBikes && prefab != nullptr; ++i) {
      GameObject* root = instantiatePrefab(*prefab);
      if (root == nullptr) break;
      const Vec3 p = first->transform()->position();
      root->transform()->setPosition({p.x - kBikeSpacing * static_cast<float>(i), p.y, p.z});
      riders.emplace_back(root);
    }
    Physics2D::syncTransforms();
    for (Rider& r : riders) r.startX = r.bike->BodyPosition().x - riders.front().bike->BodyPosition().x;
    engine.runFrames(50, kFrameSeconds);
  }

  Bike* bike() const { return riders.front().bike; }

  // Back to the start, upright and at rest, riders on their bikes.
  void restart() {
    for (Rider& r : riders) {
      r.controller->ContinueGame();
      const Vec3 p = r.rig->position();
      r.rig->setPosition({p.x + r.startX - r.bike->BodyPosition().x, p.y, 0.0f});
    }
    Physics2D::syncTransforms();
    for (Rider& r : riders) {
      for (Rigidbody2D* b : r.bodies) {
        b->setVelocity({});
        b->setAngularVelocity(0.0f);
      }
    }
  }
};

// What every live fixture's collider says about filtering: its layer and whether it
// takes part at all.
struct FixtureInfo {
  int layer = 0;
  bool enabled = true;
};

std::unordered_map<const b2Fixture*, FixtureInfo> fixtureInfo(const Engine& engine) {
  std::unordered_map<const b2Fixture*, FixtureInfo> info;
  std::vector<GameObject*> stack;
  for (const auto& root : engine.objects()) stack.push_back(root.get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->components()) {
      auto* collider = dynamic_cast<Collider2D*>(c.get());
      if (collider == nullptr) continue;
      for (b2Fixture* f : collider->fixtures()) info[f] = {o->layer(), collider->isActiveAndEnabled()};
    }
    for (Transform* child : o->transform()->children()) stack.push_back(child->gameObject());
  }
  return info;
}

// A plain b2World with copies of the engine world's bodies, enabled fixtures (layers as
// Box2D category and mask bits; the track uses layers below 16) and joints.
struct Mirror {
  std::unique_ptr<b2World> world;
  std::unordered_map<const b2Body*, b2Body*> bodies;
  std::unordered_map<const b2Joint*, b2Joint*> joints;
};

Mirror mirror(b2World& source, const std::unordered_map<const b2Fixture*, FixtureInfo>& info) {
  Mirror m;
  m.world = std::make_unique<b2World>(source.GetGravity());
  b2World* world = m.world.get();
  auto& bodies = m.bodies;
  for (b2Body* b = source.GetBodyList(); b != nullptr; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.fixedRotation = b->IsFixedRotation();
    def.enabled = b->IsEnabled();
    b2Body* copy = world->CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      const auto it = info.find(f);
      if (it == info.end() || !it->second.enabled) continue;
      const int layer = it->second.layer;
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter.categoryBits = static_cast<uint16>(1u << layer);
      fd.filter.maskBits = static_cast<uint16>(Physics2D::getLayerCollisionMask(layer).value & 0xffff);
      copy->CreateFixture(&fd);
    }
    b2MassData mass;
    b->GetMassData(&mass);
    if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
    bodies[b] = copy;
  }
  for (b2Joint* j = source.GetJointList(); j != nullptr; j = j->GetNext()) {
    b2Body* a = bodies[j->GetBodyA()];
    b2Body* b = bodies[j->GetBodyB()];
    switch (j->GetType()) {
      case e_wheelJoint: {
        auto* w = static_cast<b2WheelJoint*>(j);
        b2WheelJointDef def;
        def.Initialize(a, b, w->GetAnchorA(), a->GetWorldVector(w->GetLocalAxisA()));
        def.stiffness = w->GetStiffness();
        def.damping = w->GetDamping();
        def.enableMotor = w->IsMotorEnabled();
        def.maxMotorTorque = w->GetMaxMotorTorque();
        def.motorSpeed = w->GetMotorSpeed();
        m.joints[j] = world->CreateJoint(&def);
        break;
      }
      case e_revoluteJoint: {
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef def;
        def.Initialize(a, b, r->GetAnchorA());
        def.enableLimit = r->IsLimitEnabled();
        def.lowerAngle = r->GetLowerLimit();
        def.upperAngle = r->GetUpperLimit();
        m.joints[j] = world->CreateJoint(&def);
        break;
      }
      case e_distanceJoint: {
        auto* d = static_cast<b2DistanceJoint*>(j);
        b2DistanceJointDef def;
        def.Initialize(a, b, d->GetAnchorA(), d->GetAnchorB());
        def.length = d->GetLength();
        def.minLength = d->GetMinLength();
        def.maxLength = d->GetMaxLength();
        def.stiffness = d->GetStiffness();
        def.damping = d->GetDamping();
        m.joints[j] = world->CreateJoint(&def);
        break;
      }
      default: break;
    }
  }
  return m;
}

// The same bodies in plain Box2D, every back wheel driven by its motor at the bike's
// torque, restarted on the same lap as the engine run.
struct RawTrack {
  struct Start {
    b2Body* body;
    b2Vec2 position;
    float angle;
  };
  Mirror m;
  std::vector<Start> starts;

  explicit RawTrack(const Track& track) : m(mirror(PhysicsWorld::current().world(), fixtureInfo(track.engine))) {
    for (const Rider& r : track.riders) {
      auto* motor = static_cast<b2WheelJoint*>(m.joints.at(r.bike->BackWheelJoint->joint()));
      motor->EnableMotor(true);
      motor->SetMaxMotorTorque(r.bike->configMaxMotorTorque);
      motor->SetMotorSpeed(-r.bike->configMaxMotorSpeed * b2_pi / 180.0f);
    }
    for (b2Body* b = m.world->GetBodyList(); b != nullptr; b = b->GetNext())
      starts.push_back({b, b->GetPosition(), b->GetAngle()});
  }

  b2World& world() { return *m.world; }
  void step() {
    m.world->Step(static_cast<float>(kFrameSeconds), PhysicsWorld::kVelocityIterations,
                  PhysicsWorld::kPositionIterations);
  }
  void restart() {
    for (const Start& s : starts) {
      s.body->SetTransform(s.position, s.angle);
      s.body->SetLinearVelocity({0.0f, 0.0f});
      s.body->SetAngularVelocity(0.0f);
    }
  }
};

void BM_RawBox2DStep(benchmark::State& state) {
  Track track;
  RawTrack raw(track);
  std::size_t steps = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    if (steps % kFramesPerLap == kFramesPerLap - 1) {
      state.PauseTiming();
      raw.restart();
      state.ResumeTiming();
    }
    const std::size_t before = allocationCount();
    raw.step();
    allocations += allocationCount() - before;
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["bodies"] = raw.world().GetBodyCount();
  state.counters["joints"] = raw.world().GetJointCount();
}

// One engine frame (one physics step) with the bike held at a steady pace.
void BM_RidingFrame(benchmark::State& state) {
  Track track;
  GlobalValuesManager::isSpeedUp = true;
  std::size_t frames = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    if (frames % kFramesPerLap == kFramesPerLap - 1) {
      state.PauseTiming();
      track.restart();
      track.engine.frame(kFrameSeconds);  // the teleport's own frame is not measured
      state.ResumeTiming();
    }
    const std::size_t before = allocationCount();
    track.engine.frame(kFrameSeconds);
    allocations += allocationCount() - before;
    ++frames;
  }
  GlobalValuesManager::isSpeedUp = false;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// Paired laps in one run: a lap of raw Box2D steps, then a lap of engine frames over
// the same bodies, each timed without its restart. One iteration is one pair.
void rideOverRaw(benchmark::State& state, int extraBikes, double goal) {
  using Clock = std::chrono::steady_clock;
  Track track(extraBikes);
  RawTrack raw(track);
  GlobalValuesManager::isSpeedUp = true;
  Clock::duration rawTime{};
  Clock::duration engineTime{};
  std::size_t frames = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    raw.restart();
    track.restart();
    track.engine.frame(kFrameSeconds);  // the teleport's own frame is not measured
    const auto t0 = Clock::now();
    for (int i = 0; i < kFramesPerLap; ++i) raw.step();
    const auto t1 = Clock::now();
    const std::size_t before = allocationCount();
    for (int i = 0; i < kFramesPerLap; ++i) track.engine.frame(kFrameSeconds);
    allocations += allocationCount() - before;
    const auto t2 = Clock::now();
    rawTime += t1 - t0;
    engineTime += t2 - t1;
    frames += kFramesPerLap;
  }
  GlobalValuesManager::isSpeedUp = false;
  state.counters["ratio"] =
      rawTime.count() > 0 ? static_cast<double>(engineTime.count()) / static_cast<double>(rawTime.count()) : 0.0;
  state.counters["goal_ratio_max"] = goal;
  state.counters["bikes"] = static_cast<double>(track.riders.size());
  state.counters["raw_us_per_step"] = std::chrono::duration<double, std::micro>(rawTime).count() /
                                      static_cast<double>(std::max<std::size_t>(frames, 1));
  state.counters["engine_us_per_frame"] = std::chrono::duration<double, std::micro>(engineTime).count() /
                                          static_cast<double>(std::max<std::size_t>(frames, 1));
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::size_t>(frames, 1));
}

void BM_RidingOverRawRatio(benchmark::State& state) { rideOverRaw(state, 0, 1.15); }
void BM_EightBikesOverRawRatio(benchmark::State& state) { rideOverRaw(state, 7, 1.20); }
}  // namespace

// Raw Box2D first: the two results side by side give the ratio of the run.
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RidingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RidingOverRawRatio)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_EightBikesOverRawRatio)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK_MAIN();
