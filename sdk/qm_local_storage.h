#pragma once

// Typed access to the engine's settings store for the SDK; every write is saved to disk
// at once. A missing key, or one holding another kind of value, reads as the default.

#include <string>

class QMLocalStorage {
 public:
  static void setIntItem(const std::string& key, int value);
  static void setStringItem(const std::string& key, const std::string& value);
  static void setFloatItem(const std::string& key, float value);
  static int getIntItem(const std::string& key, int default_value);
  static std::string getStringItem(const std::string& key, const std::string& default_value);
  static float getFloatItem(const std::string& key, float default_value);
};
