#include "engine/physics/physics_types.h"

#include <string>
#include <type_traits>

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
  float R::*member;
};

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
        throw LoadError(std::string(f.key) + ": " + e.what());
      }
      known = true;
    }
    if (!known) throw LoadError("unknown key \"" + it.key() + "\"");
  }
  out = value;
}

template <class E, std::size_t N>
void readNamedEnum(const json& j, E& out, const char* const (&names)[N], LoadContext& context) {
  if (j.is_string()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (j.get<std::string>() == names[i]) {
        out = static_cast<E>(i);
        return;
      }
    }
    std::string list;
    for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + n;
    throw LoadError("unknown value \"" + j.get<std::string>() + "\" (expected one of " + list + ")");
  }
  int raw = 0;
  FieldCodec<int>::read(j, raw, context);
  if (raw < 0 || raw >= static_cast<int>(N)) throw LoadError("value " + std::to_string(raw) + " out of range");
  out = static_cast<E>(raw);
}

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

// Binds a scene field to a setter, so the component's own rules (clamps, flags) hold.
template <class T, class Arg>
void bindSetter(TypeBuilder<T>& builder, std::string_view name, void (T::*setter)(Arg)) {
  using V = std::remove_cvref_t<Arg>;
  builder.custom(name, [setter](T& target, const json& j, LoadContext& context) {
    V value{};
    FieldCodec<V>::read(j, value, context);
    (target.*setter)(value);
  });
}

// A distance given in scene data is the joint's distance, whatever autoConfigureDistance
// says; the flag keeps the value the data gives it (setDistance alone would clear it).
template <class T>
void bindDistance(TypeBuilder<T>& builder) {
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
    if (bits < INT32_MIN || bits > static_cast<std::int64_t>(UINT32_MAX)) throw LoadError("layer mask out of range");
    out = LayerMask(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xffffffff)));
    return;
  }
  if (!j.is_array()) throw LoadError("expected a layer mask (number or list of layers), got " + describeJsonKind(j));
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

void FieldCodec<RigidbodyType2D>::read(const json& j, RigidbodyType2D& out, LoadContext& context) {
  static const char* const names[] = {"Dynamic", "Kinematic", "Static"};
  readNamedEnum(j, out, names, context);
}

void FieldCodec<RigidbodyInterpolation2D>::read(const json& j, RigidbodyInterpolation2D& out, LoadContext& context) {
  static const char* const names[] = {"None", "Interpolate"};
  readNamedEnum(j, out, names, context);
}

