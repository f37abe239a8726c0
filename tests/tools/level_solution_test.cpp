// Replays the solution shipped with every track (assets/tracks/NN.solution, one line
// of --input) through the real executable on a new store, as
// `bikegame --headless --level N --input "$(cat NN.solution)"` does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/program_run.h"

namespace {

// Lower levels skip the test that holding accelerate is not enough.
constexpr int kFirstLevelNeedingMoreThanAccelerate = 4;
constexpr double kThreeStarSeconds = 15.0;
// Past the longest countdown (60 s) and the win screen's count, after which the stars
// are saved: a run of any win plays out in full.
constexpr const char* kReplaySeconds = "65";

std::filesystem::path tracksDir() { return std::filesystem::path(BIKEGAME_ASSET_DIR) / "tracks"; }

// The level numbers of the shipped tracks: NN.json with NN a number.
std::vector<int> shippedLevels() {
  // The error code overload gives an empty list for a missing directory where the plain one would
  // throw.
  std::vector<int> levels;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(tracksDir(), ec)) {
    const auto& p = entry.path();
    const std::string stem = p.stem().string();
    // The all-digits check comes before stoi, which would throw on a name that does not start with
    // a number. "03.json" gives 3, while "03.solution" drops out by its extension.
    if (p.extension() != ".json" || stem.empty() || !std::all_of(stem.begin(), stem.end(), ::isdigit)) continue;
    levels.push_back(std::stoi(stem));
  }
  // Directory order is unspecified; sorting keeps the order of the tests the same on each machine.
  std::sort(levels.begin(), levels.end());
  return levels;
}

std::string trackName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d", level);
  return name;
}

// bikegame's report for these arguments.
std::string runGame(const std::vector<std::string>& args) {
  // An abnormal exit is recorded but the output is still returned, so the caller can show it in
  // its own message.
  const ProgramRun run = runProgram(BIKEGAME_EXECUTABLE, args);
  EXPECT_EQ(run.exitCode, 0) << "bikegame exited abnormally";
  return run.out;
}

class SolutionTest : public ::testing::TestWithParam<int> {
 protected:
  int level() const { return GetParam(); }
  std::string track() const { return "assets/tracks/" + trackName(level()); }
  // The closing hint of the failure messages, with the command that writes a new solution for this
  // level.
  std::string remake() const {
    return "Tracks or the tuning changed? Re-make it: build/tools/level_solver --level " + std::to_string(level()) +
           " --write";
  }
};

TEST_P(SolutionTest, ReplayWinsWithThreeStarsTheSameEveryTime) {
  std::ifstream file(tracksDir() / (trackName(level()) + ".solution"));
  ASSERT_TRUE(file) << track() << ".json has no " << track() << ".solution. " << remake();
  std::string solution;
  std::getline(file, solution);
  // Blank lines may follow the solution, but a second line with text would go unread by the
  // replay, so it fails the test.
  std::string rest;
  while (std::getline(file, rest)) ASSERT_TRUE(rest.empty()) << track() << ".solution must be one line";

  const std::vector<std::string> args = {"--headless", "--level", std::to_string(level()), "--seconds", kReplaySeconds,
                                         "--input",    solution};
  const std::string text = runGame(args);
  // Output that is not JSON becomes a discarded value, and the assertion then prints the raw text.
  const auto report = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(report.is_object()) << track() << ".solution: no report from bikegame:\n" << text;
  const double remain = report.value("remainTime", 0.0);
  // The key takes the plain number, so level 7 is saved under StarLevel7 while its files are named
  // 07.
  const std::string starKey = "StarLevel" + std::to_string(level());
  // A store without the key gives null, which is not equal to 3, so a win whose stars were not
  // saved fails below.
  const nlohmann::json saved = report["store"].value(starKey, nlohmann::json());
  // One expectation covers outcome, stars, time left and the saved stars, so a broken solution
  // gives a single message with the whole picture. A report without remainTime counts as 0 s left
  // and fails.
  EXPECT_TRUE(report["outcome"] == "win" && report["stars"] == 3 && remain >= kThreeStarSeconds && saved == 3)
      << track() << ".solution no longer wins level " << level() << " with three stars: outcome " << report["outcome"]
      << ", " << remain << " s left, " << report["stars"] << " stars, " << starKey << " saved " << saved.dump()
      << ", bike " << report.value("bike", nlohmann::json()).dump() << ". " << remake();
  // The whole report is compared as text, so any difference between two runs with the same
  // arguments shows, even when both win.
  EXPECT_EQ(runGame(args), text) << track() << ".solution: a second replay printed a different report";
}

