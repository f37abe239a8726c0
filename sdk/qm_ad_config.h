#pragma once

// Per-location ad switches read from "ad_location_configs". A location without an
// entry behaves as a default record: both switches on.

#include <string>

class QmAdConfig {
 public:
  int location = -1;
  bool show_banner_ad = true;
  bool show_intersitial_ad = true;

  // "#location=2 #show_banner_ad=True #show_intersitial_ad=False"
  std::string ToString() const;
};
