/*
 * Checks how scene data in JSON becomes game objects, from text given in the test or from files
 * found by name. A load returns a SceneBuild that holds either the finished objects, not yet live,
 * or one error line and no objects. The tests follow that result onward: into an Engine through
 * adopt(), through instantiatePrefab(), which makes live copies, and through SceneManager once the
 * scene files are installed. Failures are checked as closely as successes, down to the exact
 * message and the number of live objects left behind.
 */
#include "engine/data/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/data/data_test_types.h"
#include "tests/engine/data/same_layout.h"

namespace {

using data_test::DerivedProbe;
using data_test::Marker;
using data_test::Mode;
using data_test::Probe;
using data_test::Tuning;

// A game's rule, as a game would hand it in: "LevelN" (one digit) is the template
// scenes/Level plus the track tracks/0N.
std::optional<std::vector<std::string>> levels(std::string_view scene) {
  // The length test comes first so that scene[5] exists. "Level3" gives scenes/Level and
  // tracks/03, while "Level0", "Level10" and "Level03" are declined and left to be looked up as
  // plain scene files.
  if (scene.size() != 6 || !scene.starts_with("Level") || scene[5] < '1' || scene[5] > '9') return std::nullopt;
  return std::vector<std::string>{"scenes/Level", "tracks/0" + std::string(1, scene[5])};
}

// GoogleTest makes a new fixture for each test, so objects and type registrations start afresh
// every time. Destruction runs in reverse order, which takes the roots away before the engine.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // The object of the build named `name`, or null.
  static GameObject* named(const SceneBuild& build, std::string_view name) {
    // The search goes over the flat object list, so children are found as well as roots, and the
    // first match wins where names repeat. The pointer is borrowed from the build, so a test has
    // to keep the build while it uses the result.
    for (const auto& o : build.objects) {
      if (o->name() == name) return o.get();
    }
    return nullptr;
  }

  // The Engine first: a new one empties the type registries the roots register into.
  Engine engine_;
  data_test::FixtureRoots roots_;
};

// One object carries a value for each plain kind of field, so that a change in how one kind is
// read shows up here alone. References, method bindings and prefabs have tests of their own below.
TEST_F(SceneLoaderTest, BindsFieldsOfEveryKindByName) {
  const SceneBuild build = loadSceneFromText("kinds.json", R"({
    "objects": [
      { "id": "a", "name": "A", "tag": "Player", "layer": 8, "active": true,
        "transform": { "position": [1, 2, -3], "rotation": 450, "scale": [2, 3] },
        "components": [
          { "type": "DataProbe", "flag": true, "count": 7, "speed": 2.5, "ratio": 0.25, "label": "hello",
            "offset": [1, -1], "point": {"x": 4, "y": 5, "z": 6}, "tint": "#FF000080", "mode": 2,
            "list": [3, 1, 2], "pair": [0.5, 1.5] },
          { "type": "DataMarker", "value": 42 }
        ] }
    ] })");
  // These have to be fatal, because the lines below index into the object list, which is empty
  // after an error.
  ASSERT_EQ(build.error, "");
  ASSERT_EQ(build.objects.size(), 1u);
  GameObject* a = build.objects[0].get();
  // Loading only builds; the object stays outside the engine until it is adopted.
  EXPECT_FALSE(a->live());
  EXPECT_EQ(a->tag(), "Player");
  EXPECT_EQ(a->layer(), 8);
  EXPECT_EQ(a->transform()->localPosition(), Vec3(1, 2, -3));
  // Rotation is brought into a single turn: 450 - 360 = 90.
  EXPECT_FLOAT_EQ(a->transform()->localRotation(), 90.0f);
  // The scale was given as [2, 3], and the missing z becomes 1. A position given with two numbers
  // gets z = 0 instead, as the Cart prefab's tests show.
  EXPECT_EQ(a->transform()->localScale(), Vec3(2, 3, 1));

  const Probe* p = a->getComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_DOUBLE_EQ(p->ratio, 0.25);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->offset, Vec2(1, -1));
  EXPECT_EQ(p->point, Vec3(4, 5, 6));
  // The hex colour carries alpha last: FF, 00, 00, 80 are 255, 0, 0, 128.
  EXPECT_EQ(p->tint, Color::fromRgba8(255, 0, 0, 128));
  // The enum is written as its number in the data, here 2.
  EXPECT_EQ(p->mode, Mode::Jump);
  EXPECT_EQ(p->list, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(p->pair, (std::array<float, 2>{0.5f, 1.5f}));
  EXPECT_EQ(a->getComponent<Marker>()->value, 42);
}

