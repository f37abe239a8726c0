#pragma once

// Registers the replay component types (best-time lines, the ghost switch, the watch
// screen) for scene data.
void registerReplayTypes();
