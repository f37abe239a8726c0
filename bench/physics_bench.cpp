// Cost of our physics layer over raw Box2D, and heap allocations once running.
//
// The scene is bike-like: a body box on two wheels hung on wheel joints (back motor
// on), a rider ragdoll of six parts held by hinge joints and tied to the body by two
// springs, on a ground strip of 200 points. It is built twice: through the engine's
// components (stepped by Engine::frame, one physics step plus one frame per
// iteration) and directly in Box2D (one b2World::Step per iteration). Sleeping is off
// in both so every step does the full work.
//
// Goals: BM_LayerOverRawRatio's "ratio" at most 1.25; "allocs_per_step" and
// "allocs_per_frame" 0.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/physics/wheel_joint2d.h"

namespace {

// Simulated seconds per step. The raw loops and the engine loops both use it, so the two sides
// cover the same simulated time.
constexpr float kStep = 0.02f;
// Points sit 1 m apart, so the strip runs from x = -100 to x = 99.
constexpr int kGroundPoints = 200;

float groundHeight(float x) { return 0.3f * std::sin(x * 0.2f); }

// One rider part in world coordinates. The circle test compares size.y with exactly 0.0f, which
// works because the table writes that zero literally.
struct Part {
  const char* name;
  Vec2 position;
  Vec2 size;  // box; size.y == 0 means a circle of radius size.x
  float mass;
};

// Rider parts, each hinged to the one before it (the head to the torso).
constexpr Part kRider[] = {
    {"Torso", {0.0f, 2.2f}, {0.3f, 0.7f}, 10.0f},     {"Head", {0.0f, 2.8f}, {0.18f, 0.0f}, 3.0f},
    {"UpperArm", {0.2f, 2.3f}, {0.12f, 0.4f}, 2.0f},  {"LowerArm", {0.4f, 2.0f}, {0.1f, 0.4f}, 2.0f},
    {"UpperLeg", {0.2f, 1.7f}, {0.14f, 0.45f}, 2.0f}, {"LowerLeg", {0.3f, 1.3f}, {0.12f, 0.45f}, 2.0f}};
// Index in kRider of the part each one hinges to, or -1 for the torso, which has no hinge. A
// parent must come before its child, because the builders look it up in the list of parts made so
// far. LowerArm (3) hangs on UpperArm (2), while both upper limbs hang on the torso (0).
constexpr int kHingedTo[] = {-1, 0, 0, 2, 0, 4};

// --- our layer ---------------------------------------------------------------

Rigidbody2D* addBody(const char* name, Vec2 position, Vec2 size, float mass) {
  GameObject* o = GameObject::create(name);
  o->transform()->setPosition(position);
  auto* body = o->addComponent<Rigidbody2D>();
  if (size.y == 0.0f) {
    o->addComponent<CircleCollider2D>()->setRadius(size.x);
  } else {
    o->addComponent<BoxCollider2D>()->setSize(size);
  }
  body->setMass(mass);
  return body;
}

// Needs a live Engine, since the objects and the physics world belong to the current one. Sizes,
// masses and joint settings are repeated by hand in buildRawScene: change both together, or the
// ratio no longer compares equal work.
void buildLayerScene() {
  GameObject* ground = GameObject::create("Ground");
  std::vector<Vec2> points;
  for (int i = 0; i < kGroundPoints; ++i) {
    const float x = -100.0f + static_cast<float>(i);
    points.push_back({x, groundHeight(x)});
  }
  ground->addComponent<EdgeCollider2D>()->setPoints(points);

  Rigidbody2D* body = addBody("Body", {0.0f, 1.2f}, {1.6f, 0.4f}, 90.0f);
  for (float x : {-0.7f, 0.7f}) {
    Rigidbody2D* wheel = addBody("Wheel", {x, 0.8f}, {0.4f, 0.0f}, 5.0f);
    auto* joint = body->gameObject()->addComponent<WheelJoint2D>();
    joint->setConnectedBody(wheel);
    // In the body's own frame: the body's centre is at y = 1.2, so -0.4 puts the anchor at 0.8, on
    // the wheel's centre.
    joint->setAnchor({x, -0.4f});
    joint->setSuspension({0.7f, 4.0f, 90.0f});
    // True for x = -0.7 alone, so just the back wheel is driven.
    joint->setUseMotor(x < 0.0f);
    // Speed in degrees per second, then the torque limit; the raw copy converts the same -30 to
    // radians.
    joint->setMotor({-30.0f, 300.0f});
  }
  std::vector<Rigidbody2D*> parts;
  for (int i = 0; i < 6; ++i) {
    const Part& p = kRider[i];
    parts.push_back(addBody(p.name, p.position, p.size, p.mass));
    if (kHingedTo[i] >= 0) {
      auto* hinge = parts.back()->gameObject()->addComponent<HingeJoint2D>();
      hinge->setConnectedBody(parts[static_cast<std::size_t>(kHingedTo[i])]);
      hinge->setUseLimits(true);
      hinge->setLimits({-60.0f, 60.0f});
    }
  }
  for (Rigidbody2D* tied : {parts[0], parts[5]}) {
    auto* spring = tied->gameObject()->addComponent<SpringJoint2D>();
    spring->setConnectedBody(body);
    // The body is not rotated yet, so a difference of world positions is also an offset in its
    // frame. The torso gives (0, 2.2) - (0, 1.2) = (0, 1), which puts both ends of the spring on
    // the torso's centre.
    spring->setConnectedAnchor(tied->position() - body->position());
    spring->setDistance(0.05f);
    spring->setFrequency(5.0f);
    spring->setDampingRatio(0.5f);
  }
  PhysicsWorld::current().world().SetAllowSleeping(false);
}

// --- raw Box2D -----------------------------------------------------------------

b2Body* rawBody(b2World& world, Vec2 position, Vec2 size, float mass) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(position.x, position.y);
  b2Body* body = world.CreateBody(&def);
  // Both shapes are declared outside the branches because the fixture definition holds just a
  // pointer, which must stay valid until CreateFixture clones the shape.
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef fixture;
  // Any positive density would do: it gives the shape a mass and inertia to scale, and both are
  // replaced below.
  fixture.density = 1.0f;
  fixture.friction = 0.4f;
  if (size.y == 0.0f) {
    circle.m_radius = size.x;
    fixture.shape = &circle;
  } else {
    // SetAsBox takes half extents, while Part holds full sizes.
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    fixture.shape = &box;
  }
  body->CreateFixture(&fixture);
  b2MassData md;
  body->GetMassData(&md);
  const float scale = mass / md.mass;
  // Box2D reports inertia about the body's origin, so the centre's share is taken off, the rest
  // scaled with the mass, and the share for the new mass put back. The 1.6 x 0.4 body has mass
  // 0.64 at density 1, so its scale is 90 / 0.64 = 140.625 and its inertia becomes 20.4.
  md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * scale + mass * b2Dot(md.center, md.center);
  md.mass = mass;
  // Must follow CreateFixture, which recomputes the mass from the density and would overwrite
  // these values.
  body->SetMassData(&md);
  return body;
}

