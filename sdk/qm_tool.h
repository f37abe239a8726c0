#pragma once

// Interface of a tool back end (debug, Android, WeChat): the working configuration,
// common init, level reports, events, vibration, exit and the promotional jumps. The
// facade creates exactly one at start-up and keeps it in QmUtils::qmTool. Main thread only.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/qm_constant.h"

class QmTool {
 public:
  virtual ~QmTool() = default;

  // Takes the facade's local configuration section, obtains the working configuration
  // and calls QmUtils::emitServerInit() once it is ready (at once or later).
  virtual void init(const nlohmann::json& config) = 0;
  // The key's value in the working configuration; nullopt without a working
  // configuration, when it is not an object, or when it lacks the key.
  virtual std::optional<nlohmann::json> getConfig(const std::string& key) const = 0;
  // The whole working configuration, or nullopt.
  virtual std::optional<nlohmann::json> getWorkingConfig() const = 0;
  // levelStatus: "start", "complete", "fail" or "skip".
  virtual void ReportLevel(const std::string& levelStatus, int level) = 0;
  virtual void jumpMoreGame() = 0;
  virtual void jumpPravicy() = 0;
  virtual void exitGame() = 0;
  virtual void vibrate(VibrateType type) = 0;
  virtual void sendEvent(const std::string& key) = 0;
};
