#pragma once

// The number inside a text, for text count-ups.
//
// Rich-text tags ("<color=#ff0>", "</b>") are skipped: a digit inside a tag is part
// of the tag, not a number. A number is an optional '-', digits and an optional
// fraction ("-12", "250", "3.50").

#include <cstddef>
#include <string>
#include <string_view>

struct TextNumber {
  std::size_t begin = 0;  // byte offsets of the number in the text
  std::size_t end = 0;
  double value = 0.0;
  int decimals = 0;  // digits after the point
};

// The first number outside tags; false when there is none.
bool findTextNumber(std::string_view text, TextNumber& out);

// Appends `value` rounded to `decimals` digits after the point ("-0" is written "0").
void appendNumber(std::string& out, double value, int decimals);
