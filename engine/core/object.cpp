#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Never destroyed: objects held by other statics (cached assets) may be deleted during
// exit, after any function-local static of this file would be gone.
std::vector<Slot>& slots() {
  static auto* table = new std::vector<Slot>(1);  // slot 0 stays empty: a default ObjectId never resolves
  return *table;
}
std::vector<std::uint32_t>& freeSlots() {
  static auto* list = new std::vector<std::uint32_t>();
  return *list;
}
std::size_t& live() {
  static std::size_t count = 0;
  return count;
}

}  // namespace

Object::Object() {
  auto& table = slots();
  auto& free = freeSlots();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.size());
    table.push_back({});
  }
  table[index].object = this;
  id_ = {index, table[index].generation};
  ++live();
}

Object::~Object() {
  auto& table = slots();
  Slot& slot = table[id_.index];
  assert(slot.object == this);
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots().push_back(id_.index);
  --live();
}

Object* Object::resolve(ObjectId id) {
  const auto& table = slots();
  if (id.index == 0 || id.index >= table.size()) return nullptr;
  const Slot& slot = table[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::liveCount() { return live(); }
