/*
 * Duplicates the six rider masses into a new record that can be changed without touching this one;
 * a mass added to the class needs a line here.
 */
#include "game/riding/character_config.h"

std::shared_ptr<CharacterConfig> CharacterConfig::Copy() const {
  auto copy = std::make_shared<CharacterConfig>();
  copy->CharacterHeadBodyMass = CharacterHeadBodyMass;
  copy->CharacterTorsoBodyMass = CharacterTorsoBodyMass;
  copy->CharacterUpperArmBodyMass = CharacterUpperArmBodyMass;
  copy->CharacterLowerArmBodyMass = CharacterLowerArmBodyMass;
  copy->CharacterUpperLegBodyMass = CharacterUpperLegBodyMass;
  copy->CharacterLowerLegBodyMass = CharacterLowerLegBodyMass;
  return copy;
}
