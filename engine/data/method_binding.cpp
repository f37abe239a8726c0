/*
 * Turns a JSON binding of a component method into a checked MethodBinding and later carries out
 * the call. Reading goes from the shape of the JSON object to the target, then to the method's
 * registry entry, and last to the argument, because the entry's argument kind decides which JSON
 * value fits. Failures while reading leave as LoadError, while invoke() runs outside loading and
 * logs instead.
 */
#include "engine/data/method_binding.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

// The "arg" of a binding to `method`, which takes `kind`: exactly that kind, or the
// binding would call the method with a made-up 0 or "".
MethodArg readArg(const nlohmann::json* j, const std::string& method, MethodArgKind kind) {
  const std::string takes = "\"" + method + "\" takes " + MethodRegistry::describe(kind);
  if (kind == MethodArgKind::None) {
    if (j != nullptr) throw LoadError("arg: " + takes + ", got " + describeJsonKind(*j));
    return {};
  }
  if (j == nullptr) throw LoadError("arg: missing (" + takes + ")");
  // This compares JSON kinds and nothing more: 2.5 passes here for an int, and readWholeNumber
  // below then judges the value against int's range.
  const bool fits = (kind == MethodArgKind::Bool && j->is_boolean()) ||
                    ((kind == MethodArgKind::Int || kind == MethodArgKind::Float) && j->is_number()) ||
                    (kind == MethodArgKind::String && j->is_string());
  if (!fits) throw LoadError("arg: " + takes + ", got " + describeJsonKind(*j));
  try {
    switch (kind) {
      case MethodArgKind::Bool: return j->get<bool>();
      case MethodArgKind::Int:
        return static_cast<int>(readWholeNumber(*j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
      case MethodArgKind::Float: return readFloat(*j);
      default: return j->get<std::string>();
    }
  } catch (const LoadError& e) {
    // The readers' messages carry just a reason, so the key is put in front to match the errors
    // thrown above.
    throw LoadError(std::string("arg: ") + e.what());
  }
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
  if (!methodIt->is_string() || methodIt->get_ref<const std::string&>().empty()) {
    throw LoadError("method: expected a method name, got " + describeJsonKind(*methodIt));
  }
  const std::string& method = methodIt->get_ref<const std::string&>();

  const ObjectReference r = ObjectReference::parse(*targetIt);
  Component* target = nullptr;
  const MethodRegistry::Entry* entry = nullptr;
  // With a type, the reference picks one component and the method must be on it; with a bare id,
  // the first entry of components() that has the method wins, so component order matters.
  if (!r.typeName.empty()) {
    target = context.component(r.id, r.typeName, r.index);
    entry = MethodRegistry::find(target, method);
    if (entry == nullptr) throw LoadError(r.typeName + " has no bindable method \"" + method + "\"");
  } else {
    GameObject* o = context.object(r.id);
    for (const auto& c : o->components()) {
      entry = MethodRegistry::find(c.get(), method);
      if (entry != nullptr) {
        target = c.get();
        break;
      }
    }
    if (target == nullptr) throw LoadError("no component on \"" + r.id + "\" has a bindable method \"" + method + "\"");
  }

  const auto argIt = j.find("arg");
  // Filled in a local first: readArg can still throw, and then `out` keeps its old value. `entry`
  // is not null here, since both branches above throw when no method was found.
  MethodBinding binding;
  binding.target = target;
  binding.method = method;
  binding.arg = readArg(argIt != j.end() ? &*argIt : nullptr, method, entry->argKind);
  out = std::move(binding);
}