void buildRawScene(b2World& world) {
  world.SetAllowSleeping(false);
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  std::vector<b2Vec2> points;
  // Points go from right to left because a Box2D chain collides on one side, the right of its
  // direction. In this order that side faces up; the other way round the bodies would fall
  // through.
  for (int i = kGroundPoints - 1; i >= 0; --i) {
    const float x = -100.0f + static_cast<float>(i);
    points.push_back({x, groundHeight(x)});
  }
  b2ChainShape chain;
  // The ghost vertices before and after the chain continue its end segments in a straight line, at
  // x = 100 and x = -101, so the ends collide as if the ground went on.
  chain.CreateChain(points.data(), kGroundPoints, points.front() + (points.front() - points[1]),
                    points.back() + (points.back() - points[points.size() - 2]));
  b2FixtureDef groundFixture;
  groundFixture.shape = &chain;
  groundFixture.friction = 0.4f;
  ground->CreateFixture(&groundFixture);

  b2Body* body = rawBody(world, {0.0f, 1.2f}, {1.6f, 0.4f}, 90.0f);
  for (float x : {-0.7f, 0.7f}) {
    b2Body* wheel = rawBody(world, {x, 0.8f}, {0.4f, 0.0f}, 5.0f);
    b2WheelJointDef def;
    def.Initialize(body, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
    // Turns 4 Hz and damping ratio 0.7 into stiffness and damping using both bodies' masses, so
    // rawBody must have set them already. For 90 and 5 the effective mass is 90 * 5 / 95 = 4.74,
    // giving a stiffness of about 2992.
    b2LinearStiffness(def.stiffness, def.damping, 4.0f, 0.7f, body, wheel);
    def.enableMotor = x < 0.0f;
    def.motorSpeed = -30.0f * kDegToRad;
    def.maxMotorTorque = 300.0f;
    world.CreateJoint(&def);
  }
  std::vector<b2Body*> parts;
  for (int i = 0; i < 6; ++i) {
    const Part& p = kRider[i];
    parts.push_back(rawBody(world, p.position, p.size, p.mass));
    if (kHingedTo[i] >= 0) {
      b2RevoluteJointDef def;
      // Takes the reference angle from the current poses, so the limits below are measured from
      // the pose the rider is built in.
      def.Initialize(parts.back(), parts[static_cast<std::size_t>(kHingedTo[i])], parts.back()->GetPosition());
      def.enableLimit = true;
      def.lowerAngle = -60.0f * kDegToRad;
      def.upperAngle = 60.0f * kDegToRad;
      world.CreateJoint(&def);
    }
  }
  for (b2Body* tied : {parts[0], parts[5]}) {
    b2DistanceJointDef def;
    def.Initialize(tied, body, tied->GetPosition(), tied->GetPosition());
    def.length = 0.05f;
    // Initialize sets both limits to the starting length, which would make a rigid rod. Opening
    // the range lets the stiffness and damping act as a spring.
    def.minLength = 0.0f;
    def.maxLength = FLT_MAX;
    b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.5f, tied, body);
    world.CreateJoint(&def);
  }
}

