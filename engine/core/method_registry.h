#pragma once

// Methods that can be called by name: button bindings in scene data, and messages by
// name (the one place where outside code names a component method as text).
//
// Registration is explicit, one line per method, made by the type's registration
// function:
//   MethodRegistry::add<&LevelController::Restart>("Restart");
//   MethodRegistry::add<&QmUtils::rewardVideoAdCallBack>("rewardVideoAdCallBack");
// A method may take nothing, or one bool, int, float or string argument (std::string,
// const std::string& or std::string_view; a view points into the caller's argument
// and is valid for the call only).
//
// Each entry records the kind of argument its method takes. A call whose argument is
// of another kind is refused and logged, never passed on as 0 or "": the scene loader
// checks bindings against the kind when the file loads, so this only happens to
// messages built in code.

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

class Component;

using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

enum class MethodArgKind { None, Bool, Int, Float, String };

class MethodRegistry {
 public:
  using Invoker = void (*)(Component* target, const MethodArg& arg);
  using Matcher = bool (*)(const Component* target);

  struct Entry {
    Matcher matches;
    Invoker invoke;
    MethodArgKind argKind;
  };

  template <auto Method>
  static void add(std::string_view name);

  // The method `name` of `target`'s type (or a base type), or nullptr.
  static const Entry* find(const Component* target, std::string_view name);
  // Calls `name` on `target`. False when the type has no such method, or when `arg`
  // does not fit the method (logged, and the method is not called).
  static bool call(Component* target, std::string_view name, const MethodArg& arg = {});

  // True when a method taking `kind` can be called with `arg`: the same kind, or a
  // whole number for a float.
  static bool accepts(MethodArgKind kind, const MethodArg& arg);
  // For messages: "no argument", "true or false", "a whole number", "a number", "a string".
  static const char* describe(MethodArgKind kind);
  static MethodArgKind kindOf(const MethodArg& arg);

  // Forgets every method (the registries are reset with the Engine).
  static void clear();

 private:
  template <class M>
  struct Traits;
  template <class C, class R>
  struct Traits<R (C::*)()> {
    using Class = C;
    using Arg = void;
  };
  template <class C, class R, class A>
  struct Traits<R (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
  };

  template <class A>
  static constexpr MethodArgKind kindFor() {
    if constexpr (std::is_void_v<A>) {
      return MethodArgKind::None;
    } else if constexpr (std::is_same_v<A, bool>) {
      return MethodArgKind::Bool;
    } else if constexpr (std::is_same_v<A, int>) {
      return MethodArgKind::Int;
    } else if constexpr (std::is_same_v<A, float>) {
      return MethodArgKind::Float;
    } else {
      static_assert(std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>,
                    "a bindable method takes nothing, or one bool, int, float or string");
      return MethodArgKind::String;
    }
  }

  // `arg` as the method's argument; only called once accepts() said yes.
  template <class A>
  static decltype(auto) convert(const MethodArg& arg) {
    if constexpr (std::is_same_v<A, float>) {
      if (const auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
      return static_cast<float>(std::get<float>(arg));
    } else if constexpr (std::is_same_v<A, std::string_view>) {
      return std::string_view(std::get<std::string>(arg));
    } else {
      return static_cast<const A&>(std::get<A>(arg));
    }
  }

  static void addEntry(std::string_view name, Entry entry);
};

template <auto Method>
void MethodRegistry::add(std::string_view name) {
  using T = Traits<decltype(Method)>;
  using Class = typename T::Class;
  using Arg = typename T::Arg;
  Entry entry;
  entry.matches = [](const Component* c) { return dynamic_cast<const Class*>(c) != nullptr; };
  entry.invoke = [](Component* c, const MethodArg& arg) {
    auto* self = dynamic_cast<Class*>(c);
    if (self == nullptr) return;
    if constexpr (std::is_void_v<Arg>) {
      (void)arg;
      (self->*Method)();
    } else {
      (self->*Method)(convert<Arg>(arg));
    }
  };
  entry.argKind = kindFor<Arg>();
  addEntry(name, entry);
}
