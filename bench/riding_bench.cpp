// Cost of riding on TestTrack: one physics step plus one frame of the bike, rider,
// camera and particles (the whole engine frame at 50 frames per second, so every frame
// takes exactly one step), against raw Box2D stepping a copy of the same bodies,
// shapes, joints and collision layers.
//
// The raw copy does the same physical work as the game: a lap of the game is recorded
// step by step (every force, torque, drag, gravity scale, mass, motor and joint
// setting, collider switched off or on, move and velocity the game gave Box2D before
// each step) and replayed into the copy, lap after lap. "replay_drift_m" says how far
// the copy's bodies end from the game's after a replayed lap (under a millimetre over
// 24 m), "replay_unfollowed" counts game changes the copy could not follow (0 on
// TestTrack). For the two to ride the same lap every time:
// - Every game lap starts with every body where the first one started (Track::restart).
// - The copy's bodies start at the game's own body angles, not at angles read back from
//   their poses: a body the game turned to 359 degrees has the angle 6.27 rad, which
//   the pose gives back as -0.017 rad. The same rotation, but the solver's sines and
//   cosines cost less near zero, and the revolute joints' angles, which are differences
//   of body angles, come out otherwise.
// - The copy rides each lap on the game's broad-phase tree, node for node
//   ("same_broad_phase" 1), copied after the teleports: a tree's shape follows the order
//   of every proxy made and moved, and its queries cost up to a tenth more or less for
//   the same proxies. With the same tree and the same moves, one bike's two trees stay
//   the same node for node through a lap.
//
// BM_RidingOverRawRatio (one bike) and BM_EightBikesOverRawRatio (eight bikes on the
// same start) alternate laps of the two in one run and print "ratio" = engine time over
// raw Box2D time, both in thread CPU time. Goals (goal_ratio_max): ratio at most 1.10
// with one bike, at most 1.15 with eight; no heap allocation per frame or per step once
// the level runs.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "alloc_counter.h"
#include "thread_cpu_clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/data_types.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/scene_loader.h"
#include "engine/fx/fx_types.h"
#include "engine/physics/box2d_bridge.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "engine/render/render_types.h"
#include "game/audio/audio_types.h"
#include "game/menu/menu_types.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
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

  // Back to the start, upright and at rest, riders on their bikes. The first restart
  // notes where the rigs and all their bodies are; the later ones put every body back
  // there (the wheels' turn and the rider's limbs too, which the game's own restart
  // leaves as a lap ended them), so that every lap is the ride the raw copy replays.
  void restart() {
    const bool first = starts_.empty();
    for (Rider& r : riders) {
      r.controller->ContinueGame();
      const Vec3 p = r.rig->position();
      r.rig->setPosition({p.x + r.startX - r.bike->BodyPosition().x, p.y, 0.0f});
    }
    std::size_t next = 0;
    for (Rider& r : riders) {
      if (first) {
        starts_.push_back({r.rig->position(), 0.0f});
        for (const Rigidbody2D* b : r.bodies) starts_.push_back({b->transform()->position(), b->transform()->rotation()});
        continue;
      }
      r.rig->setPosition(starts_[next++].position);
      for (Rigidbody2D* b : r.bodies) {  // parents before their children
        b->transform()->setPosition(starts_[next].position);
        b->transform()->setRotation(starts_[next++].rotation);
      }
    }
    Physics2D::syncTransforms();
    for (Rider& r : riders) {
      for (Rigidbody2D* b : r.bodies) {
        b->setVelocity({});
        b->setAngularVelocity(0.0f);
      }
    }
  }

 private:
  struct Pose {
    Vec3 position;
    float rotation;
  };
  std::vector<Pose> starts_;  // rider by rider: the rig's, then its bodies'
};

// --- The raw copy ------------------------------------------------------------

// Collision layers as Box2D category and mask bits (the track uses layers below 16).
b2Filter layerFilter(int layer) {
  b2Filter filter;
  filter.categoryBits = static_cast<uint16>(1u << layer);
  filter.maskBits = static_cast<uint16>(Physics2D::getLayerCollisionMask(layer).value & 0xffff);
  return filter;
}

// A game collider's shapes in the raw copy. The game destroys a disabled collider's
// fixtures and makes them again on enable; the copy does the same from these parts.
struct RawCollider {
  struct Part {
    std::variant<std::monostate, b2CircleShape, b2PolygonShape, b2EdgeShape> shape;  // none: a chain, made once
    b2FixtureDef def;
  };
  const Collider2D* collider = nullptr;  // the game's
  b2Body* body = nullptr;                // in the raw copy
  int layer = 0;
  std::vector<Part> parts;
  std::vector<b2Fixture*> fixtures;  // live, in the order of the game collider's fixtures

