#pragma once

// How the SDK reads configuration values: through their text form, parsed strictly.
// Shared by the facade's getters and the ad back ends' "ad_location_configs" reader.

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A present configuration value that does not have the form asked for.
class QmConfigFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A string's content, a number's decimal text (whole floats without fraction),
// "true"/"false", other kinds as JSON text; "" for null.
std::string qmJsonText(const nlohmann::json& value);
// The value as compact JSON text. A string that is not UTF-8 (a value built from outside
// bytes) is written with U+FFFD in place of each bad byte instead of failing.
std::string qmJsonDump(const nlohmann::json& value);

// Base-10 32-bit integer; blanks around and a leading '+' allowed.
int qmParseInt(std::string_view text);
// Decimal number (finite); blanks around and a leading '+' allowed.
float qmParseFloat(std::string_view text);
// "true"/"false", also ignoring letter case and blanks around.
bool qmParseBool(std::string_view text);
