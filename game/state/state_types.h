#pragma once

// Registers the component types of game/state for scene data. Safe to call again.
void registerStateTypes();
