/*
 * Finds the first number in a text in a single forward scan, and writes numbers back with a fixed
 * count of decimals. The byte range found lets a caller keep the text around the number and put a
 * new one in its place.
 */
#include "engine/tween/text_number.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr int kMaxDecimals = 6;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool findTextNumber(std::string_view text, TextNumber& out) {
  bool inTag = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inTag) {
      if (c == '>') inTag = false;
      continue;
    }
    // An unclosed '<' is text, as the rich-text renderer shows it.
    if (c == '<' && text.find('>', i + 1) != std::string_view::npos) {
      inTag = true;
      continue;
    }
    if (!isDigit(c)) continue;
    std::size_t begin = i;
    // Only a '-' directly before the first digit counts, so "A-5" reads as -5 and "- 5" as 5.
    if (begin > 0 && text[begin - 1] == '-') --begin;
    std::size_t end = i;
    double value = 0.0;
    while (end < text.size() && isDigit(text[end])) value = value * 10.0 + (text[end++] - '0');
    int decimals = 0;
    // A point needs a digit after it; in "250." the number ends before the point. "3.50" gives 3.5
    // with 2 decimals.
    if (end + 1 < text.size() && text[end] == '.' && isDigit(text[end + 1])) {
      ++end;
      double scale = 0.1;
      while (end < text.size() && isDigit(text[end])) {
        value += (text[end++] - '0') * scale;
        scale *= 0.1;
        ++decimals;
      }
    }
    out.begin = begin;
    out.end = end;
    out.value = begin < i ? -value : value;
    // Further digits still count in value and end; only the reported precision is capped.
    out.decimals = decimals > kMaxDecimals ? kMaxDecimals : decimals;
    return true;
  }
  return false;
}

void appendNumber(std::string& out, double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  // Negative zero compares equal to 0.0, so this replaces it with the positive one.
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  char buffer[48];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  // snprintf returns the length the full text would have had, so a longer result is cut to the 47
  // characters that fit.
  if (n > 0) out.append(buffer, static_cast<std::size_t>(n < static_cast<int>(sizeof buffer) ? n : sizeof buffer - 1));
}
