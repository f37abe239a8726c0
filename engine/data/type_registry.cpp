#include "engine/data/type_registry.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/engine_reset_hook.h"

namespace {

// Looks names up by string_view without making a std::string for each lookup.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// TypeInfo records live behind unique_ptrs so the references handed out by add()
// and the pointers returned by find() stay valid while more types register.
struct Registry {
  std::uint64_t changes = 1;  // moves on with every type added and every reset
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Types belong to the Engine they were registered for: what one test registered is
// gone for the next, which registers what it needs again.
const EngineResetHook resetTypes{[] {
  Registry& r = registry();
  ++r.changes;
  r.byName.clear();
  r.byType.clear();
  r.types.clear();
}};

// Base chains are short; the limit only stops a base list that names itself.
constexpr int kMaxBaseDepth = 16;

const FieldInfo* findFieldIn(const TypeInfo& info, std::string_view fieldName, int depth) {
  for (const FieldInfo& f : info.fields) {
    if (f.name == fieldName) return &f;
  }
  if (depth >= kMaxBaseDepth) return nullptr;
  const Registry& r = registry();
  if (info.resolvedAt != r.changes || info.resolvedBases.size() != info.bases.size()) {
    info.resolvedBases.clear();
    for (const std::string& baseName : info.bases) info.resolvedBases.push_back(TypeRegistry::find(baseName));
    info.resolvedAt = r.changes;
  }
  for (const TypeInfo* base : info.resolvedBases) {
    if (base == nullptr) continue;
    if (const FieldInfo* f = findFieldIn(*base, fieldName, depth + 1)) return f;
  }
  return nullptr;
}

}  // namespace

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const { return findFieldIn(*this, fieldName, 0); }

const TypeInfo* TypeRegistry::find(std::string_view name) {
  const Registry& r = registry();
  const auto it = r.byName.find(name);
  return it != r.byName.end() ? it->second : nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
  const Registry& r = registry();
  const auto it = r.byType.find(type);
  return it != r.byType.end() ? it->second : nullptr;
}

const FieldInfo* TypeRegistry::findField(const TypeInfo& info, std::string_view fieldName) {
  return findFieldIn(info, fieldName, 0);
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
  Registry& r = registry();
  if (info.name.empty()) throw std::logic_error("a registered type needs a name");
  if (r.byName.count(info.name) > 0) throw std::logic_error("type \"" + info.name + "\" is registered twice");
  ++r.changes;
  r.types.push_back(std::make_unique<TypeInfo>(std::move(info)));
  TypeInfo* stored = r.types.back().get();
  r.byName.emplace(stored->name, stored);
  // A C++ type registered under a second name keeps its first name for lookups by type.
  r.byType.emplace(stored->type, stored);
  return *stored;
}
