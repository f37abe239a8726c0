#pragma once

// The table of component and asset types that scene data can name.
//
// Each type is registered once, by an explicit registration function of its folder:
//
//   void registerStateTypes() {
//     TypeRegistry::component<GlobalValuesManager>("GlobalValuesManager")
//         .field("MaxLevel", &GlobalValuesManager::MaxLevel);
//   }
//   TypeRegistry::asset<BikeConfig>("BikeConfig").field("BikeMaxVelocity", &BikeConfig::BikeMaxVelocity);
//   TypeRegistry::component<WinPanel>("WinPanel").base<Panel>().method<&WinPanel::Home>("Home");
//
// Field names are the names the game uses. How a JSON value becomes a field value is
// FieldCodec<V> (engine/data/field_codec.h); register in a .cpp that includes it.
// Fields bind a member (.field) or a setter (.setter); .custom takes any other reader.
// Registering a name twice is an error (the second registration throws).
// The registry (and MethodRegistry) belongs to the running Engine: it is emptied when
// an Engine is made and after one is destroyed, so register after making the Engine;
// a registration function returns early while its types are still there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/method_registry.h"

class Object;
class Asset;
class LoadContext;

struct FieldInfo {
  std::string name;
  // Reads `value` into the field of `target` (a Component or Asset of the type or a
  // type derived from it); throws LoadError with the reason when the value does not fit.
  std::function<void(Object* target, const nlohmann::json& value, LoadContext& context)> read;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  bool isAsset = false;
  std::function<std::unique_ptr<Component>()> makeComponent;  // components
  std::function<std::shared_ptr<Asset>()> makeAsset;          // asset records
  // True when the object is of this type or derives from it.
  std::function<bool(const Object*)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<std::string> bases;  // registered base types whose fields apply too

  const FieldInfo* findField(std::string_view fieldName) const;

  // `bases` as registered types (nullptr for a name not registered), found again only
  // after the registry changed or a base was added: a scene build looks up thousands
  // of fields, many of them a base type's.
  mutable std::vector<const TypeInfo*> resolvedBases;
  mutable std::uint64_t resolvedAt = 0;
};

template <class T>
class TypeBuilder;

// `target` as a T, or nullptr. Scene fields nearly always bind to an object of exactly
// the registered type, which a type comparison finds without a dynamic_cast's walk.
template <class T>
T* fieldTarget(Object* target) {
  if (target != nullptr && typeid(*target) == typeid(T)) return static_cast<T*>(target);
  return dynamic_cast<T*>(target);
}

class TypeRegistry {
 public:
  template <class T>
  static TypeBuilder<T> component(std::string_view name);
  template <class T>
  static TypeBuilder<T> asset(std::string_view name);

  static const TypeInfo* find(std::string_view name);
  static const TypeInfo* find(std::type_index type);
  // The field `fieldName` of `info` or of one of its registered bases.
  static const FieldInfo* findField(const TypeInfo& info, std::string_view fieldName);
  static TypeInfo& add(TypeInfo info);
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

  // `member` may belong to T or to a base class of T.
  template <class V, class Owner>
  TypeBuilder& field(std::string_view name, V Owner::*member);

  // A field set through a setter of T or of a base, so the type's own rules (clamps,
  // flags, a voice that must hear the change) hold; the value is read as the setter's
  // parameter type.
  template <class Owner, class R, class Arg>
  TypeBuilder& setter(std::string_view name, R (Owner::*set)(Arg));

  // Any other binding: fn(T&, const json&, LoadContext&).
  TypeBuilder& custom(std::string_view name, std::function<void(T&, const nlohmann::json&, LoadContext&)> fn) {
    info_->fields.push_back(
        {std::string(name), [fn = std::move(fn)](Object* target, const nlohmann::json& value, LoadContext& context) {
           if (auto* self = fieldTarget<T>(target)) fn(*self, value, context);
         }});
    return *this;
  }

  // Fields of a registered base type apply to this type as well.
  template <class B>
  TypeBuilder& base(std::string_view baseName) {
    static_assert(std::is_base_of_v<B, T>);
    info_->bases.emplace_back(baseName);
    return *this;
  }

  // A method that buttons may bind and messages may call.
  template <auto Method>
  TypeBuilder& method(std::string_view name) {
    MethodRegistry::add<Method>(name);
    return *this;
  }

 private:
  TypeInfo* info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::component(std::string_view name) {
  TypeInfo info;
  info.name = std::string(name);
  info.type = std::type_index(typeid(T));
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.makeComponent = [] { return std::unique_ptr<Component>(makeComponent<T>()); };
  }
  info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
  return TypeBuilder<T>(add(std::move(info)));
}

template <class T>
TypeBuilder<T> TypeRegistry::asset(std::string_view name) {
  TypeInfo info;
  info.name = std::string(name);
  info.type = std::type_index(typeid(T));
  info.isAsset = true;
  info.makeAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
  info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
  return TypeBuilder<T>(add(std::move(info)));
}
