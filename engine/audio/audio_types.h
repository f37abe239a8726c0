#pragma once

// Registers the audio component types and the ".wav" loader of AudioClip assets for
// scene data. Safe to call again.
void registerAudioTypes();
