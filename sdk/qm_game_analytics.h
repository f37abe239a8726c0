#pragma once

// Level reports and custom events of the game, and the end-of-level ad choice.
//
// GameStart/GameWin/GameFail report through the tool back end when there is one;
// GameWin and GameFail then choose the end-of-level ad (showGameOverAd). Custom events
// are logged and, on Android, sent to the Java side as one bridge call each
// ("eventWithName", "eventWithNameAndStringValue", "eventWithNameAndFloatValue",
// "eventWithNameAndJsonValue"). Nothing here reports a failure to the caller: bridge
// errors are logged. Main thread only.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/java_bridge.h"

class QmGameAnalytics {
 public:
  static void GameStart(int level);
  static void GameWin(int level);
  static void GameFail(int level);
  // levelStatus "complete" or "fail".
  static void showGameOverAd(const std::string& levelStatus, int level);

  static void EventWithName(const std::string& name);
  static void EventWithNameAndStringValue(const std::string& name, const std::string& value);
  static void EventWithNameAndIntValue(const std::string& name, float value);
  static void EventWithNameAndJsonValue(const std::string& name, const nlohmann::json& value);

  // Drops the bridge handle (tests).
  static void Reset() { javaClass_.reset(); }

 private:
  static void callJava(const char* method, const std::vector<JavaArg>& args);

  static inline std::unique_ptr<JavaClass> javaClass_;
};
