#pragma once

// Stand-in for the makers' Android Java side, answering the Java bridge.
//
// It accepts every static call the SDK makes on its class, records each call (method and
// arguments, in order) for tests, returns the configuration text of "getLocalConfig",
// and answers "showVideo" by reporting the rewarded-video outcome to the facade object:
// GameObject::find(facadeObject) + sendMessage("rewardVideoAdCallBack", {"code","msg"}),
// delivered in the frame's after-routines pass. "gameExit" asks the application to quit.
// Unknown classes or methods throw JavaException.
//
// Settings come from a JSON file (platforms/android/java_side_config.json by default):
//   {"class_name": "aa.b.c.a", "facade_object": "QmUtils",
//    "local_config": {...returned by getLocalConfig...},
//    "reward_video": {"code": 1, "msg": "..."} or null for no report}
// A file that is missing or damaged is reported on the log and the built-in defaults
// stay. Tests change the settings through the setters.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/java_bridge.h"

struct JavaCall {
  std::string method;
  std::vector<JavaArg> args;
};

class JavaSideStandIn : public JavaBridge {
 public:
  JavaSideStandIn();
  // Loads the settings of `configFile`.
  explicit JavaSideStandIn(const std::filesystem::path& configFile);

  static std::filesystem::path defaultConfigFile();
  // False (with a log line) when the file cannot be read or is not a settings object.
  bool loadConfig(const std::filesystem::path& file);

  bool hasClass(std::string_view className) const override;
  std::string callStatic(std::string_view className, std::string_view method,
                         const std::vector<JavaArg>& args) override;

  // The text "getLocalConfig" returns (any text, also malformed, for tests).
  void setLocalConfigText(std::string text) { localConfigText_ = std::move(text); }
  // The outcome "showVideo" reports; nullopt reports nothing.
  void setRewardVideoOutcome(std::optional<nlohmann::json> outcome) { rewardOutcome_ = std::move(outcome); }
  void setFacadeObject(std::string name) { facadeObject_ = std::move(name); }
  void setClassName(std::string name) { className_ = std::move(name); }

  const std::vector<JavaCall>& calls() const { return calls_; }
  std::vector<std::string> methods() const;
  void clearCalls() { calls_.clear(); }

 private:
  void reportRewardVideo();

  std::string className_ = "aa.b.c.a";
  std::string facadeObject_ = "QmUtils";
  std::string localConfigText_ = R"({"app_id":"android-app","version":"1.0.0","channel":"desktop"})";
  std::optional<nlohmann::json> rewardOutcome_ = nlohmann::json{{"code", 1}, {"msg", "video finished"}};
  std::vector<JavaCall> calls_;
};
