// The follow camera keeps some ground on screen in every frame of a ride: over
// TestTrack's big jump, and through every shipped track's solution replayed headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/input_script.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/riding/camera_2d_new.h"
#include "game/state/global_values_manager.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_utils.h"
#include "tests/game/riding/ground_in_view.h"

namespace {

// Ground must show at least this share of the view's height: about 20 pixels at 720.
constexpr float kLeastGroundShown = 0.03f;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The starting values are ones that the first watched frame replaces. If no frame is watched,
// leastGroundShown stays at a perfect 1.0, so callers must check the frame count as well.
struct Ride {
  float leastGroundShown = 1.0f;
  double worstAt = 0.0;
  float highestBike = -1e9f;
  float largestCorrection = 0.0f;
  int frames = 0;
};

// Plays `input` in `options`' scene for `seconds` on a new in-memory store and watches
// the main camera after every frame.
Ride ride(RunOptions options, const std::string& input, double seconds) {
  Ride result;
  Log::setEchoToStderr(false);
  std::string error;
  auto script = InputScript::parse(input, error);
  EXPECT_TRUE(script) << error;
  if (!script) return result;
  options.headless = true;
  {
    // The session lives in its own block so that it is destroyed before the shared helpers below
    // are reset.
    GameSession session(options, error);
    EXPECT_EQ(error, "") << error;
    const int frames = static_cast<int>(seconds / kFrameSeconds);
    for (int f = 0; f < frames && error.empty(); ++f) {
      // Input is applied before the frame so that the same frame already acts on it.
      script->apply(f * kFrameSeconds);
      session.engine().frame(kFrameSeconds);
      // The camera is looked up afresh in every frame, since loading a scene can replace it.
      const Camera* camera = Camera::main();
      const Camera2DNew* follow = camera != nullptr ? camera->gameObject()->getComponent<Camera2DNew>() : nullptr;
      if (follow == nullptr) continue;  // still loading
      ++result.frames;
      const float shown = groundShownFraction(*camera);
      if (shown < result.leastGroundShown) {
        result.leastGroundShown = shown;
        result.worstAt = f * kFrameSeconds;
      }
      // Only the lowering part of the correction is recorded, not the distance moved back.
      result.largestCorrection = std::max(result.largestCorrection, follow->groundCorrection().x);
      if (const Rigidbody2D* body = follow->objectToTrack.get())
        result.highestBike = std::max(result.highestBike, body->position().y);
    }
  }
  // These helpers keep static state that outlives the session, so it is cleared before the next
  // ride.
  QmUtils::Reset();
  QmTimer::Reset();
  Log::setEchoToStderr(true);
  return result;
}

TEST(CameraGroundViewTest, TestTracksBigJumpKeepsTheGroundOnScreen) {
  RunOptions options;
  options.scene = "TestTrack";
  const Ride r = ride(options, "accelerate@0-12", 12.0);
  // Twelve seconds are about 720 frames, which leaves roughly two seconds for loading.
  EXPECT_GT(r.frames, 600);
  EXPECT_GT(r.highestBike, 8.0f);        // it really flew: the ramp's lip is at 5.7 m
  EXPECT_GT(r.largestCorrection, 1.0f);  // and the camera had to look down for the ground
  EXPECT_GE(r.leastGroundShown, kLeastGroundShown) << "least at " << r.worstAt << " s";
}

// Collects the level numbers from the solution files whose names are digits only, so "07.solution"
// gives 7. Sorting is needed because directory order is unspecified.
std::vector<int> shippedLevels() {
  std::vector<int> levels;
  const auto dir = std::filesystem::path(BIKEGAME_ASSET_DIR) / "tracks";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string stem = entry.path().stem().string();
    // The check for an empty stem matters: all_of is true for an empty range, and stoi would then
    // throw.
    if (entry.path().extension() != ".solution" || stem.empty() ||
        !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    levels.push_back(std::stoi(stem));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

class ShippedSolutionGroundViewTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedSolutionGroundViewTest, SomeGroundIsInViewInEveryFrame) {
  char name[16];
  // The number is padded to two digits to rebuild the file name, so solution files must be named
  // that way to be found again.
  std::snprintf(name, sizeof name, "%02d.solution", GetParam());
  std::ifstream file(std::filesystem::path(BIKEGAME_ASSET_DIR) / "tracks" / name);
  std::string input;
  // Only the first line of the file is read as the input script.
  std::getline(file, input);
  ASSERT_FALSE(input.empty()) << name;
  std::string error;
  const auto script = InputScript::parse(input, error);
  ASSERT_TRUE(script) << error;
  RunOptions options;
  options.level = GetParam();
  // The script is parsed above only for its end time. The ride parses the text again and goes on
  // for one second after the last input.
  const Ride r = ride(options, input, script->endTime() + 1.0);
  // Without this, a level that never got as far as a follow camera would pass with the starting
  // value of 1.0.
  EXPECT_GT(r.frames, 0);
  EXPECT_GE(r.leastGroundShown, kLeastGroundShown) << "level " << GetParam() << ", least at " << r.worstAt << " s";
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, ShippedSolutionGroundViewTest, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<int>& param) {
                           char name[16];
                           // Gives readable test names such as Track07, built from letters and
                           // digits as GoogleTest requires.
                           std::snprintf(name, sizeof name, "Track%02d", param.param);
                           return std::string(name);
                         });

}  // namespace
