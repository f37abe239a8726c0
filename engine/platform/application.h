#pragma once

// What the game runs on, and the application-wide requests (pause, focus, quit).

#include <span>
#include <string_view>

enum class RuntimePlatform {
  LinuxPlayer,     // the desktop game
  LinuxEditor,     // the desktop game as the development build ("editor")
  Android,         // a simulated Android device over the Java side stand-in
  WeChatMiniGame,  // a simulated mini-game platform over its stand-in
};

// One row a platform: its command-line name and what kind of device it is. A new
// platform is a new row in application.cpp (and its services back ends in
// sdk/qm_platform_backends.cpp).
struct RuntimePlatformInfo {
  RuntimePlatform platform;
  std::string_view name;
  bool mobile;
};

class Application {
 public:
  static RuntimePlatform platform() { return platform_; }
  static void setPlatform(RuntimePlatform platform) { platform_ = platform; }
  static bool isEditor() { return platform_ == RuntimePlatform::LinuxEditor; }
  static bool isMobilePlatform();
  // Every platform, in the order the command line lists them.
  static std::span<const RuntimePlatformInfo> platforms();
  // "player", "editor", "android-sim", "minigame-sim"; false for an unknown name.
  static bool parsePlatform(std::string_view name, RuntimePlatform& out);
  static std::string_view platformName(RuntimePlatform platform);

  // Ends the game after the current frame (save point and quit moments first).
  static void quit();
  static bool isQuitting();

  // The app going to the background or back: every behaviour's onApplicationPause.
  static void setPaused(bool paused);
  static bool isPaused();

  // The player leaving the window or coming back: every behaviour's onApplicationFocus.
  static void setFocused(bool focused);
  static bool isFocused();

 private:
  static inline RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
};
