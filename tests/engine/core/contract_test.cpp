/*
 * Makes calls that break the engine's contracts and checks that each is reported and does no harm.
 * A table holds one entry per misuse: its name, whether an engine must exist, and a function that
 * makes the call and tests the refusal. The main test runs each entry with its own engine or none,
 * while a counting handler stands in for the default one, which may stop the program. A separate
 * test covers that default handler.
 */
#include "engine/core/contract.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics2d.h"
#include "tests/engine/core/contract_breaks.h"

namespace {

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void tick() { ++ticks; }
  // A routine that waits one frame, so there is something to hand to startCoroutine().
  Routine wait() { co_await NextFrame{}; }
};

struct BrokenCall {
  const char* name;
  bool withEngine;
  // Makes the call; true when it was refused as documented.
  std::function<bool()> call;
};

const std::vector<BrokenCall>& brokenCalls() {
  // The functions run only when called, so the table can be built before there is an engine.
  static const std::vector<BrokenCall> calls = {
      {"child index below 0", true, [] { return GameObject::create("Parent")->transform()->child(-1) == nullptr; }},
      {"child index past the last", true,
       [] {
         GameObject* parent = GameObject::create("Parent");
         GameObject::create("Child", parent->transform());
         return parent->transform()->child(1) == nullptr;
       }},
      {"pointer index past the count", true, [] { return Input::pointer(Input::pointerCount()).id == -1; }},
      {"layer 32 on an object", true,
       [] {
         GameObject* o = GameObject::create("Layered");
         // A valid layer is set first, so the check can tell a layer that was left alone from one
         // reset to 0.
         o->setLayer(7);
         o->setLayer(32);
         return o->layer() == 7;
       }},
      {"layer -1 on an object", true,
       [] {
         GameObject* o = GameObject::create("Layered");
         o->setLayer(-1);
         return o->layer() == 0;
       }},
      {"ignored pair with layer 32", true,
       [] {
         Physics2D::ignoreLayerCollision(32, 0);
         // Layer 0 is the valid half of the pair; its mask must still include every layer.
         return Physics2D::getLayerCollisionMask(0) == LayerMask::all();
       }},
      {"ignored-pair query with layer -1", true, [] { return !Physics2D::getIgnoreLayerCollision(-1, 0); }},
      {"collision mask of layer 40", true, [] { return Physics2D::getLayerCollisionMask(40) == LayerMask::none(); }},
      {"name of layer 40", true, [] { return Physics2D::layerToName(40).empty(); }},
      {"name for layer 32", true,
       [] {
         Physics2D::setLayerName(32, "Out of range");
         return Physics2D::nameToLayer("Out of range") == -1;
       }},
      {"null subsystem", true,
       [] {
         Engine::current().addSubsystem(nullptr);
         return Engine::current().adoptSubsystem(nullptr) == nullptr;
       }},
      {"object created without an Engine", false, [] { return GameObject::create("Orphan") == nullptr; }},
      {"scene loaded without an Engine", false,
       [] {
         // The refused load still returns an operation, already done and failed, so code that
         // waits for it does not hang.
         auto op = SceneManager::loadSceneAsync("Menu");
         return !SceneManager::loadSceneNow("Menu") && op->isDone() && op->failed();
       }},
      {"scene name read without an Engine", false, [] { return SceneManager::activeSceneName().empty(); }},
      {"layer named without an Engine", false,
       [] {
         Physics2D::setLayerName(8, "Bike");
         return Physics2D::nameToLayer("Bike") == -1;
       }},
      {"delayed call without an Engine", false,
       [] {
         // Built directly on the stack, because GameObject::create() is itself refused without an
         // engine.
         GameObject detached("Detached");
         // This form of addComponent() takes ownership and returns a base pointer, hence the cast.
         // The ticker lives as long as the object, until the function returns.
         auto* t = static_cast<Ticker*>(detached.addComponent(std::make_unique<Ticker>()));
         t->invoke(&Ticker::tick, 0.0f);
         return !t->isInvoking(&Ticker::tick);
       }},
      {"routine without an Engine", false,
       [] {
         GameObject detached("Detached");
         auto* t = static_cast<Ticker*>(detached.addComponent(std::make_unique<Ticker>()));
         return !t->startCoroutine(t->wait());
       }},
  };
  return calls;
}

// Every contract break is reported once and the call refused, in every build type.
TEST(Contract, BrokenCallsAreReportedAndRefused) {
  for (const BrokenCall& c : brokenCalls()) {
    SCOPED_TRACE(c.name);
    // Made before the counting handler and so destroyed after it: what the engine reports while
    // shutting down is not counted for this case.
    std::unique_ptr<Engine> engine = c.withEngine ? std::make_unique<Engine>() : nullptr;
    ContractBreaks breaks;
    EXPECT_TRUE(c.call());
    // Asks for at least one report, not exactly one, since some entries make two broken calls,
    // such as both subsystem functions with null.
    EXPECT_FALSE(breaks.take().empty());
  }
}

TEST(Contract, TheDefaultLogsTheBrokenConditionAndStopsInDebugBuilds) {
  Log::Capture capture;
  // In debug builds the statement runs in a child process that must die with this text. With
  // NDEBUG it runs right here and goes on, so only then can the capture below see the line. The
  // pattern is a regular expression, so the plus is escaped.
  EXPECT_DEBUG_DEATH(ENGINE_EXPECT(1 + 1 == 3), "contract broken: 1 \\+ 1 == 3");
#ifdef NDEBUG
  const std::vector<std::string> lines = capture.texts();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("contract broken: 1 + 1 == 3 ("), std::string::npos);
  EXPECT_NE(lines[0].find("contract_test.cpp:"), std::string::npos);
#endif
}

}  // namespace
