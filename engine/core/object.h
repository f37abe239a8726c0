#pragma once

// Base of every scene object and component, and the handle type that refers to one.
//
// Each live Object owns a slot in a process-wide table; its id carries the slot's
// generation. A `Ref<T>` holds only the id, so once the object is deleted the slot's
// generation moves on and every Ref to it reads as null instead of dangling.

#include <cstdint>
#include <string>

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never a live generation
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }

  // The live object with this id, or nullptr once it was deleted. Inline: handles are
  // resolved on every use.
  static Object* resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slotCount_) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

  // Number of live objects, for diagnostics and leak checks in tests.
  static std::size_t liveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  // The slot table, mirrored here from its owner in object.cpp after every change.
  static inline const Slot* slots_ = nullptr;
  static inline std::uint32_t slotCount_ = 0;
  friend struct ObjectTable;

  ObjectId id_;
};

template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}  // NOLINT

  T* get() const { return static_cast<T*>(Object::resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};
