// Replays every shipped solution and watches the level camera frame by frame: the bike
// stays in view, the view reaches 1.2 s of travel ahead of the bike, and the far side of
// every gap and the landing of every drop (assets/tracks/NN.sights, written with the
// tracks) are on screen when the bike is 0.3 s short of the lip: a rider reacting in
// 0.15 s still has time to act on what it shows.
//
// BIKEGAME_PRINT_CAMERA=1 prints each level's figures.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/input_script.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/web_request.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"

namespace {

constexpr double kSightLeadSeconds = 0.3;
constexpr double kAheadSeconds = 1.2;
constexpr double kMinSpeedForAhead = 3.0;  // below this the 1.2 s are a few metres

std::filesystem::path tracksDir() { return std::filesystem::path(BIKEGAME_ASSET_DIR) / "tracks"; }

// Pads to two digits, so level 3 gives "03", the form used by the track file names and the test
// names.
std::string trackName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d", level);
  return name;
}

// A rectangle in world units. A positive margin shrinks it on all four sides, so a margin of 1
// asks for a point at least 1 m inside; points on the border count as inside.
struct View {
  float left, right, bottom, top;
  bool contains(float x, float y, float margin = 0.0f) const {
    return x >= left + margin && x <= right - margin && y >= bottom + margin && y <= top - margin;
  }
};

// What the main camera shows at depth z.
View viewAt(const Camera& camera, float z) {
  // Holds for a camera that looks straight along +z, as its rotation is not taken into account.
  // The field of view is the full vertical angle in degrees: 60 degrees at depth 10 gives halfH =
  // 10 * tan(30) = 5.77, and the aspect ratio turns that into the half width.
  const Vec3 p = camera.transform()->position();
  const float depth = z - p.z;
  const float halfH = depth * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float halfW = halfH * camera.aspect();
  return {p.x - halfW, p.x + halfW, p.y - halfH, p.y + halfH};
}

// Looked up again on each frame, so no pointer outlives the bike it was taken from. Null means
// that no active bike is in the scene.
const Bike* findBike() {
  for (const auto& object : Engine::current().objects()) {
    if (const Bike* bike = object->getComponent<Bike>(); bike != nullptr && object->activeInHierarchy()) return bike;
  }
  return nullptr;
}

// One gap or drop: the lip is where it begins, the see point is what must be on screen before the
// bike gets there. The kind only serves the failure text.
struct Check {
  std::string kind;
  float lipX, lipY, seeX, seeY;
};

// One replay of the solution (run in a child process: a level session wants a process
// of its own): the figures and the checks' outcomes as JSON.
nlohmann::json watch(int level, const std::string& solution, const std::vector<Check>& checks) {
  // The early returns leave out minAhead, and the test takes its absence as a replay that did not
  // run.
  nlohmann::json out = {{"failures", nlohmann::json::array()}, {"reached", nlohmann::json::array()}};
  std::string error;
  auto script = InputScript::parse(solution, error);
  if (!script) return out;
  Log::setEchoToStderr(false);
  RunOptions options;
  options.headless = true;
  options.level = level;
  options.input = solution;
  std::vector<bool> reached(checks.size(), false);
  float minAhead = 1e9f, minAheadSpeed = 0.0f, topSpeed = 0.0f;
  int bikeOutOfView = 0, seen = 0;
  GameSession session(options, error);
  if (!error.empty()) return out;
  const double dt = 1.0 / 60.0;
  // At most 70 s of riding at 60 frames a second; the over panel normally ends the loop sooner.
  for (int frame = 0; frame < 70 * 60; ++frame) {
    // The input goes in before the step it is meant for. The time is computed from the frame
    // number, so no rounding error adds up over thousands of frames.
    script->apply(frame * dt);
    WebRequestSystem::completeInFlight();
    session.engine().frame(dt);
    if (GlobalValuesManager::isOverPanelShow) break;
    const Bike* bike = findBike();
    const Camera* camera = Camera::main();
    // Frames without a bike or a main camera count neither for nor against the camera.
    if (bike == nullptr || camera == nullptr) continue;
    const Vec2 at = bike->BodyPosition();
    const Vec2 v = bike->VelocityVector();
    // A perspective view widens with distance, so the rectangle is taken at the bike's own depth.
    const View view = viewAt(*camera, bike->transform()->position().z);
    if (!view.contains(at.x, at.y, 1.0f)) ++bikeOutOfView;
    topSpeed = std::max(topSpeed, v.magnitude());
    // Seconds until the bike would reach the right edge at its present speed: 18 m of view at 12
    // m/s is 1.5 s. The threshold also keeps standstill and backward motion out of the division.
    if (v.x > kMinSpeedForAhead) {
      const float ahead = (view.right - at.x) / v.x;
      if (ahead < minAhead) {
        minAhead = ahead;
        minAheadSpeed = v.x;
      }
    }
    for (std::size_t i = 0; i < checks.size(); ++i) {
      const Check& c = checks[i];
      // The cue moves with the speed: for a lip at x 100 it is 97 at 10 m/s. Backward speed counts
      // as zero, or the cue would slip beyond the lip. Each check is judged once, on the first
      // frame at or past its cue, and later frames cannot mend a failure.
      const float cue = c.lipX - static_cast<float>(kSightLeadSeconds) * std::max(v.x, 0.0f);
      if (reached[i] || at.x < cue) continue;
      reached[i] = true;
      if (view.contains(c.seeX, c.seeY)) {
        ++seen;
        continue;
      }
      out["failures"].push_back("the " + c.kind + " at x " + std::to_string(c.lipX) + " shows its far point (" +
                                std::to_string(c.seeX) + ", " + std::to_string(c.seeY) + ") too late: view x " +
                                std::to_string(view.left) + ".." + std::to_string(view.right) + ", y " +
                                std::to_string(view.bottom) + ".." + std::to_string(view.top) + ", bike at (" +
                                std::to_string(at.x) + ", " + std::to_string(at.y) + ") at " + std::to_string(v.x) +
                                " m/s");
    }
  }
  for (std::size_t i = 0; i < checks.size(); ++i) out["reached"].push_back(static_cast<bool>(reached[i]));
  out["minAhead"] = minAhead;
  out["minAheadSpeed"] = minAheadSpeed;
  out["topSpeed"] = topSpeed;
  out["bikeOutOfView"] = bikeOutOfView;
  out["seen"] = seen;
  return out;
}

