// Adding and removing subsystems, behaviours, routines and delayed calls from inside
// every pass of the frame. Each case runs under ASan in CI: a list that the frame is
// walking must never be reallocated or shifted under it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

enum class Pass {
  Start,
  FixedUpdate,
  PhysicsStep,
  Update,
  DelayedCall,
  Routine,
  AfterRoutines,
  LateUpdate,
  Destruction,
  SceneUnloading,
  BeforeDraw,
  Draw,
  AfterDraw,
};
constexpr std::array kPasses = {Pass::Start,       Pass::FixedUpdate,    Pass::PhysicsStep,   Pass::Update,
                                Pass::DelayedCall, Pass::Routine,        Pass::AfterRoutines, Pass::LateUpdate,
                                Pass::Destruction, Pass::SceneUnloading, Pass::BeforeDraw,    Pass::Draw,
                                Pass::AfterDraw};

enum class Change {
  AddSubsystems,
  RemoveSubsystem,
  AddBehaviour,
  RemoveBehaviour,
  StartRoutine,
  StopRoutines,  // the victim's and the acting behaviour's own
  AddDelayedCall,
  CancelDelayedCalls,  // the victim's and the acting behaviour's own
  LoadSceneNow,        // deletes the bystanders, which come first in every list
};
constexpr std::array kChanges = {Change::AddSubsystems,   Change::RemoveSubsystem,    Change::AddBehaviour,
                                 Change::RemoveBehaviour, Change::StartRoutine,       Change::StopRoutines,
                                 Change::AddDelayedCall,  Change::CancelDelayedCalls, Change::LoadSceneNow};

const char* passName(Pass p) {
  constexpr std::array names = {"Start",      "FixedUpdate",   "PhysicsStep", "Update",      "DelayedCall",
                                "Routine",    "AfterRoutines", "LateUpdate",  "Destruction", "SceneUnloading",
                                "BeforeDraw", "Draw",          "AfterDraw"};
  return names[static_cast<std::size_t>(p)];
}
const char* changeName(Change c) {
  constexpr std::array names = {"AddSubsystems",   "RemoveSubsystem",    "AddBehaviour",
                                "RemoveBehaviour", "StartRoutine",       "StopRoutines",
                                "AddDelayedCall",  "CancelDelayedCalls", "LoadSceneNow"};
  return names[static_cast<std::size_t>(c)];
}

void PrintTo(Pass p, std::ostream* out) { *out << passName(p); }
void PrintTo(Change c, std::ostream* out) { *out << changeName(c); }

// Counts every subsystem call; runs `act` (once) in the pass it is told.
class CountingSubsystem : public EngineSubsystem {
 public:
  std::array<int, kPasses.size()> calls{};
  Pass actIn = Pass::Start;
  std::function<void()> act;

  void physicsStep(float) override { note(Pass::PhysicsStep); }
  void afterRoutines() override { note(Pass::AfterRoutines); }
  void beforeDraw() override { note(Pass::BeforeDraw); }
  void draw() override { note(Pass::Draw); }
  void afterDraw() override { note(Pass::AfterDraw); }
  bool draws() const override { return true; }
  void sceneUnloading() override { note(Pass::SceneUnloading); }
  int count(Pass p) const { return calls[static_cast<std::size_t>(p)]; }

 private:
  void note(Pass p) {
    ++calls[static_cast<std::size_t>(p)];
    if (p == actIn && act) std::exchange(act, nullptr)();
  }
};

// A behaviour whose routine and repeating delayed call count their runs.
class Victim : public Behaviour {
 public:
  int updates = 0;
  int routineSteps = 0;
  int delayedCalls = 0;
  int extraSteps = 0;
  int onceCalls = 0;
  void tick() { ++delayedCalls; }
  void once() { ++onceCalls; }
  Routine loop() {
    for (;;) {
      ++routineSteps;
      co_await NextFrame{};
    }
  }
  Routine extra() {
    for (;;) {
      ++extraSteps;
      co_await NextFrame{};
    }
  }