void FieldCodec<JointMotor2D>::read(const json& j, JointMotor2D& out, LoadContext& context) {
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

void registerPhysicsTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;

  TypeRegistry::asset<PhysicsMaterial2D>("PhysicsMaterial2D")
      .field("friction", &PhysicsMaterial2D::friction)
      .field("bounciness", &PhysicsMaterial2D::bounciness);

  auto body = TypeRegistry::component<Rigidbody2D>("Rigidbody2D");
  bindSetter(body, "bodyType", &Rigidbody2D::setBodyType);
  bindSetter(body, "mass", &Rigidbody2D::setMass);
  bindSetter(body, "gravityScale", &Rigidbody2D::setGravityScale);
  bindSetter(body, "drag", &Rigidbody2D::setDrag);
  bindSetter(body, "angularDrag", &Rigidbody2D::setAngularDrag);
  bindSetter(body, "centerOfMass", &Rigidbody2D::setCenterOfMass);
  bindSetter(body, "freezeRotation", &Rigidbody2D::setFreezeRotation);
  bindSetter(body, "interpolation", &Rigidbody2D::setInterpolation);
  bindSetter(body, "sharedMaterial", &Rigidbody2D::setSharedMaterial);
  bindSetter(body, "velocity", &Rigidbody2D::setVelocity);
  bindSetter(body, "angularVelocity", &Rigidbody2D::setAngularVelocity);

  auto collider = TypeRegistry::component<Collider2D>("Collider2D");
  bindSetter(collider, "offset", &Collider2D::setOffset);
  bindSetter(collider, "isTrigger", &Collider2D::setIsTrigger);
  bindSetter(collider, "sharedMaterial", &Collider2D::setSharedMaterial);

  auto box = TypeRegistry::component<BoxCollider2D>("BoxCollider2D").base<Collider2D>("Collider2D");
  bindSetter(box, "size", &BoxCollider2D::setSize);
  bindSetter(box, "edgeRadius", &BoxCollider2D::setEdgeRadius);
  auto circle = TypeRegistry::component<CircleCollider2D>("CircleCollider2D").base<Collider2D>("Collider2D");
  bindSetter(circle, "radius", &CircleCollider2D::setRadius);
  auto polygon = TypeRegistry::component<PolygonCollider2D>("PolygonCollider2D").base<Collider2D>("Collider2D");
  bindSetter(polygon, "points", &PolygonCollider2D::setPoints);
  auto edge = TypeRegistry::component<EdgeCollider2D>("EdgeCollider2D").base<Collider2D>("Collider2D");
  bindSetter(edge, "points", &EdgeCollider2D::setPoints);
  bindSetter(edge, "twoSided", &EdgeCollider2D::setTwoSided);

  auto joint = TypeRegistry::component<Joint2D>("Joint2D");
  joint.custom("connectedBody", [](Joint2D& target, const json& j, LoadContext& context) {
    Ref<Rigidbody2D> ref;
    FieldCodec<Ref<Rigidbody2D>>::read(j, ref, context);
    target.setConnectedBody(ref.get());
  });
  bindSetter(joint, "enableCollision", &Joint2D::setEnableCollision);
  bindSetter(joint, "anchor", &Joint2D::setAnchor);
  // Scene data gives the flag and the anchor in either order: the anchor field itself
  // must not switch the flag off.
  joint.custom("connectedAnchor", [](Joint2D& target, const json& j, LoadContext& context) {
    Vec2 value;
    FieldCodec<Vec2>::read(j, value, context);
    const bool autoConfigure = target.autoConfigureConnectedAnchor();
    target.setConnectedAnchor(value);
    target.setAutoConfigureConnectedAnchor(autoConfigure);
  });
  bindSetter(joint, "autoConfigureConnectedAnchor", &Joint2D::setAutoConfigureConnectedAnchor);

  auto wheel = TypeRegistry::component<WheelJoint2D>("WheelJoint2D").base<Joint2D>("Joint2D");
  bindSetter(wheel, "suspension", &WheelJoint2D::setSuspension);
  bindSetter(wheel, "useMotor", &WheelJoint2D::setUseMotor);
  bindSetter(wheel, "motor", &WheelJoint2D::setMotor);

  auto hinge = TypeRegistry::component<HingeJoint2D>("HingeJoint2D").base<Joint2D>("Joint2D");
  bindSetter(hinge, "useMotor", &HingeJoint2D::setUseMotor);
  bindSetter(hinge, "motor", &HingeJoint2D::setMotor);
  bindSetter(hinge, "useLimits", &HingeJoint2D::setUseLimits);
  bindSetter(hinge, "limits", &HingeJoint2D::setLimits);

  auto distance = TypeRegistry::component<DistanceJoint2D>("DistanceJoint2D").base<Joint2D>("Joint2D");
  bindDistance(distance);
  bindSetter(distance, "autoConfigureDistance", &DistanceJoint2D::setAutoConfigureDistance);
  bindSetter(distance, "maxDistanceOnly", &DistanceJoint2D::setMaxDistanceOnly);

  auto spring = TypeRegistry::component<SpringJoint2D>("SpringJoint2D").base<Joint2D>("Joint2D");
  bindDistance(spring);
  bindSetter(spring, "autoConfigureDistance", &SpringJoint2D::setAutoConfigureDistance);
  bindSetter(spring, "frequency", &SpringJoint2D::setFrequency);
  bindSetter(spring, "dampingRatio", &SpringJoint2D::setDampingRatio);

  auto settings = TypeRegistry::component<PhysicsSettings2D>("PhysicsSettings2D");
  settings.custom("layerNames", [](PhysicsSettings2D& target, const json& j, LoadContext& context) {
    if (!j.is_array()) throw LoadError("expected a list of [layer, \"name\"], got " + describeJsonKind(j));
    std::vector<std::pair<int, std::string>> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const json& item = j[i];
      if (!item.is_array() || item.size() != 2 || !item[1].is_string()) {
        throw LoadError("item " + std::to_string(i) + ": expected [layer, \"name\"]");
      }
      int layer = 0;
      FieldCodec<int>::read(item[0], layer, context);
      if (layer < 0 || layer >= Physics2D::kLayerCount) {
        throw LoadError("item " + std::to_string(i) + ": layer " + std::to_string(layer) + " is outside 0..31");
      }
      names.emplace_back(layer, item[1].get<std::string>());
    }
    target.layerNames = std::move(names);
  });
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
  settings.field("gravity", &PhysicsSettings2D::gravity);
}