// Runs `watch` in a child and reads its JSON back.
nlohmann::json watchInChild(int level, const std::string& solution, const std::vector<Check>& checks) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // Text still buffered here would be copied into the child by fork and could be printed twice.
  std::cout.flush();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string text = watch(level, solution, checks).dump();
    const bool sent = write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Leaves without running the exit handlers and destructors of the test program, which belong
    // to the parent.
    _exit(sent ? 0 : 1);
  }
  // The read loop ends only when no write end is open, so the parent has to close its own copy
  // first.
  close(fds[1]);
  std::string text;
  std::array<char, 4096> buffer{};
  ssize_t n;
  while ((n = read(fds[0], buffer.data(), buffer.size())) > 0) text.append(buffer.data(), static_cast<std::size_t>(n));
  // The pipe is drained before waitpid on purpose. A report larger than the pipe's buffer blocks
  // the child in write until someone reads, and waiting first would hang both processes.
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Parsing without exceptions turns the empty or cut text of a crashed child into a discarded
  // value, which the caller's is_object check catches.
  return nlohmann::json::parse(text, nullptr, false);
}

class LevelCameraTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelCameraTest, ShowsTheBikeTheWayAheadAndEveryGapAndDropInTime) {
  const int level = GetParam();
  std::ifstream solutionFile(tracksDir() / (trackName(level) + ".solution"));
  std::string solution;
  std::getline(solutionFile, solution);
  std::ifstream sightsFile(tracksDir() / (trackName(level) + ".sights"));
  // A file that cannot be opened also ends as a discarded value, so the next assertion covers both
  // missing and broken sights.
  const auto sights = nlohmann::json::parse(sightsFile, nullptr, false);
  ASSERT_TRUE(sights.is_object()) << trackName(level) << ".sights is missing; run tools/level_scenes";
  std::vector<Check> checks;
  for (const auto& c : sights["checks"]) {
    checks.push_back({c["kind"].get<std::string>(), c["lip"][0].get<float>(), c["lip"][1].get<float>(),
                      c["see"][0].get<float>(), c["see"][1].get<float>()});
  }
  const nlohmann::json r = watchInChild(level, solution, checks);
  ASSERT_TRUE(r.is_object() && r.contains("minAhead")) << "the replay did not run";
  for (const auto& f : r["failures"]) ADD_FAILURE() << "level " << level << ": " << f.get<std::string>();
  // The outcomes are in the order of checks. A lip the ride never came to adds nothing to the
  // failures, so it has to be caught here.
  for (std::size_t i = 0; i < checks.size(); ++i)
    EXPECT_TRUE(r["reached"][i].get<bool>()) << "level " << level << ": the ride never came to x " << checks[i].lipX;
  EXPECT_EQ(r["bikeOutOfView"], 0) << "frames with the bike less than 1 m inside the view";
  EXPECT_GE(r["minAhead"].get<double>(), kAheadSeconds) << "at " << r["minAheadSpeed"] << " m/s";
  if (std::getenv("BIKEGAME_PRINT_CAMERA") != nullptr) {
    std::cout << "level " << level << ": least " << r["minAhead"] << " s ahead (at " << r["minAheadSpeed"]
              << " m/s), top speed " << r["topSpeed"] << " m/s, " << r["seen"] << "/" << checks.size()
              << " gaps and drops seen in time\n";
  }
}

// Counts up from 01 and stops at the first number without a track, so tracks after a hole in the
// numbering get no test.
std::vector<int> shippedLevels() {
  std::vector<int> levels;
  for (int n = 1; std::filesystem::exists(tracksDir() / (trackName(n) + ".json")); ++n) levels.push_back(n);
  return levels;
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, LevelCameraTest, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<int>& param) { return "Track" + trackName(param.param); });

}  // namespace
