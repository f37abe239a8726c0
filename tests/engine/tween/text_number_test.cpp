/*
 * Tests the two halves of number handling in text: finding the first number in a tagged string,
 * with its value, decimals and position, and appending a rounded number to a string.
 */
#include "engine/tween/text_number.h"

#include <gtest/gtest.h>

namespace {

TEST(TextNumber, FindsTheFirstNumberOutsideTags) {
  struct Case {
    const char* text;
    bool found;
    double value;
    int decimals;
    const char* number;
  };
  // Digits inside a closed tag are skipped, but an unclosed one is read as plain text. A trailing
  // dot is not part of the number, so "7." yields "7" with no decimals.
  const Case cases[] = {
      {"300", true, 300, 0, "300"},
      {"<color=#ff0>250</color>", true, 250, 0, "250"},
      {"<size=40>x</size> -12 left", true, -12, 0, "-12"},
      {"3.50 s", true, 3.5, 2, "3.50"},
      {"7.", true, 7, 0, "7"},
      {"no digits <b>here</b>", false, 0, 0, ""},
      {"<unclosed 5", true, 5, 0, "5"},
  };
  for (const Case& c : cases) {
    TextNumber n;
    const std::string text = c.text;
    ASSERT_EQ(findTextNumber(text, n), c.found) << c.text;
    if (!c.found) continue;
    EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
    EXPECT_EQ(n.decimals, c.decimals) << c.text;
    EXPECT_EQ(text.substr(n.begin, n.end - n.begin), c.number) << c.text;
  }
}

TEST(TextNumber, AppendsRoundedNumbers) {
  std::string s;
  appendNumber(s, 149.6, 0);
  s += ' ';
  // Rounds to zero and must lose its sign, giving "0" and not "-0".
  appendNumber(s, -0.2, 0);
  s += ' ';
  appendNumber(s, 2.346, 2);
  EXPECT_EQ(s, "150 0 2.35");
}

}  // namespace
