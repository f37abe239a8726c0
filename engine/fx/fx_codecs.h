#pragma once

// Scene-data forms of the particle value types (see gradient.h and min_max.h), for
// components that bind them.

#include "engine/data/field_codec.h"
#include "engine/fx/gradient.h"
#include "engine/fx/min_max.h"
#include "engine/fx/particle_system.h"

template <>
struct FieldCodec<Gradient> {
  static void read(const nlohmann::json& j, Gradient& out, LoadContext& context);
};
template <>
struct FieldCodec<MinMaxCurve> {
  static void read(const nlohmann::json& j, MinMaxCurve& out, LoadContext& context);
};
template <>
struct FieldCodec<MinMaxGradient> {
  static void read(const nlohmann::json& j, MinMaxGradient& out, LoadContext& context);
};
template <>
struct FieldCodec<ParticleSystemSimulationSpace> {
  static void read(const nlohmann::json& j, ParticleSystemSimulationSpace& out, LoadContext& context);
};
template <>
struct FieldCodec<ParticleShape> {
  static void read(const nlohmann::json& j, ParticleShape& out, LoadContext& context);
};