 protected:
  void start() override {
    startCoroutine(loop());
    invokeRepeating(&Victim::tick, 0.0f, 0.01f);
  }
  void update() override {
    if (lastUpdateFrame == Time::frameCount()) ++repeatedUpdates;
    lastUpdateFrame = Time::frameCount();
    ++updates;
  }

 public:
  std::uint64_t lastUpdateFrame = 0;
  int repeatedUpdates = 0;
};

// Runs `act` (once) in the behaviour pass, delayed call or routine it is told; its
// own routine and delayed call keep running until it acts.
class Actor : public Behaviour {
 public:
  Pass actIn = Pass::Start;
  std::function<void()> act;
  bool armed = false;  // set from the second frame on, so everything has started
  int routineSteps = 0;
  int delayedCalls = 0;

  void delayed() {
    ++delayedCalls;
    fire(Pass::DelayedCall);
  }
  Routine loop() {
    for (;;) {
      ++routineSteps;
      fire(Pass::Routine);
      co_await NextFrame{};
    }
  }

 protected:
  void start() override {
    startCoroutine(loop());
    invokeRepeating(&Actor::delayed, 0.0f, 0.01f);
    fire(Pass::Start);
  }
  void fixedUpdate() override { fire(Pass::FixedUpdate); }
  void update() override { fire(Pass::Update); }
  void lateUpdate() override { fire(Pass::LateUpdate); }
  void onDestroy() override { fire(Pass::Destruction); }

 private:
  void fire(Pass p) {
    if (p == actIn && armed && act) std::exchange(act, nullptr)();
  }
};

class Spawned : public Behaviour {
 public:
  static inline int updates = 0;

 protected:
  void update() override { ++updates; }
};

class Bystander : public Behaviour {
 protected:
  void update() override {}
};

class FrameChangeTest : public ::testing::TestWithParam<std::tuple<Pass, Change>> {};

