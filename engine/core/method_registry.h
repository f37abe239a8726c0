#pragma once

// Methods that can be called by name: button bindings in scene data, and messages by
// name (the one place where outside code names a component method as text).
//
// Registration is explicit, one line per method, made by the type's registration
// function:
//   MethodRegistry::add<&LevelController::Restart>("Restart");
//   MethodRegistry::add<&QmUtils::rewardVideoAdCallBack>("rewardVideoAdCallBack");
// A method may take nothing, or one bool, int, float or string argument.

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

class Component;

using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

class MethodRegistry {
 public:
  using Invoker = void (*)(Component* target, const MethodArg& arg);
  using Matcher = bool (*)(const Component* target);

  struct Entry {
    Matcher matches;
    Invoker invoke;
  };

  template <auto Method>
  static void add(std::string_view name);

  // The method `name` of `target`'s type (or a base type), or nullptr.
  static const Entry* find(const Component* target, std::string_view name);
  // Calls `name` on `target`; false when the type has no such method.
  static bool call(Component* target, std::string_view name, const MethodArg& arg = {});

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
  static A convert(const MethodArg& arg);

  static void addEntry(std::string_view name, Entry entry);
};

template <class A>
A MethodRegistry::convert(const MethodArg& arg) {
  if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) {
    if (const auto* s = std::get_if<std::string>(&arg)) return A(*s);
    if (const auto* i = std::get_if<int>(&arg)) return std::string(std::to_string(*i));
    return A{};
  } else {
    return std::visit(
        [](const auto& v) -> A {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>) {
            return A{};
          } else if constexpr (std::is_same_v<V, std::string>) {
            return A{};
          } else {
            return static_cast<A>(v);
          }
        },
        arg);
  }
}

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
  addEntry(name, entry);
}
