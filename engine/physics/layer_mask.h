#pragma once

// A set of the 32 object layers, one bit per layer (bit n = layer n).
//
// Scene data gives a mask as a whole number (the bits) or as a list of layer names
// and/or layer numbers, e.g. ["Ground", "Default", 12]. Names resolve through the
// layer-name table of Physics2D at load time; an unknown name is a load error.

#include <cstdint>

struct LayerMask {
  std::int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::int32_t bits) : value(bits) {}

  static constexpr LayerMask all() { return LayerMask(-1); }
  static constexpr LayerMask none() { return LayerMask(0); }
  static constexpr LayerMask of(int layer) {
    return (layer >= 0 && layer < 32) ? LayerMask(static_cast<std::int32_t>(1u << layer)) : LayerMask(0);
  }

  constexpr bool contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(value) & (1u << layer)) != 0;
  }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr bool operator==(const LayerMask&) const = default;
};
