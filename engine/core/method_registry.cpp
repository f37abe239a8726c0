#include "engine/core/method_registry.h"

#include "engine/core/component.h"

namespace {

std::unordered_map<std::string, std::vector<MethodRegistry::Entry>>& table() {
  static std::unordered_map<std::string, std::vector<MethodRegistry::Entry>> entries;
  return entries;
}

}  // namespace

void MethodRegistry::addEntry(std::string_view name, Entry entry) {
  auto& list = table()[std::string(name)];
  for (const Entry& e : list) {
    if (e.invoke == entry.invoke) return;  // registered twice: keep one
  }
  list.push_back(entry);
}

const MethodRegistry::Entry* MethodRegistry::find(const Component* target, std::string_view name) {
  if (target == nullptr) return nullptr;
  const auto it = table().find(std::string(name));
  if (it == table().end()) return nullptr;
  for (const Entry& e : it->second) {
    if (e.matches(target)) return &e;
  }
  return nullptr;
}

bool MethodRegistry::call(Component* target, std::string_view name, const MethodArg& arg) {
  const Entry* e = find(target, name);
  if (e == nullptr) return false;
  e->invoke(target, arg);
  return true;
}