  void setEnabled(bool on) {
    if (on == !fixtures.empty()) return;
    if (!on) {
      for (b2Fixture* f : fixtures) body->DestroyFixture(f);
      fixtures.clear();
      return;
    }
    for (Part& p : parts) {
      std::visit(
          [&](auto& shape) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(shape)>, std::monostate>) p.def.shape = &shape;
          },
          p.shape);
      if (p.def.shape != nullptr) fixtures.push_back(body->CreateFixture(&p.def));
    }
  }
  void setLayer(int newLayer) {
    if (newLayer == layer) return;
    layer = newLayer;
    for (Part& p : parts) p.def.filter = layerFilter(layer);
    for (b2Fixture* f : fixtures) f->SetFilterData(layerFilter(layer));
  }
};

// A plain b2World with copies of the engine world's bodies, fixtures (by collider) and
// joints.
struct Mirror {
  std::unique_ptr<b2World> world;
  std::unordered_map<const b2Body*, b2Body*> bodies;
  std::unordered_map<const b2Joint*, b2Joint*> joints;
  std::vector<RawCollider> colliders;
  std::unordered_map<const Collider2D*, std::size_t> colliderIndex;
  std::unordered_map<const b2Fixture*, b2Fixture*> fixtures;  // game fixture -> its copy
  bool sameBroadPhase = false;  // the copy's broad-phase tree is the game's (copyBroadPhase)
};

// Box2D lists bodies, fixtures and joints newest first, and its solver visits them in
// that order: the copies are made oldest first, so the lists come out the same.
template <class T>
std::vector<T*> oldestFirst(T* newest) {
  std::vector<T*> items;
  for (T* i = newest; i != nullptr; i = i->GetNext()) items.push_back(i);
  std::reverse(items.begin(), items.end());
  return items;
}

Mirror mirror(b2World& source) {
  Mirror m;
  m.world = std::make_unique<b2World>(source.GetGravity());
  b2World* world = m.world.get();
  for (b2Body* b : oldestFirst(source.GetBodyList())) {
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
    def.bullet = b->IsBullet();
    def.enabled = b->IsEnabled();
    b2Body* copy = world->CreateBody(&def);
    for (b2Fixture* f : oldestFirst(b->GetFixtureList())) {
      const Collider2D* collider = colliderOf(f);
      if (collider == nullptr) continue;
      const auto [at, added] = m.colliderIndex.try_emplace(collider, m.colliders.size());
      if (added) {
        RawCollider rc;
        rc.collider = collider;
        rc.body = copy;
        rc.layer = collider->gameObject()->layer();
        m.colliders.push_back(std::move(rc));
      }
      RawCollider& rc = m.colliders[at->second];
      RawCollider::Part part;
      part.def.friction = f->GetFriction();
      part.def.restitution = f->GetRestitution();
      part.def.restitutionThreshold = f->GetRestitutionThreshold();
      part.def.density = f->GetDensity();
      part.def.isSensor = f->IsSensor();
      part.def.filter = layerFilter(rc.layer);
      switch (f->GetType()) {
        case b2Shape::e_circle: part.shape = *static_cast<const b2CircleShape*>(f->GetShape()); break;
        case b2Shape::e_polygon: part.shape = *static_cast<const b2PolygonShape*>(f->GetShape()); break;
        case b2Shape::e_edge: part.shape = *static_cast<const b2EdgeShape*>(f->GetShape()); break;
        default: {  // a chain owns its vertices: Box2D copies it now, once
          b2FixtureDef chain = part.def;
          chain.shape = f->GetShape();
          rc.fixtures.push_back(copy->CreateFixture(&chain));
          m.fixtures[f] = rc.fixtures.back();
          break;
        }
      }
      rc.parts.push_back(part);
      if (!std::holds_alternative<std::monostate>(part.shape)) {
        RawCollider::Part& kept = rc.parts.back();
        std::visit(
            [&](auto& shape) {
              if constexpr (!std::is_same_v<std::decay_t<decltype(shape)>, std::monostate>) kept.def.shape = &shape;
            },
            kept.shape);
        rc.fixtures.push_back(copy->CreateFixture(&kept.def));
        m.fixtures[f] = rc.fixtures.back();
      }
    }
    b2MassData mass;
    b->GetMassData(&mass);
    if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
    m.bodies[b] = copy;
  }
  // Joints as the game made them: its local anchors, axis and reference angle.
  for (b2Joint* j : oldestFirst(source.GetJointList())) {
    b2Body* a = m.bodies[j->GetBodyA()];
    b2Body* b = m.bodies[j->GetBodyB()];
    switch (j->GetType()) {
      case e_wheelJoint: {
        auto* w = static_cast<b2WheelJoint*>(j);
        b2WheelJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = w->GetLocalAnchorA();
        def.localAnchorB = w->GetLocalAnchorB();
        def.localAxisA = w->GetLocalAxisA();
        def.enableLimit = w->IsLimitEnabled();
        def.lowerTranslation = w->GetLowerLimit();
        def.upperTranslation = w->GetUpperLimit();
        def.stiffness = w->GetStiffness();
        def.damping = w->GetDamping();
        def.enableMotor = w->IsMotorEnabled();
        def.maxMotorTorque = w->GetMaxMotorTorque();
        def.motorSpeed = w->GetMotorSpeed();
        def.collideConnected = w->GetCollideConnected();
        m.joints[j] = world->CreateJoint(&def);
        break;
      }
      case e_revoluteJoint: {
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = r->GetLocalAnchorA();
        def.localAnchorB = r->GetLocalAnchorB();
        def.referenceAngle = r->GetReferenceAngle();
        def.enableLimit = r->IsLimitEnabled();
        def.lowerAngle = r->GetLowerLimit();
        def.upperAngle = r->GetUpperLimit();
        def.enableMotor = r->IsMotorEnabled();
        def.maxMotorTorque = r->GetMaxMotorTorque();
        def.motorSpeed = r->GetMotorSpeed();
        def.collideConnected = r->GetCollideConnected();
        m.joints[j] = world->CreateJoint(&def);
        break;
      }
      case e_distanceJoint: {
        auto* d = static_cast<b2DistanceJoint*>(j);
        b2DistanceJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = d->GetLocalAnchorA();
        def.localAnchorB = d->GetLocalAnchorB();
        def.length = d->GetLength();
        def.minLength = d->GetMinLength();
        def.maxLength = d->GetMaxLength();
        def.stiffness = d->GetStiffness();
        def.damping = d->GetDamping();
        def.collideConnected = d->GetCollideConnected();
        m.joints[j] = world->CreateJoint(&def);
        break;
      }
      default: break;
    }
  }
  return m;
}

