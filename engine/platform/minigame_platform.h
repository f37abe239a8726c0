#pragma once

// The mini-game platform's SDK, as the services layer uses it.
//
// On this desktop build it is a stand-in installed at start-up (platforms/). Handlers
// run on the main thread, either inside the call that causes them or in a later frame;
// callers must accept both. Handlers are kept by the platform object until replaced.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

// A rewarded-video ad object for one ad-unit id.
class MiniGameRewardedVideoAd {
 public:
  using ErrorHandler = std::function<void(const std::string& errMsg)>;
  // isEnded: the video was watched to its end.
  using CloseHandler = std::function<void(bool isEnded)>;
  using LoadHandler = std::function<void()>;

  virtual ~MiniGameRewardedVideoAd() = default;

  virtual void onError(ErrorHandler handler) = 0;
  virtual void onClose(CloseHandler handler) = 0;
  virtual void onLoad(LoadHandler handler) = 0;
  // Shows the ad; `success` when it is on screen, `fail` when it cannot show. The
  // reward is decided by the close event.
  virtual void show(std::function<void()> success, std::function<void(const std::string& errMsg)> fail) = 0;
  // Loads again, with no handlers of its own.
  virtual void load() = 0;
};

class MiniGamePlatform {
 public:
  virtual ~MiniGamePlatform() = default;

  // Starts the platform SDK; `done` receives a result code.
  virtual void initSdk(std::function<void(int code)> done) = 0;
  // The system-information record (fields defined by the platform), read synchronously.
  virtual nlohmann::json getSystemInfoSync() = 0;
  // Logs in; `success` receives the login code, `fail` an error message.
  virtual void login(std::function<void(const std::string& code)> success,
                     std::function<void(const std::string& errMsg)> fail) = 0;
  virtual void vibrateShort() = 0;
  virtual void vibrateLong() = 0;
  virtual std::shared_ptr<MiniGameRewardedVideoAd> createRewardedVideoAd(const std::string& adUnitId) = 0;

  // The installed platform, or nullptr. The caller keeps ownership.
  static MiniGamePlatform* installed();
  static void install(MiniGamePlatform* platform);
};
