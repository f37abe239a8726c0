#include <gtest/gtest.h>

#include <string>

#include "engine/ui/graphic.h"

namespace {

// The engine names no font of its own; a Text made without one takes the app's.
TEST(TextFont, ATextWithoutAFontTakesTheAppsDefault) {
  const std::string before = Text::defaultFont();
  Text::setDefaultFont("");
  EXPECT_EQ(Text().font, "");
  Text::setDefaultFont("Fonts/Body");
  EXPECT_EQ(Text().font, "Fonts/Body");
  Text named;
  named.font = "Fonts/Title";
  Text::setDefaultFont("Fonts/Other");
  EXPECT_EQ(named.font, "Fonts/Title");  // a text's own font stays
  Text::setDefaultFont(before);
}

}  // namespace