// --- What the game applies, step by step ---------------------------------------

// Box2D keeps the force and torque summed for the coming step private (b2Body::m_force
// and m_torque) and has no getter for them. The names of private members may be used in
// an explicit instantiation, so this template hands out pointers to the two; the
// recorder below only reads through them.
template <class Tag, typename Tag::Type Member>
struct PrivateMember {
  friend typename Tag::Type memberPointer(Tag) { return Member; }
};
struct BodyForce {
  using Type = b2Vec2 b2Body::*;
  friend Type memberPointer(BodyForce);
};
struct BodyTorque {
  using Type = float b2Body::*;
  friend Type memberPointer(BodyTorque);
};
template struct PrivateMember<BodyForce, &b2Body::m_force>;
template struct PrivateMember<BodyTorque, &b2Body::m_torque>;

// The broad-phase tree and the fixtures' links into it, for copyBroadPhase below.
struct TreeOfBroadPhase {
  using Type = b2DynamicTree b2BroadPhase::*;
  friend Type memberPointer(TreeOfBroadPhase);
};
struct MoveCount {
  using Type = int32 b2BroadPhase::*;
  friend Type memberPointer(MoveCount);
};
struct TreeRoot {
  using Type = int32 b2DynamicTree::*;
  friend Type memberPointer(TreeRoot);
};
struct TreeNodes {
  using Type = b2TreeNode* b2DynamicTree::*;
  friend Type memberPointer(TreeNodes);
};
struct TreeNodeCount {
  using Type = int32 b2DynamicTree::*;
  friend Type memberPointer(TreeNodeCount);
};
struct TreeNodeCapacity {
  using Type = int32 b2DynamicTree::*;
  friend Type memberPointer(TreeNodeCapacity);
};
struct TreeFreeList {
  using Type = int32 b2DynamicTree::*;
  friend Type memberPointer(TreeFreeList);
};
struct TreeInsertions {
  using Type = int32 b2DynamicTree::*;
  friend Type memberPointer(TreeInsertions);
};
struct FixtureProxies {
  using Type = b2FixtureProxy* b2Fixture::*;
  friend Type memberPointer(FixtureProxies);
};
template struct PrivateMember<TreeOfBroadPhase, &b2BroadPhase::m_tree>;
template struct PrivateMember<MoveCount, &b2BroadPhase::m_moveCount>;
template struct PrivateMember<TreeRoot, &b2DynamicTree::m_root>;
template struct PrivateMember<TreeNodes, &b2DynamicTree::m_nodes>;
template struct PrivateMember<TreeNodeCount, &b2DynamicTree::m_nodeCount>;
template struct PrivateMember<TreeNodeCapacity, &b2DynamicTree::m_nodeCapacity>;
template struct PrivateMember<TreeFreeList, &b2DynamicTree::m_freeList>;
template struct PrivateMember<TreeInsertions, &b2DynamicTree::m_insertionCount>;
template struct PrivateMember<FixtureProxies, &b2Fixture::m_proxies>;

