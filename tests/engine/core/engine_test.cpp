/*
 * Checks the engine's frame loop and what hangs on it: the order of a behaviour's moments, physics
 * steps, scaled time, delayed calls, routines, destruction, activation, lookup by name, messages,
 * input and focus. Small behaviours write down what they receive, either in the shared events list
 * or in a log of their own; a test then runs frames of a chosen length and compares the record.
 * Because every length is given, the expected frame numbers and step counts can be worked out by
 * hand.
 */
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {

// Shared by the recording behaviours so that the order between several of them can be seen. The
// fixture empties it before each test, and tests empty it again to look at a single frame.
std::vector<std::string> events;

// Records every moment it receives as "name.moment".
class Recorder : public Behaviour {
 public:
  // The counters go on after events is cleared, so they suit tests that only need totals.
  explicit Recorder(std::string name = "r") : label(std::move(name)) {}
  std::string label;
  int fixedUpdates = 0;
  int updates = 0;

 protected:
  void awake() override { events.push_back(label + ".awake"); }
  void onEnable() override { events.push_back(label + ".onEnable"); }
  void start() override { events.push_back(label + ".start"); }
  void fixedUpdate() override {
    ++fixedUpdates;
    events.push_back(label + ".fixedUpdate");
  }
  void update() override {
    ++updates;
    events.push_back(label + ".update");
  }
  void lateUpdate() override { events.push_back(label + ".lateUpdate"); }
  void onDisable() override { events.push_back(label + ".onDisable"); }
  void onDestroy() override { events.push_back(label + ".onDestroy"); }
};

// Gives the object and its recorder the same name, so an event also tells which object to look
// for.
Recorder* makeRecorder(const std::string& label) {
  GameObject* o = GameObject::create(label);
  auto* r = o->addComponent<Recorder>(label);
  events.push_back(label + ".created");  // after awake/onEnable, which ran in addComponent
  return r;
}

// Each test gets an Engine of its own, and the frame numbers and times expected below count from
// its start.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { events.clear(); }
  Engine engine;
};

// start() comes before the first physics step and only once: the second frame has none. The
// physics steps run before update().
TEST_F(EngineTest, MomentsRunInFrameOrder) {
  makeRecorder("a");
  // 0.03 s: exactly one physics step of 0.02 s, 0.01 s left in the accumulator.
  engine.frame(0.03);
  const std::vector<std::string> expected = {"a.awake",       "a.onEnable", "a.created",   "a.start",
                                             "a.fixedUpdate", "a.update",   "a.lateUpdate"};
  EXPECT_EQ(events, expected);
  events.clear();
  engine.frame(0.03);  // 0.04 s accumulated: two steps
  EXPECT_EQ(events, (std::vector<std::string>{"a.fixedUpdate", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

// Created during another behaviour's update(): awake and onEnable at once, start()
// and the first updates only in the next frame.
class Spawner : public Behaviour {
 protected:
  void update() override {
    // Spawns once only; otherwise the second frame would add another set of creation events.
    if (!spawned_) {
      spawned_ = true;
      makeRecorder("late");
    }
  }

 private:
  bool spawned_ = false;
};

// Both frames are long enough for a physics step. In the first, the late pass still lies ahead
// when the recorder is made, yet it gets no lateUpdate: a behaviour that has not started is left
// out of the whole frame.
TEST_F(EngineTest, BehaviourCreatedMidFrameStartsNextFrame) {
  GameObject::create("spawner")->addComponent<Spawner>();
  engine.frame(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"late.awake", "late.onEnable", "late.created"}));
  events.clear();
  engine.frame(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"late.start", "late.fixedUpdate", "late.update", "late.lateUpdate"}));
}

// Classes that override only some moments; the hooks are seen through the classes in
// between too, and a hook declared private counts as there.
class UpdateOnly : public Behaviour {
 public:
  explicit UpdateOnly(std::string name) : label(std::move(name)) {}
  std::string label;
  // Switched off from inside update(), so a test can change the list while the engine is walking
  // through it.
  Behaviour* disableNext = nullptr;

 protected:
  void update() override {
    events.push_back(label + ".update");
    if (disableNext != nullptr) disableNext->setEnabled(false);
  }
};
// Overrides nothing itself; its update hook has to be found in the base class.
class UpdateOnlyChild : public UpdateOnly {
 public:
  using UpdateOnly::UpdateOnly;
};
class LateOnly : public Behaviour {
 private:
  void lateUpdate() override { events.push_back("late.lateUpdate"); }
};
// Never added to an object; it serves the compile-time check of the collision hook.
class StaysOnly : public Behaviour {
 public:
  void onCollisionStay2D(const Collision2D&) override {}
};

