/*
 * Formats one location's ad switches as a single line of text, writing the booleans as True and
 * False.
 */
#include "sdk/qm_ad_config.h"

std::string QmAdConfig::ToString() const {
  auto flag = [](bool value) { return value ? std::string("True") : std::string("False"); };
  return "#location=" + std::to_string(location) + " #show_banner_ad=" + flag(show_banner_ad) +
         " #show_intersitial_ad=" + flag(show_intersitial_ad);
}
