/*
 * Turns scene-data JSON into layer masks and joint settings, or throws a LoadError that says where
 * the bad value sits. The three joint records share readRecord(), driven by a table of keys and
 * member pointers, while a mask given as a list goes through readLayer() item by item. Results are
 * built in a local and assigned to the output last, so a failed read leaves the target as it was.
 */
#include "engine/physics/physics_codecs.h"

#include <cstdint>
#include <string>

#include "engine/physics/physics2d.h"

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
  // Starting from the current contents is what lets a missing key keep its value: {"min": -10}
  // changes min and leaves max alone.
  R value = out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const auto& f : fields) {
      if (it.key() != f.key) continue;
      try {
        FieldCodec<float>::read(it.value(), value.*(f.member), context);
      } catch (const LoadError& e) {
        // Puts the key in front of the inner message, so the error names the member that failed.
        throw LoadError(std::string(f.key) + ": " + e.what());
      }
      known = true;
    }
    if (!known) throw LoadError("unknown key \"" + it.key() + "\"");
  }
  out = value;
}

// Accepts a layer as a name or a number. A name must be known at the moment of reading; a number
// only has to lie in 0..31 and need not have a name.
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
}  // namespace

void FieldCodec<LayerMask>::read(const json& j, LayerMask& out, LoadContext& context) {
  if (j.is_number()) {
    std::int64_t bits = 0;
    FieldCodec<std::int64_t>::read(j, bits, context);
    // Both the signed and the unsigned spelling of 32 bits are accepted: -1 and 4294967295 give
    // the same mask, with every bit set.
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
