/*
 * Keeps a list of entries for each method name, one per registered method, and calls the fitting
 * one on a component. A call takes the first entry whose class the component belongs to, checks
 * the argument kind and only then invokes it. An unknown method just gives false; a wrong argument
 * is also logged.
 */
#include "engine/core/method_registry.h"

#include "engine/core/component.h"
#include "engine/core/engine_reset_hook.h"
#include "engine/core/log.h"

namespace {

std::unordered_map<std::string, std::vector<MethodRegistry::Entry>>& table() {
  static std::unordered_map<std::string, std::vector<MethodRegistry::Entry>> entries;
  return entries;
}

// Emptied with the type registry, whose registrations add most methods.
const EngineResetHook resetMethods{[] { table().clear(); }};

}  // namespace

void MethodRegistry::addEntry(std::string_view name, Entry entry) {
  auto& list = table()[std::string(name)];
  for (const Entry& e : list) {
    // Each method's add() makes its own invoker, so an equal pointer means the same method.
    if (e.invoke == entry.invoke) return;  // registered twice: keep one
  }
  list.push_back(entry);
}

const MethodRegistry::Entry* MethodRegistry::find(const Component* target, std::string_view name) {
  if (target == nullptr) return nullptr;
  const auto it = table().find(std::string(name));
  if (it == table().end()) return nullptr;
  // The first match wins, so when a base and a derived class both register a name, registration
  // order decides.
  for (const Entry& e : it->second) {
    if (e.matches(target)) return &e;
  }
  return nullptr;
}

bool MethodRegistry::call(Component* target, std::string_view name, const MethodArg& arg) {
  const Entry* e = find(target, name);
  if (e == nullptr) return false;
  // Has to come before invoke: convert() reads the variant with std::get, which throws on another
  // kind.
  if (!accepts(e->argKind, arg)) {
    Log::error("method \"" + std::string(name) + "\" takes " + describe(e->argKind) + ", not " + describe(kindOf(arg)) +
               "; not called");
    return false;
  }
  e->invoke(target, arg);
  return true;
}

MethodArgKind MethodRegistry::kindOf(const MethodArg& arg) {
  // The case numbers follow the order of the types in MethodArg and must change with it.
  switch (arg.index()) {
    case 1: return MethodArgKind::Bool;
    case 2: return MethodArgKind::Int;
    case 3: return MethodArgKind::Float;
    case 4: return MethodArgKind::String;
    default: return MethodArgKind::None;
  }
}

bool MethodRegistry::accepts(MethodArgKind kind, const MethodArg& arg) {
  const MethodArgKind given = kindOf(arg);
  // An int also fits a float method, as convert() casts it; a float is refused for an int method.
  return given == kind || (kind == MethodArgKind::Float && given == MethodArgKind::Int);
}

const char* MethodRegistry::describe(MethodArgKind kind) {
  switch (kind) {
    case MethodArgKind::None: return "no argument";
    case MethodArgKind::Bool: return "true or false";
    case MethodArgKind::Int: return "a whole number";
    case MethodArgKind::Float: return "a number";
    case MethodArgKind::String: return "a string";
  }
  return "an argument";
}

void MethodRegistry::clear() { table().clear(); }
