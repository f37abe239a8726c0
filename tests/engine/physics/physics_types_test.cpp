/*
 * Covers the path from JSON text to physics components: type registration, field codecs,
 * references between objects and the errors reported for bad values. A whole scene is loaded,
 * handed to an Engine and stepped once before its values are checked. Faulty scenes must come back
 * with a message and no objects. The LayerMask codec is also called directly with a stub context,
 * since a mask needs layer names but no scene objects.
 */
#include "engine/physics/physics_types.h"

#include <gtest/gtest.h>

#include "engine/data/scene_loader.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/physics_settings2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/wheel_joint2d.h"
#include "physics_test_scene.h"

using namespace physics_test;

namespace {
// A context for reading values that refer to nothing else. Any lookup of an object, component or
// asset throws, so a codec that tried one would fail the test.
class NoContext final : public LoadContext {
 public:
  GameObject* object(std::string_view) override { throw LoadError("no objects"); }
  Component* component(std::string_view, std::string_view, int) override { throw LoadError("no objects"); }
  std::shared_ptr<Asset> asset(std::type_index, std::string_view) override { throw LoadError("no assets"); }
  const std::string& fileName() const override { return name_; }

 private:
  // Has to be a member because fileName() returns a reference, which must outlive the call.
  std::string name_ = "test";
};

// Registers the physics types before parsing so that their names can be resolved. Registration may
// be repeated, so calling this for each scene in a loop is fine. Failures are returned in the
// result's error text.
SceneBuild build(const char* text) {
  registerPhysicsTypes();
  return loadSceneFromText("scene.json", text);
}
}  // namespace

TEST(PhysicsTypes, ABikeLikeSceneLoadsWithBodiesJointsAndReferences) {
  Engine engine;
  // The wheel joint names "@wheel" before that object appears, so references have to be resolved
  // after the objects are known. The anchor fits the placement: (0, 1.2) + (-0.7, -0.6) = (-0.7,
  // 0.6), the wheel's position. The ignored pair uses layer names that the same component defines.
  SceneBuild scene = build(R"({"objects": [
    {"id": "settings", "name": "Physics", "components": [
      {"type": "PhysicsSettings2D", "layerNames": [[8, "Bike"], [9, "Ground"]],
       "ignoreLayerPairs": [["Bike", "Bike"]]}]},
    {"id": "ground", "name": "Ground", "layer": 9, "components": [
      {"type": "EdgeCollider2D", "points": [[-20, 0], [20, 0]]}]},
    {"id": "body", "name": "Body", "layer": 8, "transform": {"position": [0, 1.2, 0]}, "components": [
      {"type": "Rigidbody2D", "mass": 90, "angularDrag": 30, "centerOfMass": [0, -0.2],
       "interpolation": "Interpolate"},
      {"type": "BoxCollider2D", "size": [1.6, 0.4]},
      {"type": "WheelJoint2D", "connectedBody": "@wheel", "anchor": [-0.7, -0.6],
       "suspension": {"frequency": 3, "dampingRatio": 0.5}, "useMotor": true,
       "motor": {"motorSpeed": -200, "maxMotorTorque": 500}}]},
    {"id": "wheel", "name": "Wheel", "layer": 8, "transform": {"position": [-0.7, 0.6, 0]}, "components": [
      {"type": "Rigidbody2D", "mass": 5, "bodyType": "Dynamic"},
      {"type": "CircleCollider2D", "radius": 0.5}]}
  ]})");
  ASSERT_EQ(scene.error, "");
  engine.adopt(scene.objects);
  // Joints and settings are checked after a step, when the joint has been built and can report
  // itself live.
  steps(engine, 1);

  EXPECT_EQ(Physics2D::nameToLayer("Ground"), 9);
  EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(8, 8));
  auto* body = GameObject::find("Body")->getComponent<Rigidbody2D>();
  auto* wheel = GameObject::find("Wheel")->getComponent<Rigidbody2D>();
  auto* joint = GameObject::find("Body")->getComponent<WheelJoint2D>();
  EXPECT_FLOAT_EQ(body->mass(), 90.0f);
  // The box is centred on the body, so -0.2 can only be the value from the file and not one worked
  // out from the shape.
  EXPECT_NEAR(body->centerOfMass().y, -0.2f, 1e-5f);
  EXPECT_EQ(body->interpolation(), RigidbodyInterpolation2D::Interpolate);
  EXPECT_EQ(joint->connectedBody(), wheel);
  EXPECT_TRUE(joint->isLive());
  EXPECT_FLOAT_EQ(joint->motor().motorSpeed, -200.0f);
  EXPECT_FLOAT_EQ(joint->suspension().angle, 90.0f);  // default kept
  EXPECT_FLOAT_EQ(joint->suspension().frequency, 3.0f);
}

