#pragma once
// Tuning record of the rider: the riding masses (kg) of the six ragdoll parts.

#include <memory>

#include "engine/data/asset.h"

// The values, apart from the asset's identity, so that a copy is one assignment.
struct CharacterTuning {
  float CharacterHeadBodyMass = 3.0f;
  float CharacterTorsoBodyMass = 10.0f;
  float CharacterUpperArmBodyMass = 2.0f;
  float CharacterLowerArmBodyMass = 2.0f;
  float CharacterUpperLegBodyMass = 2.0f;
  float CharacterLowerLegBodyMass = 2.0f;
};

class CharacterConfig : public Asset, public CharacterTuning {
 public:
  // A member-wise copy, not shared with the asset database (records are objects, so
  // they are handed out by pointer).
  std::shared_ptr<CharacterConfig> Copy() const;
};