// A refers to B and C before either has been read, and C refers back to A, so no order of creation
// could satisfy every field at once. References therefore have to be resolved after all the
// objects exist.
TEST_F(SceneLoaderTest, ReferencesResolveInAnyOrder) {
  const SceneBuild build = loadSceneFromText("refs.json", R"({
    "objects": [
      { "id": "a", "name": "A", "components": [
          { "type": "DataProbe", "other": "@b", "otherTransform": "@c", "peer": "@c", "marker": "@b:DataMarker",
            "tuning": "asset:configs/Tuning", "tuning2": "asset:configs/Tuning", "prefab": "asset:prefabs/Cart" } ] },
      { "id": "b", "name": "B", "components": [ { "type": "DataMarker" } ],
        "children": [ { "id": "c", "name": "C", "components": [
            { "type": "DataDerivedProbe", "peer": "@a:DataProbe", "other": null, "extra": 3 } ] } ] }
    ] })");
  ASSERT_EQ(build.error, "");
  // Children count too: the list is flat, with A, B and B's child C, and the nesting lives in the
  // transforms.
  ASSERT_EQ(build.objects.size(), 3u);
  GameObject* a = named(build, "A");
  GameObject* b = named(build, "B");
  GameObject* c = named(build, "C");
  EXPECT_EQ(c->transform()->parent(), b->transform());

  const Probe* pa = a->getComponent<Probe>();
  auto* pc = c->getComponent<DerivedProbe>();
  EXPECT_EQ(pa->other.get(), b);
  // The same "@c" gives a Transform here and a component in the peer field below: the type of the
  // field decides what is taken from the object.
  EXPECT_EQ(pa->otherTransform.get(), c->transform());
  // C has no plain DataProbe, only a DataDerivedProbe, and that satisfies a field of the base
  // type.
  EXPECT_EQ(pa->peer.get(), pc);
  // "@b:DataMarker" names the component explicitly.
  EXPECT_EQ(pa->marker.get(), b->getComponent<Marker>());
  ASSERT_NE(pa->tuning, nullptr);
  EXPECT_EQ(pa->tuning, pa->tuning2);  // one record per path
  EXPECT_FLOAT_EQ(pa->tuning->maxSpeed, 22.5f);
  ASSERT_NE(pa->prefab, nullptr);
  // The reference "asset:prefabs/Cart" has neither folder nor extension; the file name that
  // appears in messages has both.
  EXPECT_EQ(pa->prefab->fileName(), "data/prefabs/Cart.json");
  EXPECT_EQ(pc->peer.get(), pa);
  // An explicit null is a valid value for a reference and leaves it empty.
  EXPECT_EQ(pc->other.get(), nullptr);
  EXPECT_EQ(pc->extra, 3);
}

// Three objects cover the cases that differ at adoption: A is active and enabled, B has a disabled
// component, and C is itself inactive. A also refers forward to B, which shows whether fields were
// bound before any callback ran.
TEST_F(SceneLoaderTest, AdoptionRunsMomentsOnlyAfterEveryFieldIsBound) {
  SceneBuild build = loadSceneFromText("moments.json", R"({
    "objects": [
      { "id": "a", "name": "A", "components": [ { "type": "DataProbe", "peer": "@b" } ] },
      { "id": "b", "name": "B", "components": [ { "type": "DataProbe", "enabled": false } ] },
      { "id": "c", "name": "C", "active": false, "components": [ { "type": "DataProbe" } ] }
    ] })");
  ASSERT_EQ(build.error, "");
  // The component pointers are taken before the list is passed to adopt(), and the same components
  // are checked again afterwards.
  const Probe* a = build.objects[0]->getComponent<Probe>();
  const Probe* b = build.objects[1]->getComponent<Probe>();
  const Probe* c = build.objects[2]->getComponent<Probe>();
  // Loading by itself must not run awake.
  EXPECT_EQ(a->awakeCalls, 0);
  EXPECT_FALSE(b->enabled());

  engine_.adopt(build.objects);
  EXPECT_EQ(engine_.objects().size(), 3u);
  EXPECT_EQ(a->awakeCalls, 1);
  // The peer sits later in the list than A, so it could only be set here if binding had finished
  // for the whole build first.
  EXPECT_TRUE(a->peerWasSetAtAwake);
  EXPECT_EQ(a->enableCalls, 1);
  // A disabled component still awakes but gets no enable call, while the component of an inactive
  // object gets neither moment yet.
  EXPECT_EQ(b->awakeCalls, 1);
  EXPECT_EQ(b->enableCalls, 0);
  EXPECT_EQ(c->awakeCalls, 0);
}

