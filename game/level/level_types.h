#pragma once

// Registers the level-play component types (controller, countdown panel, control
// buttons, triggers, result and pause screens) for scene data.
void registerLevelTypes();
