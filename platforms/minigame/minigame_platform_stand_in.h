#pragma once

// Stand-in for the mini-game platform's SDK.
//
// Every call is recorded by name ("initSdk", "getSystemInfoSync", "login",
// "vibrateShort", "vibrateLong", "createRewardedVideoAd", "show", "load"). Answers come
// through StandInDispatcher, in the after-routines pass of the frame of the call:
//  - initSdk: the completion with code 0 (or throws, when initFails is set);
//  - login: success with the configured code, or failure with the configured message;
//  - a rewarded-video ad object loads on creation and on load() (load event), and on
//    show() plays out the configured outcome:
//      "ended"      show success, then close with isEnded true
//      "early"      show success, then close with isEnded false
//      "error"      show success, then an error event
//      "show_fail"  show failure
//      "none"       show success and nothing more
//
// Settings come from a JSON file (platforms/minigame/minigame_config.json by default):
//   {"system_info": {...}, "login": {"code": "..."} or {"error": "..."},
//    "init_fails": false, "reward_video": "ended"}
// A missing or damaged file is reported on the log and the built-in defaults stay.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/minigame_platform.h"

class MiniGamePlatformStandIn : public MiniGamePlatform {
 public:
  MiniGamePlatformStandIn();
  explicit MiniGamePlatformStandIn(const std::filesystem::path& configFile);

  static std::filesystem::path defaultConfigFile();
  bool loadConfig(const std::filesystem::path& file);

  void initSdk(std::function<void(int code)> done) override;
  nlohmann::json getSystemInfoSync() override;
  void login(std::function<void(const std::string& code)> success,
             std::function<void(const std::string& errMsg)> fail) override;
  void vibrateShort() override;
  void vibrateLong() override;
  std::shared_ptr<MiniGameRewardedVideoAd> createRewardedVideoAd(const std::string& adUnitId) override;

  // Settings.
  nlohmann::json systemInfo = {{"brand", "desktop"},   {"model", "stand-in"}, {"platform", "devtools"},
                               {"system", "Linux"},    {"screenWidth", 1920}, {"screenHeight", 1080},
                               {"SDKVersion", "2.0.0"}};
  std::string loginCode = "stand-in-login-code";
  std::string loginError;  // when not empty, login fails with it
  bool initFails = false;
  std::string rewardVideoOutcome = "ended";

  const std::vector<std::string>& calls() const { return calls_; }
  // Forgets the recorded calls and ad-unit ids.
  void clearCalls() {
    calls_.clear();
    adUnitIds_.clear();
  }
  // The ad-unit ids of the ad objects made so far.
  const std::vector<std::string>& adUnitIds() const { return adUnitIds_; }

 private:
  class RewardedVideoAd;

  std::vector<std::string> calls_;
  std::vector<std::string> adUnitIds_;
};
