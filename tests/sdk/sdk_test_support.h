#pragma once

// Shared doubles for the SDK tests: a tool back end answering from a JSON object, an ad
// back end that records what reaches it, a controlled wall clock, and a fixture that
// returns every SDK static to its start state around each test.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "sdk/ad_agent.h"
#include "sdk/qm_timer.h"
#include "sdk/qm_tool.h"
#include "sdk/qm_utils.h"

class FakeTool : public QmTool {
 public:
  explicit FakeTool(nlohmann::json configValue) : config(std::move(configValue)) {}

  void init(const nlohmann::json&) override {}
  std::optional<nlohmann::json> getConfig(const std::string& key) const override {
    if (!config.is_object() || !config.contains(key)) return std::nullopt;
    return config.at(key);
  }
  std::optional<nlohmann::json> getWorkingConfig() const override { return config; }
  void ReportLevel(const std::string& levelStatus, int level) override {
    reports.push_back(levelStatus + " " + std::to_string(level));
  }
  void jumpMoreGame() override { ++moreGameJumps; }
  void jumpPravicy() override { ++privacyJumps; }
  void exitGame() override {}
  void vibrate(VibrateType) override {}
  void sendEvent(const std::string&) override {}

  nlohmann::json config;
  std::vector<std::string> reports;  // "status level"
  int moreGameJumps = 0;
  int privacyJumps = 0;
};

class RecordingAgent : public AdAgent {
 public:
  void init() override { calls.push_back("init"); }
  void showBannerAd(QmAdParame param) override { calls.push_back("banner " + std::to_string(param.location)); }
  void hideBannerAd() override { calls.push_back("hideBanner"); }
  void showIntersititialAd(QmAdParame param) override {
    calls.push_back("interstitial " + std::to_string(param.location));
  }
  void showReardVideo(std::optional<RewardVideoCallBack>) override { calls.push_back("video"); }
  GameObject* showNativeIcon(QmAdParame&) override {
    calls.push_back("icon");
    return nullptr;
  }
  void hideNativeIcon() override { calls.push_back("hideIcon"); }
  void showIntersititialVideoAd() override { calls.push_back("interstitialVideo"); }
  void initAdConfig() override { calls.push_back("initAdConfig"); }
  void showCustomAd(QmAdParame) override { calls.push_back("custom"); }
  void hideCustomAd(int) override { calls.push_back("hideCustom"); }

  std::vector<std::string> calls;
};

// Every SDK static at its start state, a wall clock the test moves, and the editor
// platform, where every SDK log line prints.
class SdkTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kLaunchMs = 1'700'000'000'000;

  SdkTest() {
    Log::setEchoToStderr(false);
    QmUtils::Reset();
    QmTimer::Reset();
    Application::setPlatform(RuntimePlatform::LinuxEditor);
    QmUtils::setClock([this] { return nowMs; });
  }
  ~SdkTest() override {
    QmUtils::Reset();
    QmTimer::Reset();
    Application::setPlatform(RuntimePlatform::LinuxPlayer);
    Log::setEchoToStderr(true);
  }

  // A tool with `config` and common init done; the facade's launch time is kLaunchMs.
  FakeTool* startSdk(nlohmann::json config, bool commonInit = true) {
    auto tool = std::make_unique<FakeTool>(std::move(config));
    FakeTool* raw = tool.get();
    QmUtils::qmTool = std::move(tool);
    QmUtils::luanch_time = kLaunchMs;
    if (commonInit) QmUtils::commonIsInit = true;
    return raw;
  }

  void setSecondsSinceLaunch(double seconds) { nowMs = kLaunchMs + static_cast<std::int64_t>(seconds * 1000.0 + 0.5); }

  Engine engine;
  std::int64_t nowMs = kLaunchMs;
};
