#pragma once

// What the game runs on, and the application-wide requests (pause, focus, quit).

#include <string_view>

enum class RuntimePlatform {
  LinuxPlayer,     // the desktop game
  LinuxEditor,     // the desktop game as the development build ("editor")
  Android,         // a simulated Android device over the Java side stand-in
  WeChatMiniGame,  // a simulated mini-game platform over its stand-in
};

class Application {
 public:
  static RuntimePlatform platform() { return platform_; }
  static void setPlatform(RuntimePlatform platform) { platform_ = platform; }
  static bool isEditor() { return platform_ == RuntimePlatform::LinuxEditor; }
  static bool isMobilePlatform() {
    return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::WeChatMiniGame;
  }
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
