/*
 * Copies only the rider's tuning values into a new, separately owned record.
 */
#include "game/riding/character_config.h"

std::shared_ptr<CharacterConfig> CharacterConfig::Copy() const {
  auto copy = std::make_shared<CharacterConfig>();
  static_cast<CharacterTuning&>(*copy) = *this;
  return copy;
}
