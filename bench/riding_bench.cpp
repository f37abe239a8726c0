// Cost of riding on TestTrack: one physics step plus one frame of the bike, rider,
// camera and particles (the whole engine frame at 50 frames per second, so every frame
// takes exactly one step), against raw Box2D stepping a copy of the same bodies,
// shapes, joints and collision layers. Goal: at most +25% over raw Box2D, and no heap
// allocation per frame or per step once the level runs.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/data_types.h"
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

struct Track {
  Engine engine;
  Bike* bike = nullptr;
  BikeAndCharacter* controller = nullptr;
  Transform* rig = nullptr;
  std::vector<Rigidbody2D*> bodies;

  Track() {
    registerTypes();
    installSceneFiles();
    SceneManager::loadSceneNow("TestTrack");
    GameObject* root = GameObject::find("BikeAndCharacter");
    rig = root->transform();
    controller = root->getComponent<BikeAndCharacter>();
    bike = GameObject::find("BikeAndCharacter/Bike")->getComponent<Bike>();
    root->getComponentsInChildren(bodies);
    engine.runFrames(50, kFrameSeconds);
  }

  // Back to the start, upright and at rest, rider on the bike.
  void restart() {
    controller->ContinueGame();
    rig->setPosition({rig->position().x - bike->BodyPosition().x, rig->position().y, 0.0f});
    Physics2D::syncTransforms();
    for (Rigidbody2D* b : bodies) {
      b->setVelocity({});
      b->setAngularVelocity(0.0f);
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

// The same bodies in plain Box2D, the back wheel driven by its motor at the bike's
// torque, restarted on the same lap as the engine run.
void BM_RawBox2DStep(benchmark::State& state) {
  Track track;
  Mirror m = mirror(PhysicsWorld::current().world(), fixtureInfo(track.engine));
  b2World& world = *m.world;
  auto* motor = static_cast<b2WheelJoint*>(m.joints.at(track.bike->BackWheelJoint->joint()));
  motor->EnableMotor(true);
  motor->SetMaxMotorTorque(track.bike->configMaxMotorTorque);
  motor->SetMotorSpeed(-track.bike->configMaxMotorSpeed * b2_pi / 180.0f);
  struct Start {
    b2Body* body;
    b2Vec2 position;
    float angle;
  };
  std::vector<Start> starts;
  for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
    starts.push_back({b, b->GetPosition(), b->GetAngle()});
  std::size_t steps = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    if (steps % kFramesPerLap == kFramesPerLap - 1) {
      state.PauseTiming();
      for (const Start& s : starts) {
        s.body->SetTransform(s.position, s.angle);
        s.body->SetLinearVelocity({0.0f, 0.0f});
        s.body->SetAngularVelocity(0.0f);
      }
      state.ResumeTiming();
    }
    const std::size_t before = allocationCount();
    world.Step(static_cast<float>(kFrameSeconds), PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    allocations += allocationCount() - before;
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["bodies"] = world.GetBodyCount();
  state.counters["joints"] = world.GetJointCount();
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
}  // namespace

// Raw Box2D first: the two results side by side give the ratio of the run.
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RidingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