// The three bindings cover a whole-number argument, no argument and a string argument. The second
// also leaves out the component's type in its target.
TEST_F(SceneLoaderTest, ButtonBindingsCallRegisteredMethods) {
  const SceneBuild build = loadSceneFromText("buttons.json", R"({
    "objects": [
      { "id": "button", "name": "Button", "components": [ { "type": "DataProbe", "onClick": [
          { "target": "@shop:DataProbe", "method": "Add", "arg": 3 },
          { "target": "@shop", "method": "Ping" },
          { "target": "@shop:DataProbe", "method": "Say", "arg": "hi" } ] } ] },
      { "id": "shop", "name": "Shop", "components": [ { "type": "DataMarker" }, { "type": "DataProbe" } ] }
    ] })");
  ASSERT_EQ(build.error, "");
  const Probe* button = build.objects[0]->getComponent<Probe>();
  const Probe* shop = build.objects[1]->getComponent<Probe>();
  ASSERT_EQ(button->onClick.size(), 3u);
  // "@shop" names only the object, and Shop's first component is a DataMarker. The target still
  // ends up as the DataProbe, the component there that offers "Ping".
  EXPECT_EQ(button->onClick[1].target.get(), shop);
  // Invoking goes through the bound target, so the effects land on Shop's probe and not on the
  // button's own.
  for (const MethodBinding& binding : button->onClick) binding.invoke();
  EXPECT_EQ(shop->total, 3);
  EXPECT_EQ(shop->pings, 1);
  EXPECT_EQ(shop->lastText, "hi");
}

