/*
 * Duplicates a bike's tuning values into an independent record.
 */
#include "game/riding/bike_config.h"

std::shared_ptr<BikeConfig> BikeConfig::ShallowCopy() const {
  auto copy = std::make_shared<BikeConfig>();
  // Assigns the BikeTuning base only; the Asset part stays default-constructed.
  static_cast<BikeTuning&>(*copy) = *this;
  return copy;
}