TEST(PhysicsTypes, BadValuesAreLoadErrorsNamingTheField) {
  Engine engine;
  // One component's JSON, and a piece of text that the resulting error must contain.
  struct Case {
    const char* components;
    const char* expected;
  };
  // The range cases sit on both sides of what the parser can hold. 1e39 and 3.5e38 fit a double
  // but pass the largest float, about 3.4e38, so the field's codec refuses them. 1e309 is too
  // large even for a double and already fails in the JSON parser, so that message names the file
  // and not a field.
  const Case cases[] = {
      {R"({"type": "Rigidbody2D", "bodyType": "Floaty"})", "bodyType"},
      {R"({"type": "Rigidbody2D", "bodyType": 7})", "bodyType"},
      {R"({"type": "WheelJoint2D", "motor": {"speed": 3}})", "motor"},
      {R"({"type": "WheelJoint2D", "connectedBody": "@nobody"})", "connectedBody"},
      {R"({"type": "PhysicsSettings2D", "layerNames": [[40, "Far"]]})", "layerNames"},
      {R"({"type": "EdgeCollider2D", "points": [[0, 0], "x"]})", "points"},
      // Beyond a float's range: would reach Box2D as infinity.
      {R"({"type": "Rigidbody2D", "mass": 1e39})",
       "A (Rigidbody2D): mass: expected a number within a float's range, got the number 1e+39"},
      {R"({"type": "BoxCollider2D", "size": [1, -1e39]})",
       "A (BoxCollider2D): size: y: expected a number within a float's range, got the number -1e+39"},
      {R"({"type": "WheelJoint2D", "motor": {"motorSpeed": 3.5e38}})",
       "A (WheelJoint2D): motor: motorSpeed: expected a number within a float's range, got the number 3.5e+38"},
      {R"({"type": "Rigidbody2D", "mass": 1e309})", "scene.json: number overflow parsing '1e309'"},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string(R"({"objects": [{"id": "a", "name": "A", "components": [)") + c.components + "]}]}";
    SceneBuild scene = build(text.c_str());
    // Matches a part of the message. On failure the component and the actual error are printed,
    // because the loop gives no other hint of which case it was.
    EXPECT_NE(scene.error.find(c.expected), std::string::npos) << c.components << " -> " << scene.error;
    // A failed load must not hand back a half-built scene.
    EXPECT_TRUE(scene.objects.empty());
  }
}

TEST(PhysicsTypes, LayerMaskReadsBitsOrLayerNames) {
  Engine engine;
  Physics2D::setLayerName(9, "Ground");
  NoContext context;
  LayerMask mask;
  // Names and numbers may be mixed in one list: bits 9, 0 and 12 give 512 + 1 + 4096 = 4609.
  FieldCodec<LayerMask>::read(nlohmann::json::parse(R"(["Ground", "Default", 12])"), mask, context);
  EXPECT_EQ(mask.value, (1 << 9) | 1 | (1 << 12));
  // A plain number is taken as the bits themselves, and -1 has all 32 set.
  FieldCodec<LayerMask>::read(nlohmann::json(-1), mask, context);
  EXPECT_EQ(mask, LayerMask::all());
  // 768 is 512 + 256, which is bits 9 and 8.
  FieldCodec<LayerMask>::read(nlohmann::json(768), mask, context);
  EXPECT_TRUE(mask.contains(8));
  EXPECT_TRUE(mask.contains(9));
  // Unlike getMask(), which skips unknown names, the codec refuses them, so a misspelt layer in a
  // scene is noticed.
  EXPECT_THROW(FieldCodec<LayerMask>::read(nlohmann::json::parse(R"(["Nowhere"])"), mask, context), LoadError);
  EXPECT_THROW(FieldCodec<LayerMask>::read(nlohmann::json::parse("[32]"), mask, context), LoadError);
  // A single name has to stand in a list; a bare string is not accepted.
  EXPECT_THROW(FieldCodec<LayerMask>::read(nlohmann::json("Ground"), mask, context), LoadError);
}

TEST(PhysicsTypes, RegistrationIsIdempotent) {
  registerPhysicsTypes();
  // The second call must neither fail nor lose the entries of the first.
  registerPhysicsTypes();
  EXPECT_NE(TypeRegistry::find("WheelJoint2D"), nullptr);
  EXPECT_NE(TypeRegistry::find("PhysicsMaterial2D"), nullptr);
}
