#include "engine/core/object.h"

#include <cassert>
#include <vector>

struct ObjectTable {
  using Slot = Object::Slot;
  static void publish(const std::vector<Slot>& table) {
    Object::slots_ = table.data();
    Object::slotCount_ = static_cast<std::uint32_t>(table.size());
  }
};

namespace {

using Slot = ObjectTable::Slot;

// Never destroyed: objects held by other statics (cached assets) may be deleted during
// exit, after any function-local static of this file would be gone.
std::vector<Slot>& slots() {
  static auto* table = [] {
    auto* t = new std::vector<Slot>(1);  // slot 0 stays empty: a default ObjectId never resolves
    ObjectTable::publish(*t);
    return t;
  }();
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
    ObjectTable::publish(table);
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

std::size_t Object::liveCount() { return live(); }