// Both carts come from one prefab file whose objects have the ids "body" and "wheel". Each
// instance's id becomes a prefix for its inner ids, so "@cart2/wheel" reaches one wheel only, and
// "@cart1" means the root of the first instance.
TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndScopeTheirIds) {
  const SceneBuild build = loadSceneFromText("prefabs.json", R"({
    "objects": [
      { "id": "watcher", "name": "Watcher", "components": [
          { "type": "DataProbe", "peer": "@cart2/wheel", "other": "@cart1" } ] },
      { "id": "cart1", "prefab": "prefabs/Cart" },
      { "id": "cart2", "prefab": "prefabs/Cart", "name": "Second", "tag": "Other", "layer": 5, "active": false,
        "transform": { "position": [7, 8] },
        "overrides": {
          "wheel": { "name": "BigWheel", "active": false, "components": { "DataProbe": { "count": 9, "peer": "@watcher" } } },
          "body": { "components": { "DataProbe": { "label": "second body" } } }
        } }
    ] })");
  ASSERT_EQ(build.error, "");
  // One watcher plus two carts of two objects each.
  ASSERT_EQ(build.objects.size(), 5u);

  GameObject* first = named(build, "Cart");
  GameObject* second = named(build, "Second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The first cart sets nothing, so its values are the prefab's own, and they serve as the
  // baseline for the overrides on the second.
  EXPECT_EQ(first->tag(), "Vehicle");
  EXPECT_EQ(first->transform()->localPosition(), Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(first->transform()->localRotation(), 10.0f);
  EXPECT_EQ(second->tag(), "Other");
  EXPECT_EQ(second->layer(), 5);
  EXPECT_FALSE(second->activeSelf());
  // The instance's transform replaces only the keys it names.
  EXPECT_EQ(second->transform()->localPosition(), Vec3(7, 8, 0));
  EXPECT_FLOAT_EQ(second->transform()->localRotation(), 10.0f);

  GameObject* firstWheel = first->transform()->child(0)->gameObject();
  GameObject* secondWheel = second->transform()->child(0)->gameObject();
  EXPECT_EQ(firstWheel->name(), "Wheel");
  EXPECT_TRUE(firstWheel->activeSelf());
  // Layer 5 was set on the second root only; the first wheel keeps the 3 written in the prefab.
  EXPECT_EQ(firstWheel->layer(), 3);
  EXPECT_EQ(secondWheel->name(), "BigWheel");
  EXPECT_FALSE(secondWheel->activeSelf());

  // Each instance's inner references point into that instance.
  EXPECT_EQ(first->getComponent<Probe>()->peer.get(), firstWheel->getComponent<Probe>());
  // The prefab's body refers to itself, and that has to mean this copy, not the other cart's body.
  EXPECT_EQ(first->getComponent<Probe>()->other.get(), first);
  EXPECT_EQ(second->getComponent<Probe>()->peer.get(), secondWheel->getComponent<Probe>());
  EXPECT_EQ(second->getComponent<Probe>()->label, "second body");
  // An override reaches its own instance only: 9 goes to the second wheel while the first keeps 1.
  // If the prefab's shared data were changed in place, both would show 9.
  EXPECT_EQ(firstWheel->getComponent<Probe>()->count, 1);
  EXPECT_EQ(secondWheel->getComponent<Probe>()->count, 9);

  const Probe* watcher = named(build, "Watcher")->getComponent<Probe>();
  // References inside an override are looked up among the scene's ids, not the prefab's.
  // "@watcher" therefore works here, while "@wheel" in the same place is an error, as a case in
  // the last test shows.
  EXPECT_EQ(secondWheel->getComponent<Probe>()->peer.get(), watcher);
  EXPECT_EQ(watcher->peer.get(), secondWheel->getComponent<Probe>());
  EXPECT_EQ(watcher->other.get(), first);
}

// Copies made at run time take the path that scenes use for prefab instances and are then live at
// once, without a separate adopt() by the caller.
TEST_F(SceneLoaderTest, InstantiatePrefabMakesALiveCopyEachTime) {
  std::string error;
  std::shared_ptr<PrefabAsset> cart = AssetDatabase::load<PrefabAsset>("prefabs/Cart", error);
  ASSERT_NE(cart, nullptr) << error;
  EXPECT_EQ(AssetDatabase::load<PrefabAsset>("prefabs/Cart", error), cart);  // parsed once
  GameObject* parent = GameObject::create("Parent");

  GameObject* one = instantiatePrefab(*cart, parent->transform());
  GameObject* two = instantiatePrefab(*cart);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // Parent is in the engine already, and each copy adds a body and a wheel: 1 + 2 + 2 = 5.
  EXPECT_EQ(engine_.objects().size(), 5u);
  EXPECT_TRUE(one->live());
  EXPECT_EQ(one->transform()->parent(), parent->transform());
  EXPECT_EQ(one->transform()->position(), Vec3(1, 2, 0));
  // Awake has already run when the call returns, so the caller gets a working object.
  EXPECT_EQ(one->getComponent<Probe>()->awakeCalls, 1);
  // Each copy's peer has to be its own wheel; a reference resolved once and then shared would tie
  // both copies to one wheel.
  EXPECT_EQ(one->getComponent<Probe>()->peer.get(), one->transform()->child(0)->gameObject()->getComponent<Probe>());
  EXPECT_EQ(two->getComponent<Probe>()->peer.get(), two->transform()->child(0)->gameObject()->getComponent<Probe>());
}

// A failure is reported in one of two ways: into the caller's string if one is passed, otherwise
// to the log. Both are tried with the same prefab, and neither may leave anything behind.
TEST_F(SceneLoaderTest, InstantiatingABrokenPrefabReportsAndAddsNothing) {
  std::string error;
  std::shared_ptr<PrefabAsset> bad = AssetDatabase::load<PrefabAsset>("prefabs/BadRef", error);
  // The file loads although its reference leads nowhere, because ids are resolved only when an
  // instance is built.
  ASSERT_NE(bad, nullptr) << error;
  // Counted after the asset is loaded, so the record that stays in the database does not look like
  // a leftover object.
  const std::size_t live = Object::liveCount();

  EXPECT_EQ(instantiatePrefab(*bad, nullptr, &error), nullptr);
  EXPECT_EQ(error, "data/prefabs/BadRef.json: BadRef (DataProbe): peer: no object with id \"nobody\"");

  Log::Capture capture;
  // The echo is off only around the call that is expected to log, and is back on before the
  // checks.
  Log::setEchoToStderr(false);
  EXPECT_EQ(instantiatePrefab(*bad), nullptr);
  Log::setEchoToStderr(true);
  EXPECT_TRUE(capture.contains("data/prefabs/BadRef.json: BadRef (DataProbe): peer: no object with id \"nobody\""));
  EXPECT_TRUE(engine_.objects().empty());
  EXPECT_EQ(Object::liveCount(), live);
}

// Menu is a single file. Level3 is put together from a template and a track by the rule passed as
// second argument, which a caller may leave out.
TEST_F(SceneLoaderTest, SceneFilesLoadByNameAndLevelsComposeTemplateAndTrack) {
  const SceneBuild menu = loadSceneFile("Menu");
  ASSERT_EQ(menu.error, "");
  ASSERT_EQ(menu.objects.size(), 1u);
  EXPECT_EQ(menu.objects[0]->getComponent<Probe>()->label, "menu");

  // The engine composes nothing of its own: without the game's rule a level is a file.
  EXPECT_EQ(loadSceneFile("Level3").error, "no scene file \"scenes/Level3.json\"");
  const SceneBuild level = loadSceneFile("Level3", levels);
  ASSERT_EQ(level.error, "");
  ASSERT_EQ(level.objects.size(), 2u);
  GameObject* state = named(level, "LevelState");
  GameObject* finish = named(level, "Finish");
  ASSERT_NE(state, nullptr);
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(level.objects[0].get(), state);  // template objects come first
  // The references cross between the files in both directions, so the template and the track must
  // share one set of ids and be resolved together.
  EXPECT_EQ(state->getComponent<Probe>()->peer.get(), finish->getComponent<Probe>());
  EXPECT_EQ(finish->getComponent<Probe>()->other.get(), state);
  EXPECT_EQ(finish->transform()->localPosition(), Vec3(120, 4, 0));
}

// After installation SceneManager loads by name with the same rule, so a level needs no special
// call.
TEST_F(SceneLoaderTest, SceneManagerLoadsSceneFilesOnceInstalled) {
  installSceneFiles(levels);
  ASSERT_TRUE(SceneManager::loadSceneNow("Level3"));
  EXPECT_EQ(SceneManager::activeSceneName(), "Level3");
  EXPECT_EQ(engine_.objects().size(), 2u);

  Log::Capture capture;
  Log::setEchoToStderr(false);
  // Level5 has a bad value in its track. The load has to fail before the running scene is given
  // up, which the name and the object count below confirm.
  EXPECT_FALSE(SceneManager::loadSceneNow("Level5"));
  Log::setEchoToStderr(true);
  EXPECT_TRUE(capture.contains(
      "scene \"Level5\" could not be loaded: data/tracks/05.json: Finish (DataProbe): speed: expected a number, got "
      "the string \"slow\""));
  EXPECT_EQ(SceneManager::activeSceneName(), "Level3");
  EXPECT_EQ(engine_.objects().size(), 2u);
}

// The messages differ by how the name was treated, so each case also shows which path the lookup
// took.
TEST_F(SceneLoaderTest, MissingOrUnreadableSceneFilesAndBadNamesAreErrors) {
  struct Case {
    const char* scene;
    const char* error;
  };
  // "Level4" fits the rule but has no track file, so the message names both ways a level could be
  // supplied. "Level03" has seven characters, the rule declines it, and only a plain file is
  // reported. For "Level6" the message names the track, the part that failed to parse. Names that
  // are empty or climb out of the folder with ".." are refused as names, not reported as missing
  // files.
  const Case cases[] = {
      {"Nowhere", "no scene file \"scenes/Nowhere.json\""},
      {"Level4", "no scene file for \"Level4\" (scenes/Level4.json, or scenes/Level.json with tracks/04.json)"},
      {"Level03", "no scene file \"scenes/Level03.json\""},
      {"Overflow", "data/scenes/Overflow.json: number overflow parsing '1e309'"},
      {"Level6", "data/tracks/06.json: number overflow parsing '1e309'"},
      {"../scenes/Menu", "invalid scene name \"../scenes/Menu\""},
      {"", "invalid scene name \"\""},
  };
  for (const Case& c : cases) {
    const SceneBuild build = loadSceneFile(c.scene, levels);
    EXPECT_EQ(build.error, c.error) << c.scene;
    EXPECT_TRUE(build.objects.empty());
  }
}

// Whatever earlier tests registered, a new Engine starts without the UI types.
TEST_F(SceneLoaderTest, RectNeedsARegisteredRectTransform) {
  const char* text = R"({
    "objects": [ { "id": "panel", "name": "Panel", "rect": { "position": [3, 4] } } ] })";
  // The same text is loaded before and after the registration, so the registration is the only
  // difference between failure and success.
  const SceneBuild without = loadSceneFromText("ui.json", text);
  EXPECT_EQ(without.error, "ui.json: Panel: rect: RectTransform is not available");
  EXPECT_TRUE(without.objects.empty());

  registerUiTypes();
  const SceneBuild with = loadSceneFromText("ui.json", text);
  ASSERT_EQ(with.error, "");
  // A "rect" block replaces the object's plain transform with a RectTransform; it does not add a
  // second component beside it.
  EXPECT_TRUE(TypeRegistry::find("RectTransform")->isInstance(with.objects[0]->transform()));
  EXPECT_EQ(with.objects[0]->transform()->localPosition(), Vec3(3, 4, 0));
}

