/*
 * Plays the mini-game platform's part inside the process: it records calls by name and answers
 * them from configurable settings. Results of initSdk, login and the video ad go through
 * StandInDispatcher::later, so callers get them after their own call has returned, while
 * getSystemInfoSync answers at once. Ads log into the platform's call list and read its video
 * outcome, which ties them to the object that created them.
 */
#include "platforms/minigame/minigame_platform_stand_in.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/whole_file.h"
#include "platforms/stand_in_config_file.h"
#include "platforms/stand_in_dispatcher.h"

// Shared ownership is required: the deferred callbacks get hold of the ad through weak_from_this,
// which yields nothing usable unless a shared_ptr owns it.
class MiniGamePlatformStandIn::RewardedVideoAd : public MiniGameRewardedVideoAd,
                                                 public std::enable_shared_from_this<RewardedVideoAd> {
 public:
  explicit RewardedVideoAd(MiniGamePlatformStandIn& platform) : platform_(platform) {}

  void onError(ErrorHandler handler) override { error_ = std::move(handler); }
  void onClose(CloseHandler handler) override { close_ = std::move(handler); }
  void onLoad(LoadHandler handler) override { load_ = std::move(handler); }

  void show(std::function<void()> success, std::function<void(const std::string&)> fail) override {
    platform_.calls_.push_back("show");
    // The outcome is fixed when show is called; changing the setting afterwards affects only later
    // shows.
    const std::string outcome = platform_.rewardVideoOutcome;
    std::weak_ptr<RewardedVideoAd> self = weak_from_this();
    StandInDispatcher::later([self, outcome, success, fail]() {
      auto ad = self.lock();
      // If the ad was released in the meantime, neither success nor fail is called.
      if (!ad) return;
      if (outcome == "show_fail") {
        if (fail) fail("show:fail video not ready");
        return;
      }
      // Success means that the video opened, so it comes before the close or error report. "ended"
      // then closes with true, "early" with false, and "error" calls the error handler; any other
      // text except "show_fail" stops after success.
      if (success) success();
      if (outcome == "ended" && ad->close_) ad->close_(true);
      if (outcome == "early" && ad->close_) ad->close_(false);
      if (outcome == "error" && ad->error_) ad->error_("video error 1004");
    });
  }

  void load() override {
    platform_.calls_.push_back("load");
    announceLoad();
  }

  void announceLoad() {
    std::weak_ptr<RewardedVideoAd> self = weak_from_this();
    StandInDispatcher::later([self]() {
      // The handler is looked up on delivery, so one attached after createRewardedVideoAd returns
      // still hears the first load.
      if (auto ad = self.lock(); ad && ad->load_) ad->load_();
    });
  }

 private:
  // A plain reference: the platform must outlive its ads, since show and load write to its call
  // list.
  MiniGamePlatformStandIn& platform_;
  ErrorHandler error_;
  CloseHandler close_;
  LoadHandler load_;
};

MiniGamePlatformStandIn::MiniGamePlatformStandIn() { calls_.reserve(64); }

MiniGamePlatformStandIn::MiniGamePlatformStandIn(const std::filesystem::path& configFile) : MiniGamePlatformStandIn() {
  loadConfig(configFile);
}

std::filesystem::path MiniGamePlatformStandIn::defaultConfigFile() {
  return standInConfigFile("platforms/minigame/minigame_config");
}

bool MiniGamePlatformStandIn::loadConfig(const std::filesystem::path& file) {
  const std::optional<std::string> text = readWholeFile(file);
  if (!text) {
    Log::warning("mini-game stand-in: cannot read " + file.string() + "; using built-in settings");
    return false;
  }
  const nlohmann::json config = nlohmann::json::parse(*text, nullptr, false);
  if (!config.is_object()) {
    Log::warning("mini-game stand-in: " + file.string() + " is not a JSON object; using built-in settings");
    return false;
  }
  if (auto it = config.find("system_info"); it != config.end() && it->is_object()) systemInfo = *it;
  // Code and error are read independently, so a file may set either one and leave the other as it
  // was.
  if (auto it = config.find("login"); it != config.end() && it->is_object()) {
    if (auto code = it->find("code"); code != it->end() && code->is_string()) loginCode = code->get<std::string>();
    if (auto err = it->find("error"); err != it->end() && err->is_string()) loginError = err->get<std::string>();
  }
  if (auto it = config.find("init_fails"); it != config.end() && it->is_boolean()) initFails = it->get<bool>();
  if (auto it = config.find("reward_video"); it != config.end() && it->is_string()) {
    rewardVideoOutcome = it->get<std::string>();
  }
  return true;
}

void MiniGamePlatformStandIn::initSdk(std::function<void(int code)> done) {
  calls_.push_back("initSdk");
  // The call is already recorded when this throws, and done is never invoked.
  if (initFails) throw std::runtime_error("mini-game SDK failed to start");
  StandInDispatcher::later([done]() {
    if (done) done(0);
  });
}

nlohmann::json MiniGamePlatformStandIn::getSystemInfoSync() {
  calls_.push_back("getSystemInfoSync");
  return systemInfo;
}

void MiniGamePlatformStandIn::login(std::function<void(const std::string& code)> success,
                                    std::function<void(const std::string& errMsg)> fail) {
  calls_.push_back("login");
  // Copies keep a pending login unaffected by later changes to the settings.
  const std::string code = loginCode;
  const std::string error = loginError;
  StandInDispatcher::later([code, error, success, fail]() {
    // A non-empty error takes precedence, even when a code is set too.
    if (!error.empty()) {
      if (fail) fail(error);
    } else if (success) {
      success(code);
    }
  });
}

void MiniGamePlatformStandIn::vibrateShort() { calls_.push_back("vibrateShort"); }

void MiniGamePlatformStandIn::vibrateLong() { calls_.push_back("vibrateLong"); }

std::shared_ptr<MiniGameRewardedVideoAd> MiniGamePlatformStandIn::createRewardedVideoAd(const std::string& adUnitId) {
  calls_.push_back("createRewardedVideoAd");
  adUnitIds_.push_back(adUnitId);
  auto ad = std::make_shared<RewardedVideoAd>(*this);
  // This has to follow make_shared; inside the constructor no shared_ptr would own the ad yet.
  ad->announceLoad();
  return ad;
}
