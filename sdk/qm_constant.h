#pragma once

// Fixed texts of the services SDK.

#include <string_view>

class QmConstant {
 public:
  // Java class of the Android side; every bridge call of the SDK is a static call on it.
  static constexpr std::string_view JniClassName = "aa.b.c.a";
  // Settings-store key (an int) under which the WeChat back end keeps the user id.
  static constexpr std::string_view ST_KEY_UID = "st_key_uid";
};

// Vibration kinds. Any value other than Short counts as long.
enum class VibrateType { Short = 1, Long = 2 };