// Holding the layout while fields bind gives the floats of laying out at every field,
// also where the order of changes matters: positions written directly (kept as written
// unless something lays them out afterwards), a prefab root whose instance sets its
// rectangle after its children got theirs, rectangles under a plain transform.
TEST_F(SceneLoaderTest, HeldLayoutGivesTheSameFloatsAsLayingOutAtEveryField) {
  // Without this both builds would stop at the first "rect" with the same error, and no layouts
  // would be compared.
  registerUiTypes();
  const char* texts[] = {
      R"({"objects": [{"id": "canvas", "name": "Canvas", "rect": {"sizeDelta": [1920, 1080]}, "children": [
          {"id": "a", "prefab": "prefabs/RectPanel", "rect": {"sizeDelta": [101.7, 55.3], "anchorMax": [0.9, 0.95]}},
          {"id": "b", "prefab": "prefabs/RectPanel", "rect": {"position": [10.1, 20.3]}},
          {"id": "c", "prefab": "prefabs/RectPanel", "overrides": {"written": {"rect": {"pivot": [0.9, 0.1]}}}},
          {"id": "d", "prefab": "prefabs/RectPanel"}]}]})",
      R"({"objects": [{"id": "root", "name": "Root", "rect": {"position": [5.5, 6.6], "anchorMin": [0.3, 0.1]},
          "children": [{"id": "kid", "name": "Kid", "rect": {"anchorMax": [0.61, 0.77], "anchoredPosition": [1.3, 2.9]},
            "children": [{"id": "grandkid", "name": "Grandkid", "rect": {"position": [0.37, 0.91], "sizeDelta": [7.7, 1.1]}}]}]},
          {"id": "loose", "name": "Loose", "rect": {"position": [1.7, 2.3, 4], "pivot": [0.1, 0.9]}}]})",
  };
  // Each text is built twice by the helper, which switches the global holdLayoutsWhileBuilding off
  // and then on again, so it is left on for later tests.
  for (const char* text : texts) {
    const std::size_t count = data_test::expectSameLayoutEitherWay(text, [text] { return loadSceneFromText("ui.json", text); });
    // Guards against a comparison of nothing. The second text has exactly four objects (Root, Kid,
    // Grandkid and Loose); the first has a canvas and four prefab instances, so at least five.
    EXPECT_GE(count, 4u);
  }
}

