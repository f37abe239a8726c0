/*
 * Ties the physics components and the material asset to their scene-data keys, and turns JSON into
 * the physics value types. registerPhysicsTypes() fills the TypeRegistry with bindings that pass a
 * value to a setter, run a custom reader or store it in a field. The codecs for motor, suspension
 * and angle limits share readRecord(), while layer masks go through readLayer(), which resolves
 * names with Physics2D, so a layer must have its name before a mask using it is read. Bad data
 * raises LoadError, and the nested readers put the key or item index in front of the message on
 * its way up.
 */
#include "engine/physics/physics_types.h"

#include <string>

#include "engine/data/field_codec.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_settings2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/physics/wheel_joint2d.h"

namespace {
using nlohmann::json;

// Reads the keys of a small record through a table of (key, member reader); missing
// keys keep their value, unknown keys are errors.
template <class R>
struct RecordField {
  const char* key;
  // Pointer to a float member, so a record read this way can bind float values only.
  float R::*member;
};

// Works on a copy of `out` and assigns it back at the end, so an error part-way leaves `out`
// untouched. Starting from the copy is also what preserves values without a key: {"motorSpeed":
// 90} on a default JointMotor2D gives speed 90 and torque 10000. N is deduced from the table, so a
// new key needs only a new row.
template <class R, std::size_t N>
void readRecord(const json& j, R& out, const RecordField<R> (&fields)[N], LoadContext& context) {
  if (!j.is_object()) throw LoadError("expected an object, got " + describeJsonKind(j));
  R value = out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const auto& f : fields) {
      if (it.key() != f.key) continue;
      try {
        FieldCodec<float>::read(it.value(), value.*(f.member), context);
      } catch (const LoadError& e) {
        // Names the key in the message, since the float codec sees only the value.
        throw LoadError(std::string(f.key) + ": " + e.what());
      }
      known = true;
    }
    if (!known) throw LoadError("unknown key \"" + it.key() + "\"");
  }
  out = value;
}

// Accepts a layer by name or by number. A string is looked up as a name even if it holds digits,
// so "12" is not layer 12 unless a layer has that name.
int readLayer(const json& j, LoadContext& context) {
  if (j.is_string()) {
    const int layer = Physics2D::nameToLayer(j.get<std::string>());
    if (layer < 0) throw LoadError("no layer named \"" + j.get<std::string>() + "\"");
    return layer;
  }
  int layer = 0;
  FieldCodec<int>::read(j, layer, context);
  if (layer < 0 || layer >= Physics2D::kLayerCount)
    throw LoadError("layer " + std::to_string(layer) + " is outside 0..31");
  return layer;
}

// A distance given in scene data is the joint's distance, whatever autoConfigureDistance
// says; the flag keeps the value the data gives it (setDistance alone would clear it).
template <class T>
void bindDistance(TypeBuilder<T>& builder) {
  // The value is parsed before the joint is touched, so a bad number changes nothing. The flag has
  // to be read before setDistance() and put back after it.
  builder.custom("distance", [](T& target, const json& j, LoadContext& context) {
    float value = 0.0f;
    FieldCodec<float>::read(j, value, context);
    const bool autoConfigure = target.autoConfigureDistance();
    target.setDistance(value);
    target.setAutoConfigureDistance(autoConfigure);
  });
}
}  // namespace

void FieldCodec<LayerMask>::read(const json& j, LayerMask& out, LoadContext& context) {
  if (j.is_number()) {
    std::int64_t bits = 0;
    FieldCodec<std::int64_t>::read(j, bits, context);
    // The range spans signed and unsigned 32-bit forms, so a mask can be written either way: -1
    // and 4294967295 both pass.
    if (bits < INT32_MIN || bits > static_cast<std::int64_t>(UINT32_MAX)) throw LoadError("layer mask out of range");
    // Keeps the low 32 bits and reinterprets them as signed: -1 and 4294967295 both become
    // 0xffffffff, stored as -1, which is LayerMask::all().
    out = LayerMask(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xffffffff)));
    return;
  }
  if (!j.is_array()) throw LoadError("expected a layer mask (number or list of layers), got " + describeJsonKind(j));
  // Collected in a local, so a bad item leaves `out` as it was. With "Default" on layer 0,
  // ["Default", 4] gives 1 | 16 = 17; repeated layers change nothing, and an empty list gives the
  // empty mask.
  LayerMask mask;
  for (std::size_t i = 0; i < j.size(); ++i) {
    try {
      mask = mask | LayerMask::of(readLayer(j[i], context));
    } catch (const LoadError& e) {
      throw LoadError("item " + std::to_string(i) + ": " + e.what());
    }
  }
  out = mask;
}

