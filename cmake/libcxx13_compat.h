#pragma once

// Parts of C++20's library that the web build's libc++ 13 lacks, given to every source
// of the web build (-include): std::bit_cast, and std::to_chars / std::from_chars for
// floating-point numbers (shortest round-trip text; plain decimal reading as from_chars
// reads it, over the C library's conversions in the "C" locale the page always has).

#include <version>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace bikegame_libcxx13 {

inline bool startsWithNoCase(const char* first, const char* last, const char* word) {
  for (; *word != '\0'; ++first, ++word) {
    if (first == last || (*first | 0x20) != *word) return false;
  }
  return true;
}

// The end of a decimal number at `first` (sign, digits, point, exponent), or of
// "inf", "infinity" or "nan"; `first` itself when there is none.
inline const char* numberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (startsWithNoCase(p, last, "infinity")) return p + 8;
  if (startsWithNoCase(p, last, "inf")) return p + 3;
  if (startsWithNoCase(p, last, "nan")) return p + 3;
  int digits = 0;
  while (p != last && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    if (e != last && *e >= '0' && *e <= '9') {
      while (e != last && *e >= '0' && *e <= '9') ++e;
      p = e;
    }
  }
  return p;
}

template <class Float>
std::from_chars_result fromChars(const char* first, const char* last, Float& value) {
  const char* end = numberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const Float parsed = sizeof(Float) == sizeof(float) ? static_cast<Float>(std::strtof(text.c_str(), &stop))
                                                      : static_cast<Float>(std::strtod(text.c_str(), &stop));
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

template <class Float>
std::to_chars_result toChars(char* first, char* last, Float value) {
  char text[64];
  if (std::isnan(value)) {
    std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
  } else if (value == 0) {
    std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0");
  } else {
    // The fewest significant digits that read back as the same value, then the shorter
    // of the fixed and the scientific form of them (fixed on a tie).
    const int maxDigits = sizeof(Float) == sizeof(float) ? 9 : 17;
    char scientific[64];
    int digits = 1;
    for (; digits < maxDigits; ++digits) {
      std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
      const Float back = sizeof(Float) == sizeof(float) ? static_cast<Float>(std::strtof(scientific, nullptr))
                                                        : static_cast<Float>(std::strtod(scientific, nullptr));
      if (back == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    std::snprintf(text, sizeof text, "%s", std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific);
  }
  const std::size_t n = std::strlen(text);
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

}  // namespace bikegame_libcxx13

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return bikegame_libcxx13::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return bikegame_libcxx13::fromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return bikegame_libcxx13::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return bikegame_libcxx13::toChars(first, last, value);
}
}  // namespace std
#endif