// Every bad file gives exactly this one line and leaves nothing behind.
TEST_F(SceneLoaderTest, BadFilesGiveOneErrorLineAndBuildNothing) {
  // The message is compared whole. It runs from the file to the object's path, the component in
  // brackets, the field and then the problem, as in "bad.json: A/B (DataProbe): other: ...". An
  // object without a name is shown by its position, such as objects[0].
  struct Case {
    const char* text;
    const char* error;
  };
  // The cases follow the work from the outside in: parsing, object keys, components, number
  // ranges, references, assets, method bindings and prefabs. Number limits show the stages well.
  // 1e309 is too large for a double, so the parser fails and no object can be named; 1e39 parses
  // but exceeds a float's 3.4e38, so the field is named. Errors inside a prefab carry that
  // prefab's file name instead of bad.json, as with the duplicate "body" when two instances share
  // the id "cart".
  const Case cases[] = {
      {"{\"objects\": [\n  {\"id\": \"a\",}\n]}",
       "bad.json: parse error at line 2, column 14: syntax error while parsing object key - unexpected '}'; "
       "expected string literal"},
      {R"([])", "bad.json: expected an object with \"objects\", got a list of 0 items"},
      {R"({"objects": [], "extra": 1})", "bad.json: extra: unknown key"},
      {R"({"objects": {}})", "bad.json: objects: expected a list, got an object"},
      {R"({"objects": [ {"name": "A"} ]})", "bad.json: A: id: missing"},
      {R"({"objects": [ {"id": "a"} ]})", "bad.json: objects[0]: name: missing"},
      {R"({"objects": [ {"id": "a/b", "name": "A"} ]})", "bad.json: A: id: \"a/b\" may not contain '/', ':' or '@'"},
      {R"({"objects": [ {"id": "a", "name": "A"}, {"id": "b", "name": "B", "children": [ {"id": "a", "name": "C"} ]} ]})",
       "bad.json: B/C: id: duplicate id \"a\""},
      {R"({"objects": [ {"id": "a", "name": "A", "colour": 1} ]})", "bad.json: A: colour: unknown key"},
      {R"({"objects": [ {"id": "a", "name": "A", "layer": 32} ]})",
       "bad.json: A: layer: expected a layer from 0 to 31, got the number 32"},
      {R"({"objects": [ {"id": "a", "name": "A", "active": "yes"} ]})",
       "bad.json: A: active: expected true or false, got the string \"yes\""},
      {R"({"objects": [ {"id": "a", "name": "A", "transform": {"position": [1]}} ]})",
       "bad.json: A: transform.position: expected [x, y] or [x, y, z], got a list of 1 item"},
      {R"({"objects": [ {"id": "a", "name": "A", "transform": {"skew": 1}} ]})",
       "bad.json: A: transform.skew: unknown field"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "Nope"} ]} ]})",
       "bad.json: A: components[0]: unknown type \"Nope\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"speed": 1} ]} ]})",
       "bad.json: A: components[0]: type: missing"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataTuning"} ]} ]})",
       "bad.json: A: components[0]: DataTuning is an asset type, not a component"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "Transform"} ]} ]})",
       "bad.json: A: components[0]: Transform cannot be added as a component"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "speeed": 1} ]} ]})",
       "bad.json: A (DataProbe): speeed: unknown field"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataMarker", "enabled": false} ]} ]})",
       "bad.json: A (DataMarker): enabled: DataMarker has no enabled flag"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "speed": "fast"} ]} ]})",
       "bad.json: A (DataProbe): speed: expected a number, got the string \"fast\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "list": [1, 1.5]} ]} ]})",
       "bad.json: A (DataProbe): list: item 1: expected a whole number, got the number 1.5"},
      // Numbers beyond what the field or the parser can hold.
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "speed": 1e309} ]} ]})",
       "bad.json: number overflow parsing '1e309'"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "speed": -1e39} ]} ]})",
       "bad.json: A (DataProbe): speed: expected a number within a float's range, got the number -1e+39"},
      {R"({"objects": [ {"id": "a", "name": "A", "transform": {"position": [0, 1e39]}} ]})",
       "bad.json: A: transform.position: y: expected a number within a float's range, got the number 1e+39"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "tint": [1, 1e39, 0]} ]} ]})",
       "bad.json: A (DataProbe): tint: g: expected a number within a float's range, got the number 1e+39"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "count": 99999999999} ]} ]})",
       "bad.json: A (DataProbe): count: expected a whole number from -2147483648 to 2147483647, got the number "
       "99999999999"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "count": 1e300} ]} ]})",
       "bad.json: A (DataProbe): count: expected a whole number from -2147483648 to 2147483647, got the number "
       "1e+300"},
      {R"({"objects": [ {"id": "a", "name": "A", "children": [ {"id": "b", "name": "B", "components": [
           {"type": "DataProbe", "other": "@ghost"} ]} ]} ]})",
       "bad.json: A/B (DataProbe): other: no object with id \"ghost\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "other": "ghost"} ]} ]})",
       "bad.json: A (DataProbe): other: expected an object reference \"@id\", got the string \"ghost\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "peer": "@b"} ]},
                        {"id": "b", "name": "B"} ]})",
       "bad.json: A (DataProbe): peer: object \"b\" has no DataProbe"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "peer": "@b:DataMarker"} ]},
                        {"id": "b", "name": "B", "components": [ {"type": "DataMarker"} ]} ]})",
       "bad.json: A (DataProbe): peer: component DataMarker on \"b\" is not of the field's type"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "marker": "@a:Nope"} ]} ]})",
       "bad.json: A (DataProbe): marker: unknown type \"Nope\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "tuning": "asset:configs/Missing"} ]} ]})",
       "bad.json: A (DataProbe): tuning: no asset file for \"configs/Missing\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "tuning": "configs/Tuning"} ]} ]})",
       "bad.json: A (DataProbe): tuning: expected an asset reference \"asset:path\", got the string "
       "\"configs/Tuning\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "tuning": "asset:configs/WrongType"} ]} ]})",
       "bad.json: A (DataProbe): tuning: data/configs/WrongType.json: type: DataProbe is a component type, not an "
       "asset"},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "tuning": "asset:../secret"} ]} ]})",
       "bad.json: A (DataProbe): tuning: invalid asset path \"../secret\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "onClick": [
           {"target": "@a:DataProbe", "method": "Explode"} ]} ]} ]})",
       "bad.json: A (DataProbe): onClick: item 0: DataProbe has no bindable method \"Explode\""},
      {R"({"objects": [ {"id": "a", "name": "A", "components": [ {"type": "DataProbe", "onClick": [
           {"target": "@a:DataProbe"} ]} ]} ]})",
       "bad.json: A (DataProbe): onClick: item 0: method: missing"},
      {R"({"objects": [ {"id": "p", "name": "P", "prefab": "prefabs/Nope"} ]})",
       "bad.json: P: prefab: unknown prefab \"prefabs/Nope\""},
      {R"({"objects": [ {"id": "p", "prefab": "prefabs/Broken"} ]})",
       "bad.json: objects[0]: prefab: data/prefabs/Broken.json: parse error at line 1, column 52: syntax error while "
       "parsing value - unexpected ']'; expected '[', '{', or a literal"},
      {R"({"objects": [ {"id": "p", "prefab": "prefabs/Overflow"} ]})",
       "bad.json: objects[0]: prefab: data/prefabs/Overflow.json: number overflow parsing '1e309'"},
      {R"({"objects": [ {"id": "p", "prefab": "prefabs/Loop"} ]})",
       "data/prefabs/Loop.json: Loop/children[0]: prefab: prefab \"prefabs/Loop\" contains itself"},
      {R"({"objects": [ {"id": "cart", "prefab": "prefabs/Cart", "overrides": {"ghost": {"active": false}}} ]})",
       "bad.json: Cart: overrides: prefab \"prefabs/Cart\" has no object with id \"ghost\""},
      {R"({"objects": [ {"id": "cart", "prefab": "prefabs/Cart", "overrides": {"wheel": {"components": {"DataMarker": {}}}}} ]})",
       "bad.json: Cart/Wheel: components: no DataMarker on this object"},
      {R"({"objects": [ {"id": "cart", "prefab": "prefabs/Cart", "overrides": {"wheel": {"components": {"DataProbe": {"count": "x"}}}}} ]})",
       "bad.json: Cart/Wheel (DataProbe): count: expected a whole number, got the string \"x\""},
      {R"({"objects": [ {"id": "cart", "prefab": "prefabs/Cart", "overrides": {"wheel": {"components": {"DataProbe": {"peer": "@wheel"}}}}} ]})",
       "bad.json: Cart/Wheel (DataProbe): peer: no object with id \"wheel\""},
      {R"({"objects": [ {"id": "cart", "prefab": "prefabs/Cart", "components": []} ]})",
       "bad.json: objects[0]: components: a prefab instance may not set this"},
      {R"({"objects": [ {"id": "cart", "prefab": "prefabs/Cart"}, {"id": "x", "name": "X", "components": [
           {"type": "DataProbe", "peer": "@cart/nothing"} ]} ]})",
       "bad.json: X (DataProbe): peer: no object with id \"cart/nothing\""},
      {R"({"objects": [ {"id": "cart", "prefab": "prefabs/Cart"}, {"id": "cart", "prefab": "prefabs/Cart"} ]})",
       "data/prefabs/Cart.json: Cart: id: duplicate id \"body\""},
      {R"({"objects": [ {"id": "cart", "prefab": "prefabs/Cart"}, {"id": "cart/body", "name": "Body"} ]})",
       "bad.json: Body: id: \"cart/body\" may not contain '/', ':' or '@'"},
  };

  // Shared records the cases read are loaded before counting, so only what a build
  // makes is counted.
  std::string error;
  ASSERT_NE(AssetDatabase::load<PrefabAsset>("prefabs/Cart", error), nullptr) << error;
  // Loop loads although it contains itself; the cycle is noticed only when an instance is built.
  // Broken and Overflow cannot be loaded ahead like this, because their files do not parse.
  ASSERT_NE(AssetDatabase::load<PrefabAsset>("prefabs/Loop", error), nullptr) << error;
  // The baseline for every case. It stays valid through the loop because each build has to return
  // to it before the next one starts.
  const std::size_t live = Object::liveCount();
  for (const Case& c : cases) {
    const SceneBuild build = loadSceneFromText("bad.json", c.text);
    // Not fatal, so one wrong message does not hide the cases after it.
    EXPECT_EQ(build.error, c.error);
    EXPECT_TRUE(build.objects.empty()) << c.error;
    // The failed build is still in scope here, so its objects must already be gone when the loader
    // returns, not only once the SceneBuild is destroyed.
    EXPECT_EQ(Object::liveCount(), live) << c.error;
  }
  // No case may have put an object into the engine, not even for a moment that left it there.
  EXPECT_TRUE(engine_.objects().empty());
}

}  // namespace