// Gives the copy the game's broad-phase tree, node for node, each leaf pointing at the
// copy's fixture. Box2D's tree is shaped by its whole history (every proxy made, moved
// and destroyed since the level loaded), and the cost of its queries and the order in
// which it finds new pairs follow its shape: a tree built afresh for the copy costs
// several percent more or less than the game's for the same proxies. With the game's
// tree, and the same moves replayed, the two trees stay alike. False (and the copy
// keeps its own tree) when a game proxy has no copy.
bool copyBroadPhase(b2World& source, Mirror& m, bool findPairs = true) {
  auto& from = const_cast<b2BroadPhase&>(source.GetContactManager().m_broadPhase);
  auto& to = const_cast<b2BroadPhase&>(m.world->GetContactManager().m_broadPhase);
  b2DynamicTree& fromTree = from.*memberPointer(TreeOfBroadPhase{});
  b2DynamicTree& toTree = to.*memberPointer(TreeOfBroadPhase{});
  if (from.GetProxyCount() != to.GetProxyCount()) return false;
  const int32 capacity = fromTree.*memberPointer(TreeNodeCapacity{});
  const b2TreeNode* fromNodes = fromTree.*memberPointer(TreeNodes{});
  std::vector<b2TreeNode> nodes(fromNodes, fromNodes + capacity);
  int32 leaves = 0;
  for (b2TreeNode& node : nodes) {
    if (node.height != 0) continue;  // internal or free
    const auto* proxy = static_cast<const b2FixtureProxy*>(node.userData);
    const auto copy = m.fixtures.find(proxy->fixture);
    if (copy == m.fixtures.end()) return false;
    node.userData = &((copy->second)->*memberPointer(FixtureProxies{}))[proxy->childIndex];
    ++leaves;
  }
  if (leaves != to.GetProxyCount()) return false;
  // The copy's own proxies are replaced by the game's nodes; their ids change.
  b2TreeNode*& toNodes = toTree.*memberPointer(TreeNodes{});
  b2Free(toNodes);
  toNodes = static_cast<b2TreeNode*>(b2Alloc(capacity * static_cast<int32>(sizeof(b2TreeNode))));
  std::copy(nodes.begin(), nodes.end(), toNodes);
  toTree.*memberPointer(TreeNodeCapacity{}) = capacity;
  toTree.*memberPointer(TreeNodeCount{}) = fromTree.*memberPointer(TreeNodeCount{});
  toTree.*memberPointer(TreeRoot{}) = fromTree.*memberPointer(TreeRoot{});
  toTree.*memberPointer(TreeFreeList{}) = fromTree.*memberPointer(TreeFreeList{});
  toTree.*memberPointer(TreeInsertions{}) = fromTree.*memberPointer(TreeInsertions{});
  for (int32 id = 0; id < capacity; ++id) {
    if (toNodes[id].height != 0) continue;
    static_cast<b2FixtureProxy*>(toNodes[id].userData)->proxyId = id;
  }
  // The move buffer held the old ids. On the first copy every proxy looks for its pairs
  // again; a copy between steps (the move buffer is empty then) keeps the copy's
  // contacts, which are those of the same proxies.
  to.*memberPointer(MoveCount{}) = 0;
  if (findPairs) {
    for (const auto& [game, copy] : m.fixtures) copy->Refilter();
  }
  return true;
}