TEST_P(FrameChangeTest, ChangeDuringPassIsSafeAndTakesEffect) {
  const auto [pass, change] = GetParam();
  CountingSubsystem victimSystem;  // outlives the engine
  Engine engine;
  SceneManager::registerScene("Next", [](std::string_view) { return SceneBuild{}; });
  Spawned::updates = 0;

  // Subsystems: the actor first, so the victim and the tail come after it in the list.
  auto* actorSystem = static_cast<CountingSubsystem*>(engine.adoptSubsystem(std::make_unique<CountingSubsystem>()));
  engine.addSubsystem(&victimSystem);
  auto* tailSystem = static_cast<CountingSubsystem*>(engine.adoptSubsystem(std::make_unique<CountingSubsystem>()));

  auto persistent = [](const char* name) {
    GameObject* o = GameObject::create(name);
    GameObject::dontDestroyOnLoad(o);
    return o;
  };
  std::vector<ObjectId> bystanders;
  for (int i = 0; i < 3; ++i) bystanders.push_back(GameObject::create("Bystander")->addComponent<Bystander>()->id());
  Actor* actor = persistent("Actor")->addComponent<Actor>();
  GameObject* victimObject = persistent("Victim");
  const ObjectId victimId = victimObject->id();
  auto* victim = victimObject->addComponent<Victim>();
  // The object whose destruction is the Destruction pass.
  Actor* dying = pass == Pass::Destruction ? GameObject::create("Dying")->addComponent<Actor>() : nullptr;
  engine.frame(0.02);  // everything starts
  // start() of an actor made now runs in the next frame, when the others run already.
  if (pass == Pass::Start) actor = persistent("StartActor")->addComponent<Actor>();
  Actor* acting = pass == Pass::Destruction ? dying : actor;

  std::vector<CountingSubsystem*> added;
  Victim* late = nullptr;
  struct Counts {
    int updates = 0, routineSteps = 0, delayedCalls = 0;
  } before;  // the victim's counts at the change
  int actingStepsAtChange = -1, actingCallsAtChange = -1;
  std::array<int, kPasses.size()> victimSystemAtChange{};
  bool changed = false;
  std::function<void()> act = [&] {
    changed = true;
    before.updates = victim->updates;
    before.routineSteps = victim->routineSteps;
    before.delayedCalls = victim->delayedCalls;
    actingStepsAtChange = acting->routineSteps;
    actingCallsAtChange = acting->delayedCalls;
    victimSystemAtChange = victimSystem.calls;
    switch (change) {
      case Change::AddSubsystems:
        // More than any list has room for, so a list that is being walked would move.
        for (int i = 0; i < 40; ++i) {
          added.push_back(
              static_cast<CountingSubsystem*>(engine.adoptSubsystem(std::make_unique<CountingSubsystem>())));
        }
        break;
      case Change::RemoveSubsystem: engine.removeSubsystem(&victimSystem); break;
      case Change::AddBehaviour:
        for (int i = 0; i < 40; ++i) persistent("Spawned")->addComponent<Spawned>();
        late = persistent("Late")->addComponent<Victim>();
        break;
      case Change::RemoveBehaviour: GameObject::destroy(victimObject); break;
      case Change::StartRoutine: victim->startCoroutine(victim->extra()); break;
      case Change::StopRoutines:
        victim->stopAllCoroutines();
        acting->stopAllCoroutines();
        break;
      case Change::AddDelayedCall: victim->invoke(&Victim::once, 0.0f); break;
      case Change::CancelDelayedCalls:
        victim->cancelInvoke();
        acting->cancelInvoke();
        break;
      case Change::LoadSceneNow: EXPECT_TRUE(SceneManager::loadSceneNow("Next")); break;
    }
  };

  const bool bySubsystem = pass == Pass::PhysicsStep || pass == Pass::AfterRoutines || pass == Pass::SceneUnloading ||
                           pass == Pass::BeforeDraw || pass == Pass::Draw || pass == Pass::AfterDraw;
  if (bySubsystem) {
    actorSystem->actIn = pass;
    actorSystem->act = act;
  } else {
    acting->actIn = pass;
    acting->act = act;
    acting->armed = true;
  }
  if (pass == Pass::Destruction) GameObject::destroy(dying->gameObject());
  if (pass == Pass::SceneUnloading) SceneManager::loadScene("Next");
  const std::array<int, kPasses.size()> tailBefore = tailSystem->calls;
  engine.frame(0.02);  // the change happens in this frame
  ASSERT_TRUE(changed) << "the change never ran";
  engine.frame(0.02);
  engine.frame(0.02);

  // Every subsystem that stayed was called once per pass and frame: none twice, none
  // skipped, also in the frame of the change.
  for (Pass p : {Pass::PhysicsStep, Pass::AfterRoutines, Pass::BeforeDraw, Pass::Draw, Pass::AfterDraw}) {
    const auto i = static_cast<std::size_t>(p);
    EXPECT_EQ(tailSystem->calls[i] - tailBefore[i], 3) << passName(p);
  }

  if (pass == Pass::SceneUnloading) {
    // A scene loaded at once from inside the unloading is one more unloading.
    EXPECT_EQ(tailSystem->count(Pass::SceneUnloading), change == Change::LoadSceneNow ? 2 : 1);
  }

  switch (change) {
    case Change::AddSubsystems:
      ASSERT_EQ(added.size(), 40u);
      for (CountingSubsystem* s : added) {
        // Called from the next pass on; never half-way through a draw.
        EXPECT_GE(s->count(Pass::AfterRoutines), 2);
        EXPECT_EQ(s->count(Pass::BeforeDraw), s->count(Pass::AfterDraw));
      }
      break;
    case Change::RemoveSubsystem:
      // Not called again from the moment it is removed.
      EXPECT_EQ(victimSystem.calls, victimSystemAtChange);
      break;
    case Change::AddBehaviour:
      ASSERT_NE(late, nullptr);
      EXPECT_GE(late->updates, 2);
      EXPECT_GE(late->routineSteps, 2);
      EXPECT_EQ(Spawned::updates % 40, 0);
      EXPECT_GE(Spawned::updates, 80);
      break;
    case Change::RemoveBehaviour: EXPECT_EQ(Object::resolve(victimId), nullptr); break;
    case Change::StartRoutine: EXPECT_GE(victim->extraSteps, 3); break;
    case Change::StopRoutines:
      EXPECT_EQ(victim->routineSteps, before.routineSteps);
      if (pass != Pass::Destruction) {
        EXPECT_EQ(acting->routineSteps, actingStepsAtChange);
      }
      break;
    case Change::AddDelayedCall: EXPECT_EQ(victim->onceCalls, 1); break;
    case Change::CancelDelayedCalls:
      EXPECT_EQ(victim->delayedCalls, before.delayedCalls);
      if (pass != Pass::Destruction) {
        EXPECT_EQ(acting->delayedCalls, actingCallsAtChange);
      }
      break;
    case Change::LoadSceneNow:
      for (ObjectId id : bystanders) EXPECT_EQ(Object::resolve(id), nullptr);
      break;
  }
  if (change != Change::RemoveBehaviour) {
    EXPECT_EQ(victim->repeatedUpdates, 0);
  }
  if (change != Change::RemoveBehaviour) {
    EXPECT_GE(victim->updates - before.updates, 2);
  }
  if (change != Change::RemoveSubsystem) engine.removeSubsystem(&victimSystem);
}

