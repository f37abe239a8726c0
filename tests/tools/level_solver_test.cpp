// The level solver, run as it is from the command line: a short search on level 1
// whose script, replayed by bikegame, leaves exactly the time the solver printed.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/tools/program_run.h"

namespace {

// Checks the solver's command line from outside, as child processes. The first test passes the
// script the solver prints on to the game itself and compares the two times left; the second feeds
// in bad arguments and expects the usage exit code.
TEST(LevelSolverTest, PrintsTheBestTimeLeftWithAScriptThatReplaysToIt) {
  const ProgramRun solved =
      runProgram(BIKEGAME_LEVEL_SOLVER, {"--level", "1", "--jobs", "2", "--budget", "3", "--patience", "3"});
  ASSERT_EQ(solved.exitCode, 0) << solved.out;
  std::istringstream lines(solved.out);
  std::string summary, script, rest;
  std::getline(lines, summary);
  std::getline(lines, script);
  // Progress goes to standard error, which runProgram drops, so output ends after the script.
  EXPECT_FALSE(std::getline(lines, rest)) << solved.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(summary, m, std::regex(R"(^level 1: win with ([0-9.]+) s left, 3 stars, )")))
      << summary;
  const double left = std::stod(m[1].str());
  // Holding accelerate is the search's first seed, so this floor needs no lucky mutant.
  EXPECT_GT(left, 28.0);  // holding accelerate alone leaves 28.5 s

  const ProgramRun replay = runProgram(BIKEGAME_EXECUTABLE, {"--headless", "--level", "1", "--input", script});
  ASSERT_EQ(replay.exitCode, 0);
  const auto report = nlohmann::json::parse(replay.out);
  EXPECT_EQ(report["outcome"], "win") << script;
  // The solver prints three decimals, so rounding alone can shift the time by 0.0005: 28.5004
  // reads 28.5.
  EXPECT_NEAR(report["remainTime"].get<double>(), left, 0.0005) << script;
}

TEST(LevelSolverTest, BadCommandLinesExitWithUsage) {
  // An empty list leaves the level at 0, which is refused as missing.
  for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                {"--level"},
                                                                {"--level", "0"},
                                                                {"--level", "1.5"},
                                                                {"--level", "1", "--jobs", "0"},
                                                                {"--level", "1", "--budget", "x"},
                                                                {"--level", "1", "--bogus"}}) {
    EXPECT_EQ(runProgram(BIKEGAME_LEVEL_SOLVER, args).exitCode, 2) << ::testing::PrintToString(args);
  }
}

}  // namespace
