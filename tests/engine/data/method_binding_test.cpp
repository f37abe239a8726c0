/*
 * Checks the bindings that let a scene file name a component and one of its methods, with an
 * optional argument, to be called later. The load helper wraps a binding list in a two-object
 * scene; loading resolves the target, finds the method and converts the argument to the kind that
 * method takes. Mistakes therefore surface as load errors, and invoke has nothing left to check
 * but whether its target still exists. The methods called are Probe's, whose counters show the
 * effect.
 */
#include "engine/data/method_binding.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_loader.h"
#include "tests/engine/data/data_test_types.h"

namespace {

using data_test::Probe;

class MethodBindingTest : public ::testing::Test {
 protected:
  // The bindings of the first object's probe in a two-object scene whose second
  // object "t" holds a DataMarker and a DataProbe.
  SceneBuild load(const std::string& onClick) {
    // onClick is pasted into the text as it is, so it has to be a complete JSON value, normally a
    // list.
    return loadSceneFromText("bind.json", R"({ "objects": [
        { "id": "b", "name": "B", "components": [ { "type": "DataProbe", "onClick": )" +
                                              onClick + R"( } ] },
        { "id": "t", "name": "T", "components": [ { "type": "DataMarker" }, { "type": "DataProbe" } ] } ] })");
  }

  // The Engine first: a new one empties the type registries the roots register into.
  Engine engine_;
  data_test::FixtureRoots roots_;
};

TEST_F(MethodBindingTest, ArgumentsTakeTheKindOfTheMethod) {
  // The method's parameter decides the kind of the stored argument, not the way the number is
  // written: 3.0 is stored as an int for Add, and 2 as a float for Scale.
  const SceneBuild build = load(R"([
      { "target": "@t:DataProbe", "method": "Toggle", "arg": true },
      { "target": "@t:DataProbe", "method": "Add", "arg": 4 },
      { "target": "@t:DataProbe", "method": "Add", "arg": 3.0 },
      { "target": "@t:DataProbe", "method": "Scale", "arg": 2.5 },
      { "target": "@t:DataProbe", "method": "Scale", "arg": 2 },
      { "target": "@t:DataProbe", "method": "Say", "arg": "text" },
      { "target": "@t:DataProbe", "method": "Ping" } ])");
  ASSERT_EQ(build.error, "");
  const auto& bindings = build.objects[0]->getComponent<Probe>()->onClick;
  ASSERT_EQ(bindings.size(), 7u);
  EXPECT_EQ(bindings[0].arg, MethodArg(true));
  EXPECT_EQ(bindings[1].arg, MethodArg(4));
  EXPECT_EQ(bindings[2].arg, MethodArg(3));
  EXPECT_EQ(bindings[3].arg, MethodArg(2.5f));
  EXPECT_EQ(bindings[4].arg, MethodArg(2.0f));
  EXPECT_EQ(bindings[5].arg, MethodArg(std::string("text")));
  // A method without a parameter keeps the default, empty argument.
  EXPECT_EQ(bindings[6].arg, MethodArg());

  // The objects have not been adopted by the engine; bindings work on a finished build already.
  for (const MethodBinding& binding : bindings) binding.invoke();
  const Probe* t = build.objects[1]->getComponent<Probe>();
  EXPECT_TRUE(t->toggled);
  // The two Add calls give 4 + 3.
  EXPECT_EQ(t->total, 7);
  // Starting from 1, the two Scale calls give 1 * 2.5 * 2.
  EXPECT_FLOAT_EQ(t->factor, 5.0f);
  EXPECT_EQ(t->lastText, "text");
  EXPECT_EQ(t->pings, 1);
}