// --- benchmarks ----------------------------------------------------------------

void BM_RawBox2DStep(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, -9.81f));
  buildRawScene(world);
  // One simulated second first, so that contacts form and Box2D's buffers grow before allocations
  // are counted.
  for (int i = 0; i < 50; ++i) world.Step(kStep, 8, 3);
  const std::size_t before = allocationCount();
  std::size_t steps = 0;
  for (auto _ : state) {
    world.Step(kStep, 8, 3);
    ++steps;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(allocationCount() - before) / static_cast<double>(std::max<std::size_t>(steps, 1));
}

void BM_LayerStepAndFrame(benchmark::State& state) {
  // Constructed before the scene, which is built into this engine's world.
  Engine engine;
  buildLayerScene();
  engine.runFrames(50, kStep);
  const std::size_t before = allocationCount();
  std::size_t frames = 0;
  for (auto _ : state) {
    engine.frame(kStep);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocationCount() - before) / static_cast<double>(std::max<std::size_t>(frames, 1));
}

// Both variants in one run, alternating blocks, so the ratio compares like with like.
void BM_LayerOverRawRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  // Steps per timed block. Long blocks keep the cost of reading the clock small beside the work
  // measured.
  constexpr int kBlock = 200;
  b2World world(b2Vec2(0.0f, -9.81f));
  buildRawScene(world);
  Engine engine;
  buildLayerScene();
  for (int i = 0; i < 50; ++i) world.Step(kStep, 8, 3);
  engine.runFrames(50, kStep);
  Clock::duration raw{};
  Clock::duration layer{};
  std::size_t layerFrames = 0;
  std::size_t layerAllocations = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBlock; ++i) world.Step(kStep, 8, 3);
    auto t1 = Clock::now();
    // The count covers the engine's block alone. Its two reads fall inside the timed span, but are
    // spread over 200 frames.
    const std::size_t a0 = allocationCount();
    for (int i = 0; i < kBlock; ++i) engine.frame(kStep);
    layerAllocations += allocationCount() - a0;
    auto t2 = Clock::now();
    raw += t1 - t0;
    layer += t2 - t1;
    layerFrames += kBlock;
  }
  // Both blocks hold the same number of steps, so total times divide directly: 12 ms over 10 ms
  // gives 1.2.
  state.counters["ratio"] =
      raw.count() > 0 ? static_cast<double>(layer.count()) / static_cast<double>(raw.count()) : 0.0;
  state.counters["goal_ratio_max"] = 1.25;
  state.counters["allocs_per_frame"] =
      static_cast<double>(layerAllocations) / static_cast<double>(std::max<std::size_t>(layerFrames, 1));
}

}  // namespace

// The bike's suspension swap: two box colliders on one body trade places every step.
// Goal: no heap allocation once warm.
void BM_ColliderSwap(benchmark::State& state) {
  Engine engine;
  GameObject* ground = GameObject::create("Ground");
  ground->addComponent<EdgeCollider2D>()->setPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
  GameObject* o = GameObject::create("Body");
  o->transform()->setPosition({0.0f, 0.5f, 0.0f});
  o->addComponent<Rigidbody2D>();
  auto* a = o->addComponent<BoxCollider2D>();
  auto* b = o->addComponent<BoxCollider2D>();
  b->setSize({1.0f, 1.2f});
  // One collider starts off, so flipping both each frame swaps them instead of switching the pair
  // on and off together.
  b->setEnabled(false);
  // Twenty swaps switch each collider on and off several times, and the even count ends in the
  // starting arrangement.
  for (int i = 0; i < 20; ++i) {  // warm the allocators
    a->setEnabled(!a->enabled());
    b->setEnabled(!b->enabled());
    engine.frame(0.02);
  }
  std::size_t frames = 0;
  const std::size_t before = allocationCount();
  for (auto _ : state) {
    a->setEnabled(!a->enabled());
    b->setEnabled(!b->enabled());
    engine.frame(0.02);
    ++frames;
  }
  state.counters["allocs_per_swap"] = static_cast<double>(allocationCount() - before) / static_cast<double>(frames);
}

BENCHMARK(BM_RawBox2DStep);
BENCHMARK(BM_ColliderSwap);
BENCHMARK(BM_LayerStepAndFrame);
// A fixed count makes the run 100 * 200 = 20000 steps on each side.
BENCHMARK(BM_LayerOverRawRatio)->Iterations(100);
BENCHMARK_MAIN();
