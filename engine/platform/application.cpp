#include "engine/platform/application.h"

#include "engine/core/engine.h"

bool Application::parsePlatform(std::string_view name, RuntimePlatform& out) {
  if (name == "player")
    out = RuntimePlatform::LinuxPlayer;
  else if (name == "editor")
    out = RuntimePlatform::LinuxEditor;
  else if (name == "android-sim")
    out = RuntimePlatform::Android;
  else if (name == "minigame-sim")
    out = RuntimePlatform::WeChatMiniGame;
  else
    return false;
  return true;
}

std::string_view Application::platformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "player";
    case RuntimePlatform::LinuxEditor: return "editor";
    case RuntimePlatform::Android: return "android-sim";
    case RuntimePlatform::WeChatMiniGame: return "minigame-sim";
  }
  return "player";
}

void Application::quit() {
  if (Engine::exists()) Engine::current().quit();
}

bool Application::isQuitting() { return Engine::exists() && Engine::current().quitRequested(); }

void Application::setPaused(bool paused) {
  if (Engine::exists()) Engine::current().setApplicationPaused(paused);
}

bool Application::isPaused() { return Engine::exists() && Engine::current().applicationPaused(); }

void Application::setFocused(bool focused) {
  if (Engine::exists()) Engine::current().setApplicationFocused(focused);
}

bool Application::isFocused() { return !Engine::exists() || Engine::current().applicationFocused(); }
