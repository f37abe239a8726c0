#pragma once

// What every way of running the game does first: register the types scene data can
// name, point scene loads at the scene files, and pick the platform.

#include "engine/platform/application.h"

// Registers every component and asset type of the engine, the game and the SDK.
// Safe to call more than once.
void registerAllTypes();

// registerAllTypes(), then scene loads by name go to the scene files.
void setUpGame(RuntimePlatform platform);