TEST_F(EngineTest, PassesVisitBehavioursWithTheHookInCreationOrder) {
  // Worked out by the compiler from the overrides, so a mistake here stops the build and not the
  // test.
  static_assert(component_detail::hooksOf<UpdateOnlyChild>() == Behaviour::kUpdateHook);
  static_assert(component_detail::hooksOf<LateOnly>() == Behaviour::kLateUpdateHook);
  static_assert(component_detail::hooksOf<StaysOnly>() == Behaviour::kCollisionStayHook);
  // Recorder overrides awake, start, enable, disable and destroy moments as well, but those have
  // no bit here.
  static_assert(component_detail::hooksOf<Recorder>() ==
                (Behaviour::kFixedUpdateHook | Behaviour::kUpdateHook | Behaviour::kLateUpdateHook));
  GameObject* o = GameObject::create("mixed");
  auto* first = o->addComponent<UpdateOnly>("first");
  EXPECT_EQ(first->hooks(), Behaviour::kUpdateHook);
  o->addComponent<LateOnly>();
  auto* second = o->addComponent<UpdateOnlyChild>("second");
  // Made without addComponent<T>: its hooks are unknown, so it is visited everywhere.
  auto* third = new UpdateOnly("third");
  // The object takes ownership; the raw pointer stays usable until the component is destroyed.
  o->addComponent(std::unique_ptr<Component>(third));
  EXPECT_EQ(third->hooks(), Behaviour::kAllHooks);
  makeRecorder("r");
  // Gets awake and start out of the way, so the next frame shows the regular passes alone.
  engine.frame(0.02);
  events.clear();
  engine.frame(0.02);
  // One pass is finished for all behaviours before the next begins, and within a pass they come in
  // the order they were added, whichever way that was done.
  EXPECT_EQ(events, (std::vector<std::string>{"r.fixedUpdate", "first.update", "second.update", "third.update",
                                              "r.update", "late.lateUpdate", "r.lateUpdate"}));

  // Disabled during the pass by the one before it: skipped from this pass on. Destroyed:
  // no more moments, gone from the lists at the frame's end; the others keep their order.
  first->disableNext = second;
  GameObject::destroy(third);
  events.clear();
  engine.frame(0.02);
  EXPECT_EQ(events,
            (std::vector<std::string>{"r.fixedUpdate", "first.update", "r.update", "late.lateUpdate", "r.lateUpdate"}));
  // Has to be cleared before second is enabled again, or first would switch it off in the same
  // pass. Once back, second runs at its old place and not at the end.
  first->disableNext = nullptr;
  second->setEnabled(true);
  events.clear();
  engine.frame(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"r.fixedUpdate", "first.update", "second.update", "r.update",
                                              "late.lateUpdate", "r.lateUpdate"}));
}

// Ten frames of 0.02 s make ten steps. At scale 0 ten more frames raise updates to 20 while steps
// and scaled time stay put, and real time reaches 20 * 0.02 = 0.4 s.
TEST_F(EngineTest, TimeScaleZeroStopsPhysicsButNotFrames) {
  Recorder* r = makeRecorder("a");
  engine.runFrames(10, 0.02);
  EXPECT_EQ(r->fixedUpdates, 10);
  Time::setTimeScale(0.0f);
  const double scaledBefore = Time::time();
  engine.runFrames(10, 0.02);
  EXPECT_EQ(r->fixedUpdates, 10);
  EXPECT_EQ(r->updates, 20);
  // Exact comparison on purpose: nothing at all may be added while the scale is 0.
  EXPECT_EQ(Time::time(), scaledBefore);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.4, 1e-9);
  Time::setTimeScale(1.0f);
  engine.frame(0.02);
  EXPECT_EQ(r->fixedUpdates, 11);
}

// A 5 s stall counts as kMaxFrameSeconds in both deltas, so game logic never sees the whole jump;
// the real-time clock still moves on by the full 5 s.
TEST_F(EngineTest, LongFramesAreCappedAndCounted) {
  engine.frame(5.0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kMaxFrameSeconds);
  EXPECT_FLOAT_EQ(Time::deltaTime(), kMaxFrameSeconds);
  EXPECT_EQ(Time::frameCount(), 1u);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-9);
}

