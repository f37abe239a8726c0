#pragma once

// Platform switches of the services SDK. They follow the engine's platform
// (Application::platform()), which the command line chooses at start-up and nothing
// changes afterwards.

#include <string>

class PlatUtils {
 public:
  // The engine runs on (a simulated) Android device: ads and tools go over the Java side.
  static bool isAndroid();
  // The engine runs as the development build ("editor"): debug back ends, every SDK
  // log line printed.
  static bool isDebug();
  // The WeChat mini-game platform: mini-game back ends over the services host.
  static bool isWechat();

  // Distribution channel, set by the Android tool back end from its configuration.
  static inline std::string native_channel;
};