void FieldCodec<JointMotor2D>::read(const json& j, JointMotor2D& out, LoadContext& context) {
  // The table is static, so it is built once, on the first read, and reused afterwards.
  static const RecordField<JointMotor2D> fields[] = {{"motorSpeed", &JointMotor2D::motorSpeed},
                                                     {"maxMotorTorque", &JointMotor2D::maxMotorTorque}};
  readRecord(j, out, fields, context);
}

void FieldCodec<JointSuspension2D>::read(const json& j, JointSuspension2D& out, LoadContext& context) {
  static const RecordField<JointSuspension2D> fields[] = {{"dampingRatio", &JointSuspension2D::dampingRatio},
                                                          {"frequency", &JointSuspension2D::frequency},
                                                          {"angle", &JointSuspension2D::angle}};
  readRecord(j, out, fields, context);
}

void FieldCodec<JointAngleLimits2D>::read(const json& j, JointAngleLimits2D& out, LoadContext& context) {
  static const RecordField<JointAngleLimits2D> fields[] = {{"min", &JointAngleLimits2D::min},
                                                           {"max", &JointAngleLimits2D::max}};
  readRecord(j, out, fields, context);
}

// Calling this again is harmless while the types are registered. The material stands for the whole
// set in the check below, so every type added here must be registered in this same function.
void registerPhysicsTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "PhysicsMaterial2D" is gone.
  if (TypeRegistry::find("PhysicsMaterial2D") != nullptr) return;

  TypeRegistry::asset<PhysicsMaterial2D>("PhysicsMaterial2D")
      .field("friction", &PhysicsMaterial2D::friction)
      .field("bounciness", &PhysicsMaterial2D::bounciness);

  // Bound through setters rather than as plain fields, so loading a body runs the same code as
  // changing it at run time.
  auto body = TypeRegistry::component<Rigidbody2D>("Rigidbody2D");
  body.setter("bodyType", &Rigidbody2D::setBodyType);
  body.setter("mass", &Rigidbody2D::setMass);
  body.setter("gravityScale", &Rigidbody2D::setGravityScale);
  body.setter("drag", &Rigidbody2D::setDrag);
  body.setter("angularDrag", &Rigidbody2D::setAngularDrag);
  body.setter("centerOfMass", &Rigidbody2D::setCenterOfMass);
  body.setter("freezeRotation", &Rigidbody2D::setFreezeRotation);
  body.setter("interpolation", &Rigidbody2D::setInterpolation);
  body.setter("sharedMaterial", &Rigidbody2D::setSharedMaterial);
  body.setter("velocity", &Rigidbody2D::setVelocity);
  body.setter("angularVelocity", &Rigidbody2D::setAngularVelocity);

  // The shapes below name this entry as their base, so the keys common to all colliders are bound
  // once here.
  auto collider = TypeRegistry::component<Collider2D>("Collider2D");
  collider.setter("offset", &Collider2D::setOffset);
  collider.setter("isTrigger", &Collider2D::setIsTrigger);
  collider.setter("sharedMaterial", &Collider2D::setSharedMaterial);

  auto box = TypeRegistry::component<BoxCollider2D>("BoxCollider2D").base<Collider2D>("Collider2D");
  box.setter("size", &BoxCollider2D::setSize);
  box.setter("edgeRadius", &BoxCollider2D::setEdgeRadius);
  auto circle = TypeRegistry::component<CircleCollider2D>("CircleCollider2D").base<Collider2D>("Collider2D");
  circle.setter("radius", &CircleCollider2D::setRadius);
  auto polygon = TypeRegistry::component<PolygonCollider2D>("PolygonCollider2D").base<Collider2D>("Collider2D");
  polygon.setter("points", &PolygonCollider2D::setPoints);
  auto edge = TypeRegistry::component<EdgeCollider2D>("EdgeCollider2D").base<Collider2D>("Collider2D");
  edge.setter("points", &EdgeCollider2D::setPoints);
  edge.setter("twoSided", &EdgeCollider2D::setTwoSided);

  // Joint2D is abstract (createJoint() is pure virtual), so this entry serves only as the base of
  // the concrete joints below.
  auto joint = TypeRegistry::component<Joint2D>("Joint2D");
  // The codec reads a Ref, while the setter takes a plain pointer, hence the custom reader.
  joint.custom("connectedBody", [](Joint2D& target, const json& j, LoadContext& context) {
    Ref<Rigidbody2D> ref;
    FieldCodec<Ref<Rigidbody2D>>::read(j, ref, context);
    target.setConnectedBody(ref.get());
  });
  joint.setter("enableCollision", &Joint2D::setEnableCollision);
  joint.setter("anchor", &Joint2D::setAnchor);
  // Scene data gives the flag and the anchor in either order: the anchor field itself
  // must not switch the flag off.
  joint.custom("connectedAnchor", [](Joint2D& target, const json& j, LoadContext& context) {
    Vec2 value;
    FieldCodec<Vec2>::read(j, value, context);
    // Save, set, restore: if the data set the flag to true earlier, setConnectedAnchor() clears it
    // and the last call makes it true again. If the flag's key comes later, its own setter
    // decides.
    const bool autoConfigure = target.autoConfigureConnectedAnchor();
    target.setConnectedAnchor(value);
    target.setAutoConfigureConnectedAnchor(autoConfigure);
  });
  joint.setter("autoConfigureConnectedAnchor", &Joint2D::setAutoConfigureConnectedAnchor);

  auto wheel = TypeRegistry::component<WheelJoint2D>("WheelJoint2D").base<Joint2D>("Joint2D");
  wheel.setter("suspension", &WheelJoint2D::setSuspension);
  wheel.setter("useMotor", &WheelJoint2D::setUseMotor);
  wheel.setter("motor", &WheelJoint2D::setMotor);

  auto hinge = TypeRegistry::component<HingeJoint2D>("HingeJoint2D").base<Joint2D>("Joint2D");
  hinge.setter("useMotor", &HingeJoint2D::setUseMotor);
  hinge.setter("motor", &HingeJoint2D::setMotor);
  hinge.setter("useLimits", &HingeJoint2D::setUseLimits);
  hinge.setter("limits", &HingeJoint2D::setLimits);

  auto distance = TypeRegistry::component<DistanceJoint2D>("DistanceJoint2D").base<Joint2D>("Joint2D");
  // Joint2D has no distance, so this joint and the spring joint each get the binding through the
  // shared template.
  bindDistance(distance);
  distance.setter("autoConfigureDistance", &DistanceJoint2D::setAutoConfigureDistance);
  distance.setter("maxDistanceOnly", &DistanceJoint2D::setMaxDistanceOnly);

  auto spring = TypeRegistry::component<SpringJoint2D>("SpringJoint2D").base<Joint2D>("Joint2D");
  bindDistance(spring);
  spring.setter("autoConfigureDistance", &SpringJoint2D::setAutoConfigureDistance);
  spring.setter("frequency", &SpringJoint2D::setFrequency);
  spring.setter("dampingRatio", &SpringJoint2D::setDampingRatio);

  auto settings = TypeRegistry::component<PhysicsSettings2D>("PhysicsSettings2D");
  settings.custom("layerNames", [](PhysicsSettings2D& target, const json& j, LoadContext& context) {
    if (!j.is_array()) throw LoadError("expected a list of [layer, \"name\"], got " + describeJsonKind(j));
    std::vector<std::pair<int, std::string>> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const json& item = j[i];
      // The size is tested before item[1] is looked at, so a short list is reported instead of
      // being indexed past its end.
      if (!item.is_array() || item.size() != 2 || !item[1].is_string()) {
        throw LoadError("item " + std::to_string(i) + ": expected [layer, \"name\"]");
      }
      int layer = 0;
      FieldCodec<int>::read(item[0], layer, context);
      // Checked while loading, so the error can point at the item; apply() later passes the number
      // on without a check of its own.
      if (layer < 0 || layer >= Physics2D::kLayerCount) {
        throw LoadError("item " + std::to_string(i) + ": layer " + std::to_string(layer) + " is outside 0..31");
      }
      names.emplace_back(layer, item[1].get<std::string>());
    }
    // Replaces the whole list, and only once every item has been read. Order is kept, so if a
    // layer is listed twice, apply() sets the later name last.
    target.layerNames = std::move(names);
  });
  // Checks only the form of each pair. The names are not resolved here because the ones from
  // layerNames reach the world only in apply().
  settings.custom("ignoreLayerPairs", [](PhysicsSettings2D& target, const json& j, LoadContext&) {
    if (!j.is_array()) throw LoadError("expected a list of [\"layer\", \"layer\"], got " + describeJsonKind(j));
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const json& item = j[i];
      if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) {
        throw LoadError("item " + std::to_string(i) + ": expected [\"layer\", \"layer\"]");
      }
      pairs.emplace_back(item[0].get<std::string>(), item[1].get<std::string>());
    }
    target.ignoreLayerPairs = std::move(pairs);
  });
  // A plain field is enough: the value has no effect until apply() hands it to the world.
  settings.field("gravity", &PhysicsSettings2D::gravity);
}