// Entries carry the frame number, as in "ping@3", so one list shows both order and timing.
class Delayed : public Behaviour {
 public:
  std::vector<std::string> log;
  void ping() { log.push_back("ping@" + std::to_string(Time::frameCount())); }
  void tick() { log.push_back("tick@" + std::to_string(Time::frameCount())); }

  // Goes through three kinds of wait in turn: for the next frame, for scaled seconds and for
  // another routine to end.
  Routine steps() {
    log.push_back("step0@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("step1@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{0.1f};
    log.push_back("step2@" + std::to_string(Time::frameCount()));
    co_await child();
    log.push_back("step3@" + std::to_string(Time::frameCount()));
  }
  Routine child() {
    log.push_back("child@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("childEnd@" + std::to_string(Time::frameCount()));
  }

 protected:
  void update() override { ++updates; }

 public:
  int updates = 0;
};

TEST_F(EngineTest, DelayedCallsAndRoutinesRunOnScaledTimeWhileFramesGoOn) {
  auto* d = GameObject::create("d")->addComponent<Delayed>();
  engine.frame(0.05);  // frame 1
  d->invoke(&Delayed::ping, 0.1f);
  d->invokeRepeating(&Delayed::tick, 0.05f, 0.05f);
  // Runs to the first wait inside this call, which is why step0 is logged in frame 1, before frame
  // 2 begins.
  d->startCoroutine(d->steps());
  engine.runFrames(6, 0.05);  // frames 2..7, scaled time 0.10 .. 0.35
  EXPECT_EQ(d->updates, 7);
  // Scaled time is 0.05 s after frame 1, so tick is due at 0.10 s and every 0.05 s from there,
  // ping at 0.15 s in frame 3. step1 runs in frame 2 at 0.10 s and waits 0.1 s, so step2 comes in
  // frame 4 at 0.20 s and enters the child at once. The child ends in frame 5, but its parent goes
  // on only in frame 6. Within a frame, delayed calls come before routines.
  const std::vector<std::string> expected = {"step0@1", "tick@2",  "step1@2", "ping@3", "tick@3",
                                             "tick@4",  "step2@4", "child@4", "tick@5", "childEnd@5",
                                             "tick@6",  "step3@6", "tick@7"};
  EXPECT_EQ(d->log, expected);

  // Frozen time: the repeating call and timed waits hold, frame updates go on.
  d->log.clear();
  Time::setTimeScale(0.0f);
  engine.runFrames(5, 0.05);
  EXPECT_TRUE(d->log.empty());
  EXPECT_EQ(d->updates, 12);
  // Cancelled while time is frozen, so the call that was still due must not fire once time moves
  // again.
  d->cancelInvoke(&Delayed::tick);
  Time::setTimeScale(1.0f);
  engine.runFrames(3, 0.05);
  EXPECT_TRUE(d->log.empty());
}

// Lets a test decide when the operation is done.
class Operation : public AsyncOperation {
 public:
  void finish() { markDone(); }
};

class Waiter : public Behaviour {
 public:
  // Held by the behaviour and, while it waits, by the routine; the use count at the end of the
  // test shows that the routine has let go of its share.
  std::shared_ptr<Operation> operation = std::make_shared<Operation>();
  int stage = 0;
  Routine run() {
    stage = 1;
    co_await WaitUntilDone{operation};  // a braced temporary, as callers write it
    stage = 2;
    co_await WaitUntil{[this] { return stage == 2; }};
    stage = 3;
  }
};

TEST_F(EngineTest, RoutinesWaitForOperationsAndConditions) {
  auto* w = GameObject::create("w")->addComponent<Waiter>();
  w->startCoroutine(w->run());
  engine.runFrames(3);
  EXPECT_EQ(w->stage, 1);
  w->operation->finish();
  engine.frame(1.0 / 60);
  EXPECT_EQ(w->stage, 2);  // the condition wait starts in this pass and holds until the next
  engine.frame(1.0 / 60);
  EXPECT_EQ(w->stage, 3);
  EXPECT_EQ(w->operation.use_count(), 1);
}

// With frames of 0.05 s, the call outlives the disabling and fires in frame 1, while the routine
// never gets past step0. Destroying the object, in the second half, ends both kinds.
TEST_F(EngineTest, RoutinesEndWithTheirOwnerAndDelayedCallsDieWithIt) {
  auto* d = GameObject::create("d")->addComponent<Delayed>();
  d->startCoroutine(d->steps());
  d->invoke(&Delayed::ping, 0.05f);
  EXPECT_EQ(engine.scheduler().runningRoutines(), 1u);
  d->setEnabled(false);  // disabling ends routines; delayed calls keep running
  engine.runFrames(5, 0.05);
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
  EXPECT_EQ(d->log, (std::vector<std::string>{"step0@0", "ping@1"}));

  d->setEnabled(true);
  d->invoke(&Delayed::ping, 0.05f);
  d->startCoroutine(d->steps());
  GameObject::destroy(d->gameObject());
  engine.runFrames(5, 0.05);
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
  EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
}

TEST_F(EngineTest, DestructionWaitsForTheEndOfTheFrame) {
  Recorder* a = makeRecorder("a");
  GameObject* child = GameObject::create("child", a->transform());
  child->addComponent<Recorder>("c");
  // A Ref turns false once its target is gone, so it can be tested after the frame where a raw
  // pointer could not.
  Ref<Recorder> aRef = a;
  Ref<GameObject> childRef = child;
  engine.frame(0.02);
  events.clear();

  GameObject::destroy(a->gameObject());
  EXPECT_TRUE(aRef);  // still there until the frame ends
  EXPECT_EQ(events, std::vector<std::string>{});
  engine.frame(0.02);
  // Drops the per-frame moments and leaves the teardown order; the pattern has no first letter so
  // that it matches both "update" and "fixedUpdate".
  std::erase_if(events, [](const std::string& e) { return e.find("pdate") != std::string::npos; });
  EXPECT_FALSE(aRef);
  EXPECT_FALSE(childRef);
  // Disabling goes from parent to child, destroying from child to parent, so a parent's onDestroy
  // runs when its children have had theirs.
  EXPECT_EQ(events, (std::vector<std::string>{"a.onDisable", "c.onDisable", "c.onDestroy", "a.onDestroy"}));
  EXPECT_EQ(GameObject::find("a"), nullptr);
}

// Awake waits for the first activation and does not come again with the second. The repeated
// setEnabled(false) adds nothing, since only a change is reported.
TEST_F(EngineTest, ActivationRunsAwakeOnceAndPairsEnableWithDisable) {
  GameObject* o = GameObject::create("o");
  o->setActive(false);
  auto* r = o->addComponent<Recorder>();
  EXPECT_TRUE(events.empty());  // no awake on an inactive object
  o->setActive(true);
  o->setActive(false);
  o->setActive(true);
  r->setEnabled(false);
  r->setEnabled(false);
  EXPECT_EQ(events, (std::vector<std::string>{"r.awake", "r.onEnable", "r.onDisable", "r.onEnable", "r.onDisable"}));
  events.clear();
  // The recorder was disabled before any frame ran, so start() is still owed to it.
  engine.frame(0.02);
  EXPECT_TRUE(events.empty());  // disabled: no start, no updates
  EXPECT_FALSE(r->started());
}

// A bare name is found at any depth. The button itself is never switched off: its inactive parent
// is enough to hide it.
TEST_F(EngineTest, FindByNameAndPathSeesOnlyActiveObjects) {
  GameObject* canvas = GameObject::create("Canvas");
  GameObject* panel = GameObject::create("Panel", canvas->transform());
  GameObject* button = GameObject::create("Button", panel->transform());
  EXPECT_EQ(GameObject::find("Button"), button);
  EXPECT_EQ(GameObject::find("Canvas/Panel/Button"), button);
  EXPECT_EQ(GameObject::find("Panel/Button"), nullptr);  // paths start at a root
  panel->setActive(false);
  EXPECT_EQ(GameObject::find("Button"), nullptr);
  EXPECT_FALSE(button->activeInHierarchy());
}

class Receiver : public Behaviour {
 public:
  std::string got;
  void onReport(const std::string& text) { got = text; }
};

TEST_F(EngineTest, MessagesReachRegisteredMethodsByName) {
  // Lookup is by the registered string, so this has to come before the message is sent; a name
  // nobody registered makes sendMessage return false.
  MethodRegistry::add<&Receiver::onReport>("onReport");
  GameObject* o = GameObject::create("QmUtils");
  auto* r = o->addComponent<Receiver>();
  EXPECT_TRUE(GameObject::find("QmUtils")->sendMessage("onReport", std::string("{\"code\":0}")));
  EXPECT_EQ(r->got, "{\"code\":0}");
  EXPECT_FALSE(o->sendMessage("noSuchMethod"));
}

// Down and up of one key arrive before the same frame. The release is held back to the next one,
// so a quick tap is seen as a press and then a release. Events of different pointers do not hold
// each other up: both are down after one frame.
TEST_F(EngineTest, InputPressAndReleaseBetweenFramesAreSeenInTurn) {
  Input::queueKey(KeyCode::K, true);
  Input::queueKey(KeyCode::K, false);
  Input::queuePointerDown(0, {10, 10});
  Input::queuePointerDown(3, {50, 50});
  engine.frame(0.02);
  EXPECT_TRUE(Input::getKeyDown(KeyCode::K));
  EXPECT_TRUE(Input::getKey(KeyCode::K));
  EXPECT_EQ(Input::pointerCount(), 2);
  engine.frame(0.02);
  EXPECT_TRUE(Input::getKeyUp(KeyCode::K));
  EXPECT_FALSE(Input::getKey(KeyCode::K));
  Input::queuePointerUp(0, {12, 10});
  engine.frame(0.02);
  // A lifted pointer stays listed for one frame with phase Ended, so code that polls can see it,
  // and is dropped in the next. The other has not moved and is Stationary.
  ASSERT_NE(Input::pointerById(0), nullptr);
  EXPECT_EQ(Input::pointerById(0)->phase, PointerPhase::Ended);
  EXPECT_EQ(Input::pointerById(3)->phase, PointerPhase::Stationary);
  engine.frame(0.02);
  EXPECT_EQ(Input::pointerCount(), 1);
}

TEST_F(EngineTest, NavigationInputIsDownForOneFrameAndKeysHaveScriptNames) {
  Input::queueNavigation(NavigationInput::Cancel);
  engine.frame(0.02);
  EXPECT_TRUE(Input::getNavigationDown(NavigationInput::Cancel));
  EXPECT_FALSE(Input::getNavigationDown(NavigationInput::Submit));
  engine.frame(0.02);
  EXPECT_FALSE(Input::getNavigationDown(NavigationInput::Cancel));

  // Case does not matter, digits map to the Alpha keys, and "shift" means the left one. Function
  // keys run from f1 to f12: f0, f13 and the trailing letter in "f1x" give None, while "f" alone
  // is the letter.
  const std::pair<const char*, KeyCode> names[] = {
      {"escape", KeyCode::Escape}, {"Esc", KeyCode::Escape},     {"return", KeyCode::Return},
      {"ENTER", KeyCode::Return},  {"space", KeyCode::Space},    {"tab", KeyCode::Tab},
      {"shift", KeyCode::LeftShift}, {"left", KeyCode::LeftArrow}, {"down", KeyCode::DownArrow},
      {"a", KeyCode::A},           {"Z", KeyCode::Z},            {"7", KeyCode::Alpha7},
      {"f1", KeyCode::F1},         {"F12", KeyCode::F12},        {"f13", KeyCode::None},
      {"f0", KeyCode::None},       {"f", KeyCode::F},            {"", KeyCode::None},
      {"hyper", KeyCode::None},    {"f1x", KeyCode::None},
  };
  for (const auto& [name, key] : names) EXPECT_EQ(Input::keyFromName(name), key) << name;
}

// Records the focus moments.
class FocusRecorder : public Behaviour {
 public:
  std::vector<bool> seen;
  void onApplicationFocus(bool focused) override { seen.push_back(focused); }
};

// The application starts focused, so four calls hold two changes, and each behaviour sees exactly
// those. No frame is run: the moments are delivered inside the call.
TEST_F(EngineTest, FocusMomentsReachEveryBehaviourOncePerChange) {
  auto* a = GameObject::create("a")->addComponent<FocusRecorder>();
  auto* b = GameObject::create("b")->addComponent<FocusRecorder>();
  EXPECT_TRUE(engine.applicationFocused());
  engine.setApplicationFocused(true);  // already: nothing
  engine.setApplicationFocused(false);
  engine.setApplicationFocused(false);
  engine.setApplicationFocused(true);
  EXPECT_EQ(a->seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(b->seen, (std::vector<bool>{false, true}));
}

}  // namespace
