/*
 * Keeps the process-wide mini-game platform pointer, null until install() sets it.
 */
#include "engine/platform/minigame_platform.h"

namespace {
MiniGamePlatform* installedPlatform = nullptr;
}  // namespace

MiniGamePlatform* MiniGamePlatform::installed() { return installedPlatform; }

void MiniGamePlatform::install(MiniGamePlatform* platform) { installedPlatform = platform; }