TEST_P(SolutionTest, FromLevelFourHoldingAccelerateAloneDoesNotWin) {
  if (level() < kFirstLevelNeedingMoreThanAccelerate) GTEST_SKIP() << "levels 1 to 3 are won by holding accelerate";
  // Accelerate is held for the full 70 s of the run, so the input does not end before the ride
  // does.
  const auto report = nlohmann::json::parse(
      runGame({"--headless", "--level", std::to_string(level()), "--seconds", "70", "--input", "accelerate@0-70"}),
      nullptr, false);
  ASSERT_TRUE(report.is_object());
  EXPECT_FALSE(report["outcome"] == "win")
      << track() << ".json is won by holding accelerate alone (" << report["remainTime"] << " s left); from level "
      << kFirstLevelNeedingMoreThanAccelerate << " on a track must ask for more";
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, SolutionTest, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<int>& param) { return "Track" + trackName(param.param); });

TEST(ShippedTracksTest, AtLeastLevelsOneToThreeShip) {
  EXPECT_GE(shippedLevels().size(), 3u) << "no tracks found in " << tracksDir();
}

// Every object of a track file and its children, depth first.
void forEachObject(const nlohmann::json& objects, const std::function<void(const nlohmann::json&)>& visit) {
  // The parent is visited before its children, and objects without children end the recursion.
  for (const auto& o : objects) {
    visit(o);
    if (o.contains("children")) forEachObject(o["children"], visit);
  }
}

bool hasComponent(const nlohmann::json& o, const std::string& type) {
  // An object without a components list is treated as having none.
  for (const auto& c : o.value("components", nlohmann::json::array())) {
    if (c.value("type", "") == type) return true;
  }
  return false;
}

TEST(ShippedTracksTest, EveryPoolAndTheSpaceUnderTheGroundAreDeadly) {
  for (int level : shippedLevels()) {
    std::ifstream file(tracksDir() / (trackName(level) + ".json"));
    const auto track = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(track.is_object()) << level;
    // The limits start beyond any real coordinate and the wrong way round, so the first collider
    // point replaces all three.
    float lowGround = 1e9f, leftGround = 1e9f, rightGround = -1e9f;
    std::vector<std::string> pools;
    std::vector<nlohmann::json> areas;
    forEachObject(track["objects"], [&](const nlohmann::json& o) {
      const std::string name = o.value("name", "");
      // Pools are found by name but remembered by id, because the id is what ties a pool to its
      // deadly area.
      if (name == "Pool" || name == "AcidPool") pools.push_back(o.value("id", ""));
      if (hasComponent(o, "DeadlyArea")) areas.push_back(o);
      for (const auto& c : o.value("components", nlohmann::json::array())) {
        if (c.value("type", "") != "EdgeCollider2D") continue;
        for (const auto& pt : c["points"]) {
          leftGround = std::min(leftGround, pt[0].get<float>());
          rightGround = std::max(rightGround, pt[0].get<float>());
          lowGround = std::min(lowGround, pt[1].get<float>());
        }
      }
    });
    for (const std::string& pool : pools) {
      // The match is by naming rule: a pool with id "pool2" needs an area with id "pool2Deadly".
      // Position and size are not compared.
      const bool covered =
          std::any_of(areas.begin(), areas.end(), [&](const auto& a) { return a["id"] == pool + "Deadly"; });
      EXPECT_TRUE(covered) << "level " << level << ": the pool " << pool << " is not deadly";
    }
    // A single area has to span the whole track, as several partial ones do not add up. With
    // ground from x 0 to 300 and its lowest point at -4, an area at (150, -20) of size 400 x 10
    // passes: its top is at -15 and it reaches from -50 to 350.
    const bool under = std::any_of(areas.begin(), areas.end(), [&](const nlohmann::json& a) {
      const float x = a["transform"]["position"][0].get<float>();
      const float y = a["transform"]["position"][1].get<float>();
      // The size is taken from the first component, so an area must list its sized component
      // first.
      const auto& size = a["components"][0]["size"];
      const float halfW = size[0].get<float>() / 2, halfH = size[1].get<float>() / 2;
      return y + halfH < lowGround && x - halfW < leftGround && x + halfW > rightGround;
    });
    EXPECT_TRUE(under) << "level " << level << ": nothing ends a ride that falls out under the ground";
  }
}

}  // namespace