// A lap of the game's Box2D inputs, replayed into the raw copy so that it does the same
// physical work: the same bodies pushed by the same forces and torques, with the same
// gravity scales, drags, masses, motor and joint settings, the same colliders switched
// off and on (the rider's, on a restart), turned by the same moves between steps (the
// bike's rotation in the air is a move, not a force), given the same velocities where
// the game sets them (the roll-over guard stops the bike's spin), and the distance
// joints started without warm-start impulses as the engine starts them every step.
// Only what the game changed is replayed, as the game only calls for what it changes:
// a step's forces and moves, and any setting that differs from the step before (the
// first step sets them all).
struct Replay {
  enum What : std::uint8_t {
    kForce = 1 << 0,
    kTorque = 1 << 1,
    kGravityScale = 1 << 2,
    kLinearDamping = 1 << 3,
    kAngularDamping = 1 << 4,
    kMove = 1 << 5,
    kVelocity = 1 << 6,
    kMass = 1 << 7,  // mass, centre and inertia, and rotation freezing
  };
  struct BodyInput {
    b2Body* body = nullptr;  // in the raw copy
    std::uint8_t what = 0;
    b2Vec2 force{0.0f, 0.0f};
    float torque = 0.0f;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    b2Vec2 moved{0.0f, 0.0f};  // of the centre of mass
    float turned = 0.0f;       // radians, about the centre of mass
    b2Vec2 velocity{0.0f, 0.0f};
    float spin = 0.0f;
    b2MassData mass{};
    bool fixedRotation = false;
  };
  struct ColliderInput {
    std::size_t collider = 0;  // in Mirror::colliders
    bool enabled = false;
    int layer = 0;
  };
  // A wheel, revolute or distance joint's settings (the fields its type has).
  struct JointInput {
    b2Joint* joint = nullptr;  // in the raw copy
    bool motor = false;
    float motorSpeed = 0.0f;  // radians per second
    float maxMotorTorque = 0.0f;
    bool limit = false;
    float lower = 0.0f;  // or the shortest length
    float upper = 0.0f;  // or the longest
    float length = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;

    static JointInput of(const b2Joint* j, b2Joint* raw) {
      JointInput in;
      in.joint = raw;
      switch (j->GetType()) {
        case e_wheelJoint: {
          const auto* w = static_cast<const b2WheelJoint*>(j);
          in.motor = w->IsMotorEnabled();
          in.motorSpeed = w->GetMotorSpeed();
          in.maxMotorTorque = w->GetMaxMotorTorque();
          in.limit = w->IsLimitEnabled();
          in.lower = w->GetLowerLimit();
          in.upper = w->GetUpperLimit();
          in.stiffness = w->GetStiffness();
          in.damping = w->GetDamping();
          break;
        }
        case e_revoluteJoint: {
          const auto* r = static_cast<const b2RevoluteJoint*>(j);
          in.motor = r->IsMotorEnabled();
          in.motorSpeed = r->GetMotorSpeed();
          in.maxMotorTorque = r->GetMaxMotorTorque();
          in.limit = r->IsLimitEnabled();
          in.lower = r->GetLowerLimit();
          in.upper = r->GetUpperLimit();
          break;
        }
        case e_distanceJoint: {
          const auto* d = static_cast<const b2DistanceJoint*>(j);
          in.lower = d->GetMinLength();
          in.upper = d->GetMaxLength();
          in.length = d->GetLength();
          in.stiffness = d->GetStiffness();
          in.damping = d->GetDamping();
          break;
        }
        default: break;
      }
      return in;
    }
    bool sameSettings(const JointInput& o) const {
      return motor == o.motor && motorSpeed == o.motorSpeed && maxMotorTorque == o.maxMotorTorque && limit == o.limit &&
             lower == o.lower && upper == o.upper && length == o.length && stiffness == o.stiffness &&
             damping == o.damping;
    }
    void apply() const {
      switch (joint->GetType()) {
        case e_wheelJoint: {
          auto* w = static_cast<b2WheelJoint*>(joint);
          w->EnableMotor(motor);
          w->SetMotorSpeed(motorSpeed);
          w->SetMaxMotorTorque(maxMotorTorque);
          w->EnableLimit(limit);
          w->SetLimits(lower, upper);
          w->SetStiffness(stiffness);
          w->SetDamping(damping);
          break;
        }
        case e_revoluteJoint: {
          auto* r = static_cast<b2RevoluteJoint*>(joint);
          r->EnableMotor(motor);
          r->SetMotorSpeed(motorSpeed);
          r->SetMaxMotorTorque(maxMotorTorque);
          r->EnableLimit(limit);
          r->SetLimits(lower, upper);
          break;
        }
        case e_distanceJoint: {
          auto* d = static_cast<b2DistanceJoint*>(joint);
          d->SetLength(length);
          d->SetMaxLength(upper);
          d->SetMinLength(lower);
          d->SetMaxLength(upper);
          d->SetStiffness(stiffness);
          d->SetDamping(damping);
          break;
        }
        default: break;
      }
    }
  };
  struct Start {
    b2Body* body;  // in the raw copy
    b2Vec2 position;
    float angle;  // the body's own angle: the same rotation as a pose, but not the same number
    b2Vec2 velocity;
    float spin;
  };
  struct Step {
    std::size_t colliderEnd = 0;
    std::size_t bodyEnd = 0;
    std::size_t jointEnd = 0;
  };

