#pragma once
// Tuning record of the rider: the riding masses (kg) of the six ragdoll parts.

#include <memory>

#include "engine/data/asset.h"

class CharacterConfig : public Asset {
 public:
  float CharacterHeadBodyMass = 3.0f;
  float CharacterTorsoBodyMass = 10.0f;
  float CharacterUpperArmBodyMass = 2.0f;
  float CharacterLowerArmBodyMass = 2.0f;
  float CharacterUpperLegBodyMass = 2.0f;
  float CharacterLowerLegBodyMass = 2.0f;

  // A member-wise copy, not shared with the asset database (records are objects, so
  // they are handed out by pointer).
  std::shared_ptr<CharacterConfig> Copy() const;
};
