#pragma once

// The desktop stand-ins for what is not on this machine, installed for the simulated
// platforms: the Java side for Android, the mini-game platform for the mini-game build.
// They live for the rest of the process; installing again keeps the existing ones.

#include "engine/platform/application.h"

class JavaSideStandIn;
class MiniGamePlatformStandIn;

// Installs the stand-in the platform needs (both is harmless), loaded from their default
// settings files. Nothing for the desktop player and the editor.
void installPlatformStandIns(RuntimePlatform platform);

// The installed stand-ins, or nullptr.
JavaSideStandIn* javaSideStandIn();
MiniGamePlatformStandIn* miniGamePlatformStandIn();