  std::vector<Start> starts;  // the raw copy's state as the lap begins
  std::vector<ColliderInput> colliderInputs;
  std::vector<BodyInput> bodyInputs;
  std::vector<JointInput> jointInputs;
  std::vector<Step> steps;
  std::vector<b2DistanceJoint*> distanceJoints;  // in the raw copy
  // Changes the copy cannot follow: fixtures of colliders it has no copy of, and joints
  // the game made after the copy. None on TestTrack.
  int unfollowed = 0;

  // Sets the inputs of step `i` on the raw copy, ready for its b2World::Step.
  void apply(std::size_t i, Mirror& m) const {
    // Colliders first: making and destroying fixtures resets a body's mass, which the
    // body inputs then set as the game has it.
    for (std::size_t k = i == 0 ? 0 : steps[i - 1].colliderEnd; k < steps[i].colliderEnd; ++k) {
      const ColliderInput& in = colliderInputs[k];
      RawCollider& rc = m.colliders[in.collider];
      rc.setLayer(in.layer);
      rc.setEnabled(in.enabled);
    }
    for (std::size_t k = i == 0 ? 0 : steps[i - 1].bodyEnd; k < steps[i].bodyEnd; ++k) {
      const BodyInput& in = bodyInputs[k];
      b2Body* b = in.body;
      if (in.what & kMass) {
        b->SetFixedRotation(in.fixedRotation);
        if (b->GetType() == b2_dynamicBody) b->SetMassData(&in.mass);
      }
      if (in.what & kMove) {
        const float angle = b->GetAngle() + in.turned;
        const b2Vec2 centre = b->GetWorldCenter() + in.moved;
        b->SetTransform(centre - b2Mul(b2Rot(angle), b->GetLocalCenter()), angle);
        b->SetAwake(true);
      }
      if (in.what & kVelocity) {
        b->SetLinearVelocity(in.velocity);
        b->SetAngularVelocity(in.spin);
      }
      if (in.what & kGravityScale) b->SetGravityScale(in.gravityScale);
      if (in.what & kLinearDamping) b->SetLinearDamping(in.linearDamping);
      if (in.what & kAngularDamping) b->SetAngularDamping(in.angularDamping);
      if (in.what & kForce) b->ApplyForceToCenter(in.force, true);
      if (in.what & kTorque) b->ApplyTorque(in.torque, true);
    }
    for (std::size_t k = i == 0 ? 0 : steps[i - 1].jointEnd; k < steps[i].jointEnd; ++k) jointInputs[k].apply();
    for (b2DistanceJoint* d : distanceJoints) dropDistanceImpulses(*d);
  }
};

// Writes down the game's Box2D inputs of every step into a Replay. Made after every
// other behaviour, it runs last in the physics-step pass, so what it reads there is
// what b2World::Step gets: it first takes over pending moves and changed transforms and
// colliders, as the step itself would (the step's own take-over then finds nothing
// left). Its frame update, after the step, notes the velocities the step left, so that
// the next step can tell the velocities the game set.
class StepRecorder : public Behaviour {
 public:
  struct BodyPair {
    b2Body* game;
    b2Body* raw;
  };
  Replay* replay = nullptr;
  Mirror* copy = nullptr;
  b2World* gameWorld = nullptr;
  std::vector<BodyPair> bodies;

 protected:
  void fixedUpdate() override {
    const bool first = replay->steps.empty();
    before_.clear();
    for (const BodyPair& p : bodies) before_.push_back({p.game->GetWorldCenter(), p.game->GetAngle()});
    Physics2D::syncTransforms();

    toggled_.clear();
    lastCollider_.resize(copy->colliders.size());
    for (std::size_t k = 0; k < copy->colliders.size(); ++k) {
      const RawCollider& rc = copy->colliders[k];
      const Replay::ColliderInput in{k, !rc.collider->fixtures().empty(), rc.collider->gameObject()->layer()};
      const Replay::ColliderInput& last = lastCollider_[k];
      if (first || in.enabled != last.enabled || in.layer != last.layer) {
        replay->colliderInputs.push_back(in);
        toggled_.push_back(rc.body);
      }
      lastCollider_[k] = in;
    }
    for (b2Body* b = gameWorld->GetBodyList(); b != nullptr; b = b->GetNext()) {
      for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (!copy->colliderIndex.contains(colliderOf(f))) ++replay->unfollowed;
      }
    }

