/*
 * Checks how a call by method name hands its argument to a registered method: a fitting argument
 * arrives unchanged or as the number type the method takes, any of the listed misfits is refused
 * with a log line. Listener stores what it receives and counts its calls, so a refused call can be
 * told from one that delivered an empty value.
 */
#include "engine/core/method_registry.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

class Listener : public Behaviour {
 public:
  std::string text;
  int count = 0;
  float level = 0.0f;
  int calls = 0;
  void onText(std::string_view t) {
    // Copies the text, so the listener does not depend on how long the viewed argument lives.
    text = t;
    ++calls;
  }
  void onCount(int n) {
    count = n;
    ++calls;
  }
  void onLevel(float f) {
    level = f;
    ++calls;
  }
};

class MethodRegistryTest : public ::testing::Test {
 protected:
  // The engine member is constructed before this body runs, so it exists when the listener's
  // object is created.
  MethodRegistryTest() {
    MethodRegistry::add<&Listener::onText>("onText");
    MethodRegistry::add<&Listener::onCount>("onCount");
    MethodRegistry::add<&Listener::onLevel>("onLevel");
    listener = GameObject::create("Listener")->addComponent<Listener>();
  }

  Engine engine;
  Listener* listener = nullptr;
};

TEST_F(MethodRegistryTest, CallsPassTheArgumentAsTheMethodTakesIt) {
  EXPECT_TRUE(MethodRegistry::call(listener, "onText", std::string("a text longer than any short-string buffer")));
  EXPECT_EQ(listener->text, "a text longer than any short-string buffer");
  EXPECT_TRUE(MethodRegistry::call(listener, "onCount", 7));
  EXPECT_EQ(listener->count, 7);
  EXPECT_TRUE(MethodRegistry::call(listener, "onLevel", 0.5f));
  // An int is accepted for a float parameter, but not the reverse: 2.5f for onCount is refused in
  // the next test.
  EXPECT_TRUE(MethodRegistry::call(listener, "onLevel", 2));  // a whole number is a number
  EXPECT_FLOAT_EQ(listener->level, 2.0f);
  EXPECT_EQ(listener->calls, 4);
}

// A message whose argument does not fit is refused: the method never sees a made-up
// 0 or "" (nor a view of a temporary text made from a number).
TEST_F(MethodRegistryTest, AnArgumentOfTheWrongKindIsRefusedAndLogged) {
  struct Case {
    const char* method;
    MethodArg arg;
    const char* line;
  };
  const Case cases[] = {
      {"onText", 42, "method \"onText\" takes a string, not a whole number; not called"},
      {"onText", {}, "method \"onText\" takes a string, not no argument; not called"},
      {"onCount", std::string("3"), "method \"onCount\" takes a whole number, not a string; not called"},
      {"onCount", 2.5f, "method \"onCount\" takes a whole number, not a number; not called"},
      {"onLevel", true, "method \"onLevel\" takes a number, not true or false; not called"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a line logged by an earlier case cannot satisfy this one.
    Log::Capture capture;
    Log::setEchoToStderr(false);
    EXPECT_FALSE(listener->gameObject()->sendMessage(c.method, c.arg)) << c.line;
    Log::setEchoToStderr(true);
    EXPECT_TRUE(capture.contains(c.line)) << c.line;
  }
  EXPECT_EQ(listener->calls, 0);
  EXPECT_EQ(listener->text, "");
}

}  // namespace
