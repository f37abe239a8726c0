#pragma once

// Registers the component types of game/audio (MusicManager) for scene data, and the
// engine's audio types they need. Safe to call again.
void registerGameAudioTypes();
