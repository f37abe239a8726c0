/*
 * Looks up platform facts in one constant table and passes quit, pause and focus requests to the
 * running engine. Requests made while no engine exists are dropped, and the matching queries then
 * return a fixed answer.
 */
#include "engine/platform/application.h"

#include "engine/core/engine.h"

namespace {
constexpr RuntimePlatformInfo kPlatforms[] = {
    {RuntimePlatform::LinuxPlayer, "player", false},
    {RuntimePlatform::LinuxEditor, "editor", false},
    {RuntimePlatform::Android, "android-sim", true},
    {RuntimePlatform::WeChatMiniGame, "minigame-sim", true},
};

const RuntimePlatformInfo& infoOf(RuntimePlatform platform) {
  for (const RuntimePlatformInfo& row : kPlatforms) {
    if (row.platform == platform) return row;
  }
  // A value without a row is treated as the first one, the desktop player, so callers always get a
  // valid reference.
  return kPlatforms[0];
}
}  // namespace

std::span<const RuntimePlatformInfo> Application::platforms() { return kPlatforms; }

bool Application::isMobilePlatform() { return infoOf(platform_).mobile; }

bool Application::parsePlatform(std::string_view name, RuntimePlatform& out) {
  for (const RuntimePlatformInfo& row : kPlatforms) {
    if (row.name == name) {
      out = row.platform;
      return true;
    }
  }
  // `out` is left untouched here, so a caller's default survives an unknown name.
  return false;
}

std::string_view Application::platformName(RuntimePlatform platform) { return infoOf(platform).name; }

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

// Without an engine the answer is true, unlike isPaused() and isQuitting(), so early callers see a
// focused application.
bool Application::isFocused() { return !Engine::exists() || Engine::current().applicationFocused(); }
