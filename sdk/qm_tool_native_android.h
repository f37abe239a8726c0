#pragma once

// Tool back end of Android: the working configuration is the JSON text the Java side
// returns from "getLocalConfig"; reports, jumps, vibration and exit are bridge calls on
// QmConstant::JniClassName. init() announces common init only when it succeeds; any
// error is logged ("erro 初始化安卓端工具类异常！ #msg=...") and common init never comes.
// A failing bridge call after init is logged as an error line and does not propagate.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/java_bridge.h"
#include "sdk/qm_tool.h"

class QmToolNativeAndroid : public QmTool {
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

  std::string appId;
  std::string version;
  std::string channel;

 private:
  void callJava(const char* method, const std::vector<JavaArg>& args = {});

  std::unique_ptr<JavaClass> javaClass_;
  std::optional<nlohmann::json> config_;
};
