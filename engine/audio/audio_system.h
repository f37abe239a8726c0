#pragma once

// The process-wide audio back end, and the engine subsystem that advances it.
//
// The app driver picks the back end before the first scene: useMixerInBackground()
// for the windowed game (which opens the device once its first frame is shown),
// useSilent() (the default) for tests and headless runs. The back end outlives
// engines; each Engine gets an AudioSystem subsystem the first time an AudioSource
// wakes up in it, which advances every voice by the unscaled frame time in the frame's
// after-routines pass (audio is not slowed or stopped by time scale).

#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_subsystem.h"

class AudioSystem final : public EngineSubsystem {
 public:
  ~AudioSystem() override;

  // Switches back ends; what was playing stops.
  static void useSilent();
  // The SDL2_mixer back end; false (and the silent back end kept, with a warning
  // logged) when no audio device can be opened.
  static bool useMixer();
  // The SDL2_mixer back end, its device opened on another thread once
  // openMixerDevice() is called, so that the first frames need not wait for it;
  // sources sound once it is open (a missing device is logged then, and play stays
  // silent).
  static void useMixerInBackground();
  // Starts opening the device of the back end useMixerInBackground() chose; nothing
  // for other back ends, or once started. Call with no other SDL subsystem starting.
  static void openMixerDevice();

  static AudioBackend& backend();
  static bool silent();
  // The silent back end when it is the one in use (to record what it mixes), else nullptr.
  static SilentAudioBackend* silentBackend();

  // Adds the subsystem to the current Engine if it has none yet.
  static void attach();

  void afterRoutines() override;
};
