#pragma once

// What every way of running the game does first: register the types scene data can
// name, hand the engine the game's defaults, and pick the platform.

#include "engine/platform/application.h"

// The game's folder under the user's data folder (its settings live there).
inline constexpr const char* kAppFolder = "bikegame";
// The font of every text that names none.
inline constexpr const char* kDefaultFont = "Fonts/SIMHEI";

// Registers every component and asset type of the engine, the game and the SDK.
// Safe to call more than once.
void registerAllTypes();

// registerAllTypes(), the default font, and the platform.
void setUpGame(RuntimePlatform platform);
