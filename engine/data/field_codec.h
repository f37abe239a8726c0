#pragma once

// How scene-data JSON values become field values.
//
// FieldCodec<V>::read(json, V&, LoadContext&) throws LoadError with a short reason
// ("expected a number", "no object with id \"wheel\"") when the value does not fit;
// the loader adds the file, object path and field. Add a specialization next to a type
// to make it bindable.
//
// Accepted forms:
//   bool: true/false                 int, float, double: numbers (int: whole numbers)
//   std::string: "text"              enums: a name listed in EnumNames<E>, or a number
//   Vec2: [x, y] or {"x":, "y":}     Vec3: [x, y] or [x, y, z] or {"x":, "y":, "z":}
//   Color: [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA"
//   std::vector<V>: [ ... ]          std::array<V, N>: exactly N items
//   Ref<GameObject>: "@id" or null   Ref<C> (a component): "@id" (the C on that
//   object), "@id:Type" or "@id:Type#N" (the N-th of several), or null
//   AssetRef<A>: "asset:path" or null

#include <array>
#include <climits>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/asset.h"
#include "engine/data/type_registry.h"

class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field reader can ask of the load in progress.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object with scene id `id` in this file (ids are unique per file; objects of a
  // prefab instance are "instanceId/innerId"). Throws LoadError when there is none.
  virtual GameObject* object(std::string_view id) = 0;
  // The `index`-th component (from 0) of registered type `typeName` on object `id`;
  // throws when missing.
  virtual Component* component(std::string_view id, std::string_view typeName, int index = 0) = 0;
  // The asset at `path` of C++ type `type`; throws when it cannot be loaded.
  virtual std::shared_ptr<Asset> asset(std::type_index type, std::string_view path) = 0;
  // The file being loaded, for messages.
  virtual const std::string& fileName() const = 0;
};

// A short description of a value for messages: "null", "the number 3", "a list of 2 items".
std::string describeJsonKind(const nlohmann::json& value);
// nlohmann's error without its exception tag: "parse error at line 2, column 5: ...",
// "number overflow parsing '1e309'".
std::string describeJsonError(const nlohmann::json::exception& e);

// `j` as a float: a number within a float's range (a larger one would reach the
// engine as infinity). Throws LoadError otherwise.
float readFloat(const nlohmann::json& j);
// `j` as a whole number from `min` to `max` (3 and 3.0 both are). Throws LoadError
// otherwise.
long long readWholeNumber(const nlohmann::json& j, long long min, long long max);

template <class V, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) throw LoadError("expected true or false, got " + describeJsonKind(j));
    out = j.get<bool>();
  }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static_assert(sizeof(V) <= sizeof(long long), "whole numbers are read as long long");
  static void read(const nlohmann::json& j, V& out, LoadContext&) {
    constexpr long long kMin = static_cast<long long>(std::numeric_limits<V>::min());
    constexpr long long kMax = std::numeric_limits<V>::max() > static_cast<unsigned long long>(LLONG_MAX)
                                   ? LLONG_MAX
                                   : static_cast<long long>(std::numeric_limits<V>::max());
    out = static_cast<V>(readWholeNumber(j, kMin, kMax));
  }
};

template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& j, float& out, LoadContext&) { out = readFloat(j); }
};

template <>
struct FieldCodec<double> {
  static void read(const nlohmann::json& j, double& out, LoadContext&) {
    // The parser already refuses numbers beyond a double's range.
    if (!j.is_number()) throw LoadError("expected a number, got " + describeJsonKind(j));
    out = j.get<double>();
  }
};

// The names of an enum's values in scene data. Specialize it before the enum is bound
// (next to the type's other codecs), listing every value:
//   template <>
//   struct EnumNames<RigidbodyType2D> {
//     static constexpr EnumName<RigidbodyType2D> values[] = {
//         {"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic}, ...};
//   };
// An enum with names reads a name or the number of a listed value; one without reads
// any whole number.
template <class E>
struct EnumName {
  const char* name;
  E value;
};
template <class E>
struct EnumNames {};

// "expected one of A, B, C, got ..." for an enum value that is not listed.
std::string describeEnumChoices(const char* const* names, std::size_t count, const nlohmann::json& got);

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
  static void read(const nlohmann::json& j, V& out, LoadContext& context) {
    using Raw = std::underlying_type_t<V>;
    if constexpr (requires { EnumNames<V>::values; }) {
      const auto& values = EnumNames<V>::values;
      if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        for (const auto& v : values) {
          if (name == v.name) {
            out = v.value;
            return;
          }
        }
      } else if (j.is_number()) {
        Raw raw{};
        FieldCodec<Raw>::read(j, raw, context);
        for (const auto& v : values) {
          if (static_cast<Raw>(v.value) == raw) {
            out = v.value;
            return;
          }
        }
      }
      const char* names[std::size(EnumNames<V>::values)];
      for (std::size_t i = 0; i < std::size(values); ++i) names[i] = values[i].name;
      throw LoadError(describeEnumChoices(names, std::size(values), j));
    } else {
      Raw raw{};
      FieldCodec<Raw>::read(j, raw, context);
      out = static_cast<V>(raw);
    }
  }
};

