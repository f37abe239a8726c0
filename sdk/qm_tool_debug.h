#pragma once

// Tool back end of the editor: answers from the local configuration section, announces
// common init inside init(), and only logs reports, jumps, vibration and exit.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/qm_tool.h"

class QmToolDebug : public QmTool {
 public:
  void init(const nlohmann::json& config) override;
  std::optional<nlohmann::json> getConfig(const std::string& key) const override;
  std::optional<nlohmann::json> getWorkingConfig() const override;
  void ReportLevel(const std::string& levelStatus, int level) override;
  void jumpMoreGame() override;
  void jumpPravicy() override;
  void exitGame() override;
  void vibrate(VibrateType type) override;
  void sendEvent(const std::string& key) override;

 private:
  std::optional<nlohmann::json> config_;
};

// Key lookup shared by the tool back ends: the key's value when `config` is an object
// holding it.
std::optional<nlohmann::json> qmConfigLookup(const std::optional<nlohmann::json>& config, const std::string& key);
