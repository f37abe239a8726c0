/*
 * Declares how JSON becomes gradients, min/max curves and min/max gradients, and which names the
 * particle enums take in scene data. The read bodies live in fx_types.cpp. A .cpp that binds
 * fields of these types has to include this header before the binding, since a template
 * specialization must be declared before its first use.
 */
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
// Each entry pairs the text written in scene data with its enumerator, so changing a string breaks
// existing files while reordering the enum does not.
template <>
struct EnumNames<ParticleSystemSimulationSpace> {
  static constexpr EnumName<ParticleSystemSimulationSpace> values[] = {{"Local", ParticleSystemSimulationSpace::Local},
                                                                       {"World", ParticleSystemSimulationSpace::World}};
};
template <>
struct EnumNames<ParticleShape> {
  static constexpr EnumName<ParticleShape> values[] = {{"Circle", ParticleShape::Circle},
                                                       {"Square", ParticleShape::Square}};
};
// The chosen mode also decides which other keys FieldCodec<MinMaxGradient> reads.
template <>
struct EnumNames<MinMaxGradientMode> {
  static constexpr EnumName<MinMaxGradientMode> values[] = {{"Color", MinMaxGradientMode::Color},
                                                            {"TwoColors", MinMaxGradientMode::TwoColors},
                                                            {"RandomColor", MinMaxGradientMode::RandomColor},
                                                            {"Gradient", MinMaxGradientMode::Gradient},
                                                            {"TwoGradients", MinMaxGradientMode::TwoGradients}};
};