    lastBody_.resize(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const b2Body* g = bodies[i].game;
      b2Body* raw = bodies[i].raw;
      if (first) replay->starts.push_back({raw, g->GetPosition(), g->GetAngle(), g->GetLinearVelocity(), g->GetAngularVelocity()});
      Replay::BodyInput in;
      in.body = raw;
      in.force = g->*memberPointer(BodyForce{});
      in.torque = g->*memberPointer(BodyTorque{});
      in.gravityScale = g->GetGravityScale();
      in.linearDamping = g->GetLinearDamping();
      in.angularDamping = g->GetAngularDamping();
      in.velocity = g->GetLinearVelocity();
      in.spin = g->GetAngularVelocity();
      g->GetMassData(&in.mass);
      in.fixedRotation = g->IsFixedRotation();
      const Replay::BodyInput& last = lastBody_[i];
      if (in.force.x != 0.0f || in.force.y != 0.0f) in.what |= Replay::kForce;
      if (in.torque != 0.0f) in.what |= Replay::kTorque;
      if (first || in.gravityScale != last.gravityScale) in.what |= Replay::kGravityScale;
      if (first || in.linearDamping != last.linearDamping) in.what |= Replay::kLinearDamping;
      if (first || in.angularDamping != last.angularDamping) in.what |= Replay::kAngularDamping;
      const bool massChanged = in.fixedRotation != last.fixedRotation || in.mass.mass != last.mass.mass ||
                               in.mass.I != last.mass.I || in.mass.center != last.mass.center;
      if (first || massChanged || std::find(toggled_.begin(), toggled_.end(), raw) != toggled_.end())
        in.what |= Replay::kMass;
      if (!first) {
        in.moved = g->GetWorldCenter() - before_[i].centre;
        in.turned = g->GetAngle() - before_[i].angle;
        if (in.moved.x != 0.0f || in.moved.y != 0.0f || in.turned != 0.0f) in.what |= Replay::kMove;
        if (in.velocity != afterStep_[i].velocity || in.spin != afterStep_[i].spin) in.what |= Replay::kVelocity;
      }
      if (in.what != 0) replay->bodyInputs.push_back(in);
      lastBody_[i] = in;
    }

    for (b2Joint* j = gameWorld->GetJointList(); j != nullptr; j = j->GetNext()) {
      const auto raw = copy->joints.find(j);
      if (raw == copy->joints.end()) {
        ++replay->unfollowed;
        continue;
      }
      const Replay::JointInput in = Replay::JointInput::of(j, raw->second);
      const auto seen = lastJoint_.find(j);
      if (first || seen == lastJoint_.end() || !seen->second.sameSettings(in)) replay->jointInputs.push_back(in);
      lastJoint_[j] = in;
    }
    replay->steps.push_back({replay->colliderInputs.size(), replay->bodyInputs.size(), replay->jointInputs.size()});
  }

  void update() override {
    afterStep_.clear();
    for (const BodyPair& p : bodies) afterStep_.push_back({p.game->GetLinearVelocity(), p.game->GetAngularVelocity()});
  }

 private:
  struct Pose {
    b2Vec2 centre;
    float angle;
  };
  struct Motion {
    b2Vec2 velocity;
    float spin;
  };
  std::vector<Pose> before_;
  std::vector<Motion> afterStep_;
  std::vector<b2Body*> toggled_;
  std::vector<Replay::BodyInput> lastBody_;
  std::vector<Replay::ColliderInput> lastCollider_;
  std::unordered_map<const b2Joint*, Replay::JointInput> lastJoint_;
};

// The same bodies in plain Box2D, replaying a lap of what the game applied to them.
struct RawTrack {
  Mirror m;
  Replay replay;
  // How far the raw copy's bodies ended from the game's after one replayed lap (metres,
  // the largest of all bodies): small when the replay is the game's motion.
  float drift = 0.0f;

