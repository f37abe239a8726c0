// The game's name, version, title, manual page and --help, as the desktop shows them.

#include "app/desktop_identity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/run_options.h"

namespace {

TEST(DesktopIdentityTest, TheWindowTitleNamesTheLevelBeingPlayed) {
  // Only "Level" followed by a positive whole number gets the suffix. The bare word, zero, a
  // trailing letter and a minus sign all fall back to the plain game name.
  const std::pair<const char*, const char*> cases[] = {
      {"Level3", "Moto Adventure — Level 3"},
      {"Level17", "Moto Adventure — Level 17"},
      {"Main", "Moto Adventure"},
      {"Loading", "Moto Adventure"},
      {"TestTrack", "Moto Adventure"},
      {"Level", "Moto Adventure"},
      {"Level0", "Moto Adventure"},
      {"Level3x", "Moto Adventure"},
      {"Level-2", "Moto Adventure"},
  };
  for (const auto& [scene, title] : cases) EXPECT_EQ(windowTitleFor(scene), title) << scene;
}

TEST(DesktopIdentityTest, VersionAndVerboseAreOptions) {
  std::string error;
  const auto o = parseRunOptions({"--version", "--verbose"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->version);
  EXPECT_TRUE(o->verbose);
  // Searching backwards from position 0 can match only at index 0, which makes this a prefix test.
  EXPECT_EQ(versionLine().rfind("bikegame (Moto Adventure) ", 0), 0u) << versionLine();
}

// Every option of the usage and every key of --help is in the installed manual page,
// which carries the game's version.
TEST(DesktopIdentityTest, TheManualPageDescribesEveryOptionAndKeyOfTheHelp) {
  std::ifstream file(BIKEGAME_MANUAL_PAGE);
  ASSERT_TRUE(file) << BIKEGAME_MANUAL_PAGE;
  std::stringstream page;
  page << file.rdbuf();
  std::string manual = page.str();
  // The page writes "--" as "\-\-".
  manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  // The version is whatever follows the last space of the version line, so it must not contain a
  // space itself.
  const std::string version = versionLine().substr(versionLine().rfind(' ') + 1);
  EXPECT_NE(manual.find("\"bikegame " + version + "\" \"Games\""), std::string::npos) << version;

  const std::string help = runOptionsUsage();
  std::set<std::string> options;
  // Matches lowercase letters only: an option with a digit or an inner hyphen would be collected
  // just up to that character.
  const std::regex option(R"(--[a-z]+)");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  // Without this floor, a pattern that matched nothing would leave the loop below empty and the
  // test passing.
  EXPECT_GE(options.size(), 14u);
  for (const std::string& o : options) EXPECT_NE(manual.find(o), std::string::npos) << o;

  const std::size_t keys = help.find("keys:\n");
  ASSERT_NE(keys, std::string::npos);
  // 6 is the length of "keys:\n", so reading starts at the first key row.
  std::istringstream lines(help.substr(keys + 6));
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    // The first 20 columns hold the key names; the description starts at the first non-blank from
    // there. Every row needs text past that column, controller rows too, because substr throws
    // when the search finds nothing.
    const std::string does = line.substr(line.find_first_not_of(' ', 20));
    if (line.rfind("  controller", 0) == 0) continue;
    EXPECT_NE(manual.find(does), std::string::npos) << line;
    ++count;
  }
  EXPECT_GE(count, 8);
}

}  // namespace
