/*
 * Checks the two parsers a command line passes through: parseRunOptions turns the arguments into
 * options, and InputScript::parse turns the text of --input into timed controls. Both answer bad
 * text with an empty result and a message in the error string. The tests compare whole messages,
 * so rewording one in the program means changing it here too. Scripts are also applied at chosen
 * times with no engine running, and their effect is read from the static flags of
 * GlobalValuesManager. Both parsers keep to the same upper bound of 1000000 seconds.
 */
#include "app/run_options.h"

#include <gtest/gtest.h>

#include "app/input_script.h"
#include "game/state/global_values_manager.h"

namespace {

TEST(RunOptionsTest, ParsesEveryOption) {
  std::string error;
  const auto o = parseRunOptions(
      {"--headless", "--level", "7", "--seconds", "6.5", "--fps", "30", "--input", "accelerate@0-6", "--store",
       "/tmp/x.db", "--platform", "minigame-sim", "--screenshot", "/tmp/x.png", "--assets", "/opt/bikegame-assets"},
      error);
  // The checks below look inside the result, so the test must stop here if parsing failed.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  // A level is turned into a scene name, 7 into "Level7", which is why --scene and --level exclude
  // each other in the next test.
  EXPECT_EQ(o->targetScene(), "Level7");
  EXPECT_DOUBLE_EQ(*o->seconds, 6.5);
  EXPECT_DOUBLE_EQ(o->fps, 30.0);
  EXPECT_EQ(o->input, "accelerate@0-6");
  EXPECT_EQ(o->platform, RuntimePlatform::WeChatMiniGame);
  EXPECT_EQ(o->screenshot->string(), "/tmp/x.png");
  EXPECT_EQ(o->assets->string(), "/opt/bikegame-assets");
}

TEST(RunOptionsTest, RejectsBadCommandLines) {
  // Each message quotes the argument just as it was typed, spaces included. The whole text must be
  // a plain decimal number: "0x20", " 60" and "60 " are refused although C's strtod would read a
  // number from each. 1e10 is a number but over the bound, and 1e400 is too large for a double;
  // both get the range message.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--level", "0"}, "--level needs a level number from 1, got \"0\""},
      {{"--level", "x"}, "--level needs a level number from 1, got \"x\""},
      {{"--scene", "Main", "--level", "2"}, "--scene and --level cannot be used together"},
      {{"--seconds", "1", "--frames", "2"}, "--seconds and --frames cannot be used together"},
      {{"--frames", "-1"}, "--frames needs a non-negative whole number, got \"-1\""},
      {{"--fps", "0"}, "--fps needs a number from 1 to 1000, got \"0\""},
      {{"--fps", "nan"}, "--fps needs a number from 1 to 1000, got \"nan\""},
      {{"--fps", "0x20"}, "--fps needs a number from 1 to 1000, got \"0x20\""},
      {{"--fps", " 60"}, "--fps needs a number from 1 to 1000, got \" 60\""},
      {{"--fps", "60 "}, "--fps needs a number from 1 to 1000, got \"60 \""},
      {{"--seconds", "1e10"}, "--seconds needs a number from 0 to 1000000, got \"1e10\""},
      {{"--seconds", "inf"}, "--seconds needs a number from 0 to 1000000, got \"inf\""},
      {{"--seconds", "nan"}, "--seconds needs a number from 0 to 1000000, got \"nan\""},
      {{"--seconds", "1e400"}, "--seconds needs a number from 0 to 1000000, got \"1e400\""},
      {{"--platform", "ios"}, "--platform must be player, editor, android-sim or minigame-sim, got \"ios\""},
      {{"--store"}, "--store needs a value"},
      {{"--assets", ""}, "--assets needs a folder"},
      {{"--fast"}, "unknown option \"--fast\""},
  };
  for (const auto& [args, message] : cases) {
    // A new string for each row, so a message left by the row before cannot make this one pass.
    std::string error;
    EXPECT_FALSE(parseRunOptions(args, error));
    EXPECT_EQ(error, message);
  }
}