  // Rides a lap of `track` (a restart, the teleport's frame, then kFramesPerLap frames),
  // so that the next lap starts as every measured one does, after a lap; records that
  // next lap; and replays it twice into the copy, measuring the drift on the second.
  explicit RawTrack(Track& track) : m(mirror(PhysicsWorld::current().world())) {
    m.sameBroadPhase = copyBroadPhase(PhysicsWorld::current().world(), m);
    GameObject* holder = GameObject::create("StepRecorder");
    auto* recorder = holder->addComponent<StepRecorder>();
    recorder->replay = &replay;
    recorder->copy = &m;
    recorder->gameWorld = &PhysicsWorld::current().world();
    for (b2Body* game : oldestFirst(recorder->gameWorld->GetBodyList()))
      recorder->bodies.push_back({game, m.bodies.at(game)});
    for (const auto& [game, raw] : m.joints) {
      if (game->GetType() == e_distanceJoint) replay.distanceJoints.push_back(static_cast<b2DistanceJoint*>(raw));
    }
    recorder->setEnabled(false);
    rideLap(track);
    recorder->setEnabled(true);
    rideLap(track);
    recorder->setEnabled(false);
    GameObject::destroy(holder);
    for (int lap = 0; lap < 2; ++lap) {
      restart();
      for (std::size_t i = 0; i < replay.steps.size(); ++i) step(i);
    }
    for (const auto& [game, raw] : m.bodies)
      drift = std::max(drift, (game->GetPosition() - raw->GetPosition()).Length());
  }

  static void rideLap(Track& track) {
    track.restart();
    for (int i = 0; i <= kFramesPerLap; ++i) track.engine.frame(kFrameSeconds);
  }

  b2World& world() { return *m.world; }
  std::size_t lapSteps() const { return replay.steps.size(); }
  // Step `i` of the recorded lap (0 is the teleport's step).
  void step(std::size_t i) {
    replay.apply(i, m);
    m.world->Step(static_cast<float>(kFrameSeconds), PhysicsWorld::kVelocityIterations,
                  PhysicsWorld::kPositionIterations);
  }
  void restart() {
    for (const Replay::Start& s : replay.starts) {
      s.body->SetTransform(s.position, s.angle);
      s.body->SetLinearVelocity(s.velocity);
      s.body->SetAngularVelocity(s.spin);
      s.body->SetAwake(true);
    }
  }
};

void BM_RawBox2DStep(benchmark::State& state) {
  Track track;
  GlobalValuesManager::isSpeedUp = true;  // the lap replayed is one ridden at a steady pace
  RawTrack raw(track);
  GlobalValuesManager::isSpeedUp = false;
  std::size_t steps = 0;
  std::size_t allocations = 0;
  std::size_t next = raw.lapSteps();
  for (auto _ : state) {
    if (next == raw.lapSteps()) {
      state.PauseTiming();
      raw.restart();
      raw.step(0);  // the teleport's step, as in the engine laps
      next = 1;
      state.ResumeTiming();
    }
    const std::size_t before = allocationCount();
    raw.step(next++);
    allocations += allocationCount() - before;
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["bodies"] = raw.world().GetBodyCount();
  state.counters["joints"] = raw.world().GetJointCount();
  state.counters["replay_drift_m"] = raw.drift;
  state.counters["replay_unfollowed"] = raw.replay.unfollowed;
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

// The calling thread's CPU time, as a std::chrono clock.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;
  static time_point now() { return time_point(duration(threadCpuNanoseconds())); }
};

// Paired laps in one run: a lap of raw Box2D steps, then a lap of engine frames over
// the same bodies, each timed without its restart. One iteration is one pair.
void rideOverRaw(benchmark::State& state, int extraBikes, double goal) {
  // Thread CPU time: on a loaded machine wall time counts the waits for a core too.
  using Clock = ThreadCpuClock;
  Track track(extraBikes);
  GlobalValuesManager::isSpeedUp = true;
  RawTrack raw(track);
  Clock::duration rawTime{};
  Clock::duration engineTime{};
  std::size_t frames = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    raw.restart();
    raw.step(0);
    track.restart();
    track.engine.frame(kFrameSeconds);  // the teleport's own frame is not measured
    // The teleports moved every proxy of the two trees, each in its own order: from here
    // both ride the lap on the game's tree.
    if (raw.m.sameBroadPhase) copyBroadPhase(PhysicsWorld::current().world(), raw.m, false);
    const auto t0 = Clock::now();
    for (std::size_t i = 1; i < raw.lapSteps(); ++i) raw.step(i);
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
  state.counters["replay_drift_m"] = raw.drift;
  state.counters["replay_unfollowed"] = raw.replay.unfollowed;
  state.counters["same_broad_phase"] = raw.m.sameBroadPhase ? 1.0 : 0.0;
}

void BM_RidingOverRawRatio(benchmark::State& state) { rideOverRaw(state, 0, 1.10); }
void BM_EightBikesOverRawRatio(benchmark::State& state) { rideOverRaw(state, 7, 1.15); }
}  // namespace

// Raw Box2D first: the two results side by side give the ratio of the run.
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RidingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RidingOverRawRatio)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_EightBikesOverRawRatio)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK_MAIN();
