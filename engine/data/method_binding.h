#pragma once

// A component method bound by name in scene data, as buttons hold them:
//   { "target": "@shop:ShopPanel", "method": "Buy", "arg": 3 }
// "target" is "@id:Type" (or "@id": the first component on that object with the
// method), "method" a name registered with MethodRegistry for that component's type,
// "arg" the method's argument when it takes one: true/false for a bool, a whole
// number for an int, a number for a float, a string for a string; a method without
// an argument has no "arg". The loader checks both the method and the argument when
// the file loads, so a misspelt name or an argument of the wrong kind is a load error
// rather than a dead button or a call with 0.

#include <string>

#include "engine/core/component.h"
#include "engine/core/method_registry.h"
#include "engine/core/object.h"
#include "engine/data/field_codec.h"

struct MethodBinding {
  Ref<Component> target;
  std::string method;
  MethodArg arg;

  // Calls the method on the target now. Does nothing when the target was destroyed;
  // logs an error when the target no longer has the method.
  void invoke() const;
};

template <>
struct FieldCodec<MethodBinding> {
  static void read(const nlohmann::json& j, MethodBinding& out, LoadContext& context);
};