// Steps one script through its spans: accelerate from 0 to 2 s, counter-clockwise from 1 to 1.5 s.
TEST(InputScriptTest, HoldsFlagsOverTheirSpansOnly) {
  std::string error;
  auto script = InputScript::parse("accelerate@0-2,ccw@1-1.5", error);
  ASSERT_TRUE(script) << error;
  // The flags are static and may hold what another test left, so both start cleared.
  GlobalValuesManager::isSpeedUp = false;
  GlobalValuesManager::IsRotatingCCW = false;
  script->apply(0.0);
  EXPECT_TRUE(GlobalValuesManager::isSpeedUp);
  EXPECT_FALSE(GlobalValuesManager::IsRotatingCCW);
  script->apply(1.2);
  EXPECT_TRUE(GlobalValuesManager::IsRotatingCCW);
  GlobalValuesManager::isSpeedUp = false;  // the game may clear a flag; the script does not fight it
  // 1.3 s is still inside the accelerate span, yet the flag stays cleared: it is set when the span
  // is entered, not at each call.
  script->apply(1.3);
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp);
  // No call falls between 1.5 s and 2 s, so the counter-clockwise flag is released by the first
  // call after its span. Accelerate is off at 2.0 itself, so a span's end does not belong to it.
  script->apply(2.0);
  EXPECT_FALSE(GlobalValuesManager::IsRotatingCCW);
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp);
}

// The bound itself is allowed, for spans and clicks alike; 1000000.5 is refused in the next test.
// Comparing with kMaxRunSeconds ties the number written in the script to the program's constant.
TEST(InputScriptTest, TakesTimesUpToTheRunBound) {
  std::string error;
  auto script = InputScript::parse("accelerate@0-1000000,click:Start@1000000", error);
  ASSERT_TRUE(script) << error;
  EXPECT_DOUBLE_EQ(script->endTime(), kMaxRunSeconds);
}

TEST(InputScriptTest, RejectsBadItems) {
  const std::pair<const char*, const char*> cases[] = {
      {"accelerate", "input item \"accelerate\" has no @time"},
      {"jump@0-1", "input item \"jump@0-1\": unknown control \"jump\" (accelerate, brake, cw, ccw, click:NAME, "
                   "drag:NAME, key:NAME, focus:lost, focus:gained)"},
      {"brake@2-1", "input item \"brake@2-1\" must be CONTROL@FROM-TO with FROM <= TO"},
      {"click:@1", "input item \"click:@1\" must be click:NAME@SECONDS"},
      {"click:Start@nan", "input item \"click:Start@nan\" must be click:NAME@SECONDS"},
      {"cw@0-inf", "input item \"cw@0-inf\" must be CONTROL@FROM-TO with FROM <= TO"},
      {"cw@ 1-2", "input item \"cw@ 1-2\" must be CONTROL@FROM-TO with FROM <= TO"},
      // A run lasts until its script ends: its times keep to the --seconds bound.
      {"accelerate@0-4e7", "input item \"accelerate@0-4e7\": times run from 0 to 1000000 seconds, as --seconds does"},
      {"cw@0-1,click:Start@1000000.5",
       "input item \"click:Start@1000000.5\": times run from 0 to 1000000 seconds, as --seconds does"},
      {"drag:Row@1-2e9:40", "input item \"drag:Row@1-2e9:40\": times run from 0 to 1000000 seconds, as --seconds does"},
      {"key:esc@2e6", "input item \"key:esc@2e6\": times run from 0 to 1000000 seconds, as --seconds does"},
      {"focus:lost@2e6", "input item \"focus:lost@2e6\": times run from 0 to 1000000 seconds, as --seconds does"},
      {"key:hyper@1", "input item \"key:hyper@1\" must be key:NAME@SECONDS or key:NAME@FROM-TO with FROM <= TO"},
      {"key:@1", "input item \"key:@1\" must be key:NAME@SECONDS or key:NAME@FROM-TO with FROM <= TO"},
      {"key:escape@2-1", "input item \"key:escape@2-1\" must be key:NAME@SECONDS or key:NAME@FROM-TO with FROM <= TO"},
      {"key:tab@-1", "input item \"key:tab@-1\" must be key:NAME@SECONDS or key:NAME@FROM-TO with FROM <= TO"},
      {"focus:lost@nan", "input item \"focus:lost@nan\" must be focus:lost@SECONDS"},
      {"focus:away@1", "input item \"focus:away@1\": unknown control \"focus:away\" (accelerate, brake, cw, ccw, "
                       "click:NAME, drag:NAME, key:NAME, focus:lost, focus:gained)"},
  };
  for (const auto& [spec, message] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(spec, error)) << spec;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