template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) throw LoadError("expected a string, got " + describeJsonKind(j));
    out = j.get_ref<const std::string&>();
  }
};

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& out, LoadContext& context);
};

template <>
struct FieldCodec<Vec3> {
  static void read(const nlohmann::json& j, Vec3& out, LoadContext& context);
};

template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, Color& out, LoadContext& context);
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void read(const nlohmann::json& j, std::vector<V>& out, LoadContext& context) {
    if (!j.is_array()) throw LoadError("expected a list, got " + describeJsonKind(j));
    std::vector<V> items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<V>::read(j[i], items[i], context);
      } catch (const LoadError& e) {
        throw LoadError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(items);
  }
};

template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
  static void read(const nlohmann::json& j, std::array<V, N>& out, LoadContext& context) {
    if (!j.is_array() || j.size() != N) {
      throw LoadError("expected a list of " + std::to_string(N) + " items, got " + describeJsonKind(j));
    }
    for (std::size_t i = 0; i < N; ++i) {
      try {
        FieldCodec<V>::read(j[i], out[i], context);
      } catch (const LoadError& e) {
        throw LoadError("item " + std::to_string(i) + ": " + e.what());
      }
    }
  }
};

// "@id", "@id:Type" or "@id:Type#N" (the N-th component of that type, from 0) split
// into its parts; throws when the text is not a reference.
struct ObjectReference {
  std::string id;
  std::string typeName;  // empty for "@id"
  int index = 0;
  static ObjectReference parse(const nlohmann::json& j);
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static void read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& context) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    const ObjectReference r = ObjectReference::parse(j);
    out = context.object(r.id);
  }
};

template <>
struct FieldCodec<Ref<Transform>> {
  static void read(const nlohmann::json& j, Ref<Transform>& out, LoadContext& context) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    const ObjectReference r = ObjectReference::parse(j);
    out = context.object(r.id)->transform();
  }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C> && !std::is_same_v<C, Transform>>> {
  static void read(const nlohmann::json& j, Ref<C>& out, LoadContext& context) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    const ObjectReference r = ObjectReference::parse(j);
    if (!r.typeName.empty()) {
      Component* c = context.component(r.id, r.typeName, r.index);
      auto* typed = dynamic_cast<C*>(c);
      if (typed == nullptr)
        throw LoadError("component " + r.typeName + " on \"" + r.id + "\" is not of the field's type");
      out = typed;
      return;
    }
    GameObject* o = context.object(r.id);
    C* found = o->getComponent<C>();
    if (found == nullptr) {
      const TypeInfo* info = TypeRegistry::find(std::type_index(typeid(C)));
      throw LoadError("object \"" + r.id + "\" has no " +
                      (info ? info->name : std::string("component of the field's type")));
    }
    out = found;
  }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static void read(const nlohmann::json& j, std::shared_ptr<A>& out, LoadContext& context) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string() || !j.get_ref<const std::string&>().starts_with("asset:")) {
      throw LoadError("expected an asset reference \"asset:path\", got " + describeJsonKind(j));
    }
    const std::string path = j.get_ref<const std::string&>().substr(6);
    out = std::dynamic_pointer_cast<A>(context.asset(std::type_index(typeid(A)), path));
    if (!out) throw LoadError("asset \"" + path + "\" is not of the field's type");
  }
};

template <class T>
template <class Owner, class R, class Arg>
TypeBuilder<T>& TypeBuilder<T>::setter(std::string_view name, R (Owner::*set)(Arg)) {
  static_assert(std::is_base_of_v<Owner, T>, "the setter must be a member of the type or of one of its bases");
  using V = std::remove_cvref_t<Arg>;
  info_->fields.push_back({std::string(name), [set](Object* target, const nlohmann::json& value, LoadContext& context) {
                             auto* self = fieldTarget<T>(target);
                             if (self == nullptr) return;
                             V parsed{};
                             FieldCodec<V>::read(value, parsed, context);
                             (self->*set)(std::move(parsed));
                           }});
  return *this;
}

template <class T>
template <class V, class Owner>
TypeBuilder<T>& TypeBuilder<T>::field(std::string_view name, V Owner::*member) {
  static_assert(std::is_base_of_v<Owner, T>, "the field must be a member of the type or of one of its bases");
  info_->fields.push_back(
      {std::string(name), [member](Object* target, const nlohmann::json& value, LoadContext& context) {
         if (auto* self = fieldTarget<T>(target)) FieldCodec<V>::read(value, self->*member, context);
       }});
  return *this;
}