INSTANTIATE_TEST_SUITE_P(EveryPass, FrameChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kPasses), ::testing::ValuesIn(kChanges)),
                         [](const ::testing::TestParamInfo<FrameChangeTest::ParamType>& param) {
                           return std::string(passName(std::get<0>(param.param))) +
                                  changeName(std::get<1>(param.param));
                         });

// The level case: with the physics world and audio registered, a finish line whose
// trigger starts the first tween of the run.
class FinishLine : public Behaviour {
 public:
  int tweens = 0;
  void onTriggerEnter2D(Collider2D*) override {
    Tween::scale(transform(), {2.0f, 2.0f, 1.0f}, 0.1f);
    ++tweens;
  }
};

TEST(FrameChange, TriggerThatStartsTheFirstTweenOfTheRun) {
  Engine engine;
  AudioSystem::useSilent();
  GameObject* zone = GameObject::create("Finish");
  auto* box = zone->addComponent<BoxCollider2D>();
  box->setSize({2.0f, 2.0f});
  box->setIsTrigger(true);
  auto* line = zone->addComponent<FinishLine>();
  AudioSystem::attach();
  ASSERT_NE(engine.findSubsystem<PhysicsWorld>(), nullptr);
  ASSERT_NE(engine.findSubsystem<AudioSystem>(), nullptr);
  ASSERT_EQ(engine.findSubsystem<TweenSystem>(), nullptr);

  GameObject* ball = GameObject::create("Ball");
  ball->transform()->setPosition(Vec3{0.0f, 3.0f, 0.0f});
  auto* body = ball->addComponent<Rigidbody2D>();
  ball->addComponent<CircleCollider2D>()->setRadius(0.25f);
  body->setGravityScale(0.0f);
  body->setVelocity({0.0f, -10.0f});

  for (int i = 0; i < 30 && line->tweens == 0; ++i) engine.frame(0.02);
  ASSERT_EQ(line->tweens, 1);
  engine.runFrames(10, 0.02);
  EXPECT_NE(engine.findSubsystem<TweenSystem>(), nullptr);
  EXPECT_NEAR(zone->transform()->localScale().x, 2.0f, 1e-4f);
}

}  // namespace
