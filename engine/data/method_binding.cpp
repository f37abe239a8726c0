#include "engine/data/method_binding.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

MethodArg readArg(const nlohmann::json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer() || j.is_number_unsigned()) {
    const auto wide = j.get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
      throw LoadError("arg: the number " + j.dump() + " is out of range");
    }
    return static_cast<int>(wide);
  }
  if (j.is_number_float()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  throw LoadError("arg: expected true/false, a number or a string, got " + describeJsonKind(j));
}

}  // namespace

void MethodBinding::invoke() const {
  Component* c = target.get();
  if (c == nullptr) return;
  if (!MethodRegistry::call(c, method, arg)) Log::error("no bindable method \"" + method + "\" on the bound target");
}

void FieldCodec<MethodBinding>::read(const nlohmann::json& j, MethodBinding& out, LoadContext& context) {
  if (!j.is_object()) {
    throw LoadError("expected {\"target\": \"@id:Type\", \"method\": \"Name\"}, got " + describeJsonKind(j));
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
      throw LoadError("unknown key \"" + it.key() + "\"");
    }
  }
  const auto targetIt = j.find("target");
  if (targetIt == j.end()) throw LoadError("target: missing");
  const auto methodIt = j.find("method");
  if (methodIt == j.end()) throw LoadError("method: missing");
  if (!methodIt->is_string() || methodIt->get<std::string>().empty()) {
    throw LoadError("method: expected a method name, got " + describeJsonKind(*methodIt));
  }
  const std::string method = methodIt->get<std::string>();

  const ObjectReference r = ObjectReference::parse(*targetIt);
  Component* target = nullptr;
  if (!r.typeName.empty()) {
    target = context.component(r.id, r.typeName, r.index);
    if (MethodRegistry::find(target, method) == nullptr) {
      throw LoadError(r.typeName + " has no bindable method \"" + method + "\"");
    }
  } else {
    GameObject* o = context.object(r.id);
    for (const auto& c : o->components()) {
      if (MethodRegistry::find(c.get(), method) != nullptr) {
        target = c.get();
        break;
      }
    }
    if (target == nullptr) throw LoadError("no component on \"" + r.id + "\" has a bindable method \"" + method + "\"");
  }

  MethodBinding binding;
  binding.target = target;
  binding.method = method;
  if (const auto argIt = j.find("arg"); argIt != j.end()) binding.arg = readArg(*argIt);
  out = std::move(binding);
}
