/*
 * Turns JSON values into text and parses text strictly into int, float or bool. The number parsers
 * strip blanks and a plus sign, then require the whole remainder to be used; a refusal throws
 * QmConfigFormatError quoting the original text. No state is kept between calls.
 */
#include "sdk/qm_config_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string_view numberBody(std::string_view text) {
  text = trimBlanks(text);
  // std::from_chars takes a leading '-' but not '+', so the plus is dropped here: " +12 " becomes
  // "12".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerWord[i]) return false;
  }
  return true;
}

}  // namespace

std::string qmJsonText(const nlohmann::json& value) {
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // 30.0 in a reply means 30: written without fraction so the int getter reads it.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
      // The 1e15 bound keeps this cast within long long; 2.5 fails the trunc test and goes to
      // qmJsonDump instead.
      return std::to_string(static_cast<long long>(d));
    }
  }
  return qmJsonDump(value);
}

std::string qmJsonDump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int qmParseInt(std::string_view text) {
  const std::string_view body = numberBody(text);
  int value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // Parsing must reach the end of the body: "12px" stops at 'p' and "30.0" at the point, and both
  // are refused, as is 2147483648 for overflow.
  if (body.empty() || ec != std::errc() || end != body.data() + body.size()) {
    throw QmConfigFormatError("\"" + std::string(text) + "\" is not a 32-bit integer");
  }
  return value;
}

float qmParseFloat(std::string_view text) {
  const std::string_view body = numberBody(text);
  float value = 0.0f;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // from_chars also reads "inf" and "nan" as floats, so the finite check refuses them.
  if (body.empty() || ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
    throw QmConfigFormatError("\"" + std::string(text) + "\" is not a number");
  }
  return value;
}

bool qmParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  const std::string_view body = trimBlanks(text);
  if (equalsIgnoringCase(body, "true")) return true;
  if (equalsIgnoringCase(body, "false")) return false;
  throw QmConfigFormatError("\"" + std::string(text) + "\" is not true or false");
}