TEST_F(MethodBindingTest, BadBindingsAreLoadErrors) {
  struct Case {
    const char* onClick;
    const char* error;
  };
  // An argument of the wrong JSON kind is reported with the method's name and what it takes. A
  // number that is of the right kind but fractional or too large gets the same wording as a field
  // would. Targets written as "@t" without a type search the object's components for the method,
  // so "Say" is found on the DataProbe and its argument is then checked, while "Nothing" is found
  // on neither component.
  const Case cases[] = {
      {R"([ "@t:DataProbe" ])",
       "bind.json: B (DataProbe): onClick: item 0: expected {\"target\": \"@id:Type\", \"method\": \"Name\"}, got the "
       "string \"@t:DataProbe\""},
      {R"([ { "method": "Ping" } ])", "bind.json: B (DataProbe): onClick: item 0: target: missing"},
      {R"([ { "target": "@t", "method": "Nothing" } ])",
       "bind.json: B (DataProbe): onClick: item 0: no component on \"t\" has a bindable method \"Nothing\""},
      {R"([ { "target": "@t:DataMarker", "method": "Ping" } ])",
       "bind.json: B (DataProbe): onClick: item 0: DataMarker has no bindable method \"Ping\""},
      {R"([ { "target": "@t:DataProbe", "method": "Add", "arg": [1] } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: \"Add\" takes a whole number, got a list of 1 item"},
      {R"([ { "target": "@t:DataProbe", "method": "Add", "arg": "3" } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: \"Add\" takes a whole number, got the string \"3\""},
      {R"([ { "target": "@t:DataProbe", "method": "Add", "arg": true } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: \"Add\" takes a whole number, got true"},
      {R"([ { "target": "@t:DataProbe", "method": "Add", "arg": 2.5 } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: expected a whole number, got the number 2.5"},
      {R"([ { "target": "@t:DataProbe", "method": "Add", "arg": 99999999999 } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: expected a whole number from -2147483648 to 2147483647, got "
       "the number 99999999999"},
      {R"([ { "target": "@t:DataProbe", "method": "Add" } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: missing (\"Add\" takes a whole number)"},
      {R"([ { "target": "@t:DataProbe", "method": "Scale", "arg": 1e39 } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: expected a number within a float's range, got the number "
       "1e+39"},
      {R"([ { "target": "@t:DataProbe", "method": "Toggle", "arg": 1 } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: \"Toggle\" takes true or false, got the number 1"},
      {R"([ { "target": "@t", "method": "Say", "arg": 3 } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: \"Say\" takes a string, got the number 3"},
      {R"([ { "target": "@t:DataProbe", "method": "Ping", "arg": 0 } ])",
       "bind.json: B (DataProbe): onClick: item 0: arg: \"Ping\" takes no argument, got the number 0"},
      {R"([ { "target": "@t:DataProbe", "method": "Ping", "when": 1 } ])",
       "bind.json: B (DataProbe): onClick: item 0: unknown key \"when\""},
  };
  // Each case builds its own scene and drops it at once; EXPECT lets the remaining cases run after
  // a mismatch.
  for (const Case& c : cases) EXPECT_EQ(load(c.onClick).error, c.error);
}

TEST_F(MethodBindingTest, InvokeOnADestroyedTargetDoesNothing) {
  SceneBuild build = load(R"([ { "target": "@t:DataProbe", "method": "Ping" } ])");
  ASSERT_EQ(build.error, "");
  // Taken before adopt is handed the list of owning pointers, so nothing below has to index that
  // list again.
  GameObject* target = build.objects[1].get();
  // A copy, so the later calls do not reach through the first object's component.
  const MethodBinding binding = build.objects[0]->getComponent<Probe>()->onClick[0];
  engine_.adopt(build.objects);

  binding.invoke();
  EXPECT_EQ(target->getComponent<Probe>()->pings, 1);
  GameObject::destroy(target);
  engine_.frame(1.0 / 60.0);
  // After this frame the target is gone and the raw pointer above must not be used; the binding's
  // own reference reads null instead.
  EXPECT_EQ(binding.target.get(), nullptr);
  // Opened after the destroy so that it sees the second invoke alone, which must not even log a
  // message.
  Log::Capture capture;
  binding.invoke();
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
